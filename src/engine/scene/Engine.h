#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"

namespace sv {

class Component;
class GameObject;

/// A subsystem of the engine (drawing, physics, sound, UI), called at its place in the frame.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// Inside each physics step, after the components' FixedUpdate; `dt` is the step in seconds.
    virtual void FixedStep(float /*dt*/) {}
    virtual void PointerEvents() {}
    /// After the routines: tweens and other animation.
    virtual void Animate() {}
    /// After the late updates: UI layout and clipping.
    virtual void Layout() {}
    virtual void Render() {}
    virtual void EndOfFrame() {}
    /// Called once before the engine frees its objects.
    virtual void Shutdown() {}
};

/// The per-type execution order: lower numbers run first within each callback; the default is 0.
class ExecutionOrder {
public:
    static void Set(std::type_index type, int order);
    template <class T>
    static void Set(int order) {
        Set(typeid(T), order);
    }
    static int Get(std::type_index type);
};

/// The clocks of one frame. Inside a physics step DeltaTime reads as the step.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);
    /// Scaled seconds since start.
    static double TimeSinceStart();
    /// Unscaled seconds since start.
    static double RealTime();
    static std::uint64_t FrameCount();
    static bool InFixedStep();
    /// The longest frame that the clocks accept, in seconds; longer ones are capped.
    static float MaximumDeltaTime();
    /// Frames per second the loop aims at; 0 leaves it to vsync.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

/// One running engine: object store, scenes, routines, clocks and modules. Tests make their own.
class Engine {
public:
    static constexpr float kDefaultFixedStep = 0.02f;  ///< Seconds.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    /// Runs one frame that took `realSeconds` of wall time.
    void Frame(double realSeconds);
    void ApplicationPause(bool paused);
    void ApplicationQuit();
    bool QuitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }

    template <class T, class... Args>
    T& AddModule(Args&&... args) {
        auto module = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *module;
        _modules.push_back(std::move(module));
        _moduleLookups.clear();
        return ref;
    }
    /// The first module that is a T, or nullptr. Physics asks at every ray and every moved collider, and a cast
    /// that fails compares type names, so each type's answer is kept until a module is added.
    template <class T>
    T* GetModule() const {
        const std::type_info* type = &typeid(T);
        for (const ModuleLookup& lookup : _moduleLookups) {
            if (lookup.type == type) return static_cast<T*>(lookup.module);
        }
        T* found = nullptr;
        for (auto& m : _modules) {
            if ((found = dynamic_cast<T*>(m.get()))) break;
        }
        _moduleLookups.push_back({type, found});
        return found;
    }

    SceneManager& Scenes() { return _scenes; }
    RoutineScheduler& Routines() { return _routines; }

    /// Live scene objects and components, for leak checks.
    std::size_t ObjectCount() const { return _objects.size(); }
    std::size_t ComponentCount() const;

    // Bookkeeping used by GameObject and Component.
    GameObject& Store(std::unique_ptr<GameObject> object);
    void RegisterComponent(Component& component);
    void QueueStart(Component& component);
    void QueueDestroy(Object& object, float delaySeconds);
    void DestroyNow(Object& object);
    /// While held, activation callbacks of newly built objects wait (a scene is being built).
    void HoldActivation();
    void ReleaseActivation();
    bool ActivationHeld() const { return _activationHold > 0; }
    void DeferActivation(GameObject& object);
    /// A component's enabled callback is due: it joins the components that update, in its execution order.
    void OnComponentEnabled(Component& component);

    /// Runs one lifecycle callback, logging and abandoning it when it throws.
    template <class F>
    void Guard(Component& component, const char* what, F&& f);

    struct Clock {
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float fixedDeltaTime = kDefaultFixedStep;
        float timeScale = 1.0f;
        double time = 0.0;
        double realTime = 0.0;
        double fixedTime = 0.0;
        std::uint64_t frameCount = 0;
        bool inFixedStep = false;
        int targetFrameRate = 60;
    };
    Clock& clock() { return _clock; }

private:
    void RunStarts();
    void RunFixedSteps();
    void RunPhase(int phase);
    /// Starts loading what the ticking entries after `cursor` that want the phase `want` will read (see Engine.cpp).
    void PrefetchAhead(std::size_t cursor, std::uint8_t want) const;
    void RunDestroys(bool timedOnly);
    void FreeObject(GameObject& object);
    /// Drops destroyed components from `_behaviours` and orders it by execution order, then creation.
    void SortBehaviours();
    void ProcessDeferredActivations();

    Clock _clock;
    SceneManager _scenes;
    RoutineScheduler _routines;
    std::vector<std::unique_ptr<EngineModule>> _modules;
    /// What GetModule found for each type asked for since the last module was added (a T* kept as void*).
    struct ModuleLookup {
        const std::type_info* type;
        void* module;
    };
    mutable std::vector<ModuleLookup> _moduleLookups;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::unordered_map<std::uint32_t, std::size_t> _objectSlots;  ///< Registry index -> position in _objects.
    /// Every registered component, for the application callbacks: sorted by execution order and creation only when
    /// those run, and holding destroyed ones until the next compaction.
    std::vector<ObjectId> _behaviours;
    static constexpr std::size_t kBehavioursCompactMinimum = 1024;  ///< Entries; the list is never compacted below.
    std::size_t _behavioursCompactAt = kBehavioursCompactMinimum;   ///< Entries at which dead ones are dropped.
    /// A component that updates, with the keys it is ordered by.
    struct Ticking {
        ObjectId id;
        int order = 0;
        /// The phases it may still want (`Component::WantsUpdate`...): its component's wants when listed, narrowed
        /// after each of its calls. A component only ever loses wants, so a phase it lacks here it lacks there too.
        std::uint8_t wants = 0;
        std::uint64_t sequence = 0;
    };
    /// The enabled behaviours that still want a FixedUpdate, Update or LateUpdate, in execution order and then
    /// creation: most components override none, and most of a track's scenery and templates stay inactive, so walking
    /// only these spares the phases a look at every component. Kept in order as components are enabled or resume
    /// ticking; a disabled, resting or destroyed one leaves the list at the end of the next phase.
    std::vector<Ticking> _ticking;
    /// Inside a phase: the entry being updated and the end of the entries the phase visits, moved along when an
    /// enabled component joins the list.
    std::size_t _phaseCursor = 0;
    std::size_t _phaseEnd = 0;
    bool _inPhase = false;
    bool _behavioursDirty = false;  ///< `_behaviours` needs sorting before the application callbacks walk it.
    std::vector<ObjectId> _pendingStarts;
    struct PendingDestroy {
        ObjectId id;
        double at = 0.0;  ///< Scaled time; 0 is this frame's end.
    };
    std::vector<PendingDestroy> _pendingDestroys;
    std::vector<ObjectId> _deferredActivations;
    int _activationHold = 0;
    double _fixedAccumulator = 0.0;
    std::uint64_t _nextSequence = 1;
    bool _quitRequested = false;
    Engine* _previous = nullptr;
};

void LogCallbackError(Component& component, const char* what, const char* message);

template <class F>
void Engine::Guard(Component& component, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogCallbackError(component, what, e.what());
    }
}

}  // namespace sv
