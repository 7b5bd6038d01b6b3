/*
 * Log lines and an additive scene load make the order of scene callbacks visible, and a separate
 * manager component is made on first request. The manager's static reference is filled by the
 * first request and emptied when that same component is destroyed.
 */
#include "devtools/TestLoader.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace sv {

Ref<TestLoaderDManager> TestLoaderDManager::_instance;

void TestLoaderB::Awake() {
    Log::Info("TestLoaderB Awake");
    // Additive, so this scene stays loaded beside the new one.
    SceneManager::Current().LoadSceneAsync(kAdditiveScene, LoadSceneMode::Additive);
}

void TestLoaderB::Start() {
    Log::Info("TestLoaderB Start");
}

void TestLoaderCAdditive::Awake() {
    Log::Info("TestLoaderCAdditive Awake");
}

void TestLoaderCAdditive::Start() {
    Log::Info("TestLoaderCAdditive Start");
}

TestLoaderDManager& TestLoaderDManager::Instance() {
    if (TestLoaderDManager* existing = _instance.Get()) return *existing;
    GameObject& object = GameObject::Create("TestLoaderDManager");
    TestLoaderDManager& manager = object.AddComponent<TestLoaderDManager>();
    _instance = manager;
    return manager;
}

bool TestLoaderDManager::Exists() {
    return _instance.Get() != nullptr;
}

void TestLoaderDManager::OnDestroy() {
    // Only the registered instance clears the reference; destroying another copy leaves it alone.
    if (_instance.Get() == this) _instance.Reset();
}

}  // namespace sv
