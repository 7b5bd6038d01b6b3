#pragma once

#include "engine/scene/Component.h"

namespace sv {

/// A trace of the scene-loading order: the scene "TestLoaderB" loads "TestLoaderCAdditive" beside itself as it
/// wakes, and both log when they wake and start.
class TestLoaderB : public Component {
public:
    static constexpr const char* kAdditiveScene = "TestLoaderCAdditive";

    void Awake() override;
    void Start() override;
};

class TestLoaderCAdditive : public Component {
public:
    void Awake() override;
    void Start() override;
};

/// A lazily made single instance whose two loads do nothing.
class TestLoaderDManager : public Component {
public:
    static TestLoaderDManager& Instance();
    static bool Exists();

    void LoadSceneE() {}
    void LoadSceneF() {}

    void OnDestroy() override;

private:
    static Ref<TestLoaderDManager> _instance;
};

/// The buttons of the first loader scene: A and B do nothing, E and F make sure the manager exists.
class TestLoaderSceneAButton : public Component {
public:
    void OnPressed() {}
};
class TestLoaderSceneBButton : public Component {
public:
    void OnPressed() {}
};
class TestLoaderSceneEButton : public Component {
public:
    void OnPressed() { TestLoaderDManager::Instance().LoadSceneE(); }
};
class TestLoaderSceneFButton : public Component {
public:
    void OnPressed() { TestLoaderDManager::Instance().LoadSceneF(); }
};

}  // namespace sv
