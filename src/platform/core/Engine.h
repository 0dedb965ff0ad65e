#pragma once
// The frame loop. One call to Frame(dt) runs, in order:
//   main-thread completions → input → Start/Update → routines → LateUpdate →
//   fixed steps (FixedUpdate, physics step, contact and trigger callbacks; 0.02 s each, at most
//   maxFixedSteps per frame) → tweens → render → end of frame (queued Destroy calls).
// Engine services (physics, tweens, renderer, input) plug in through phase hooks.

#include <functional>
#include <memory>

namespace nl {

class Component;
class GameObject;

enum class EnginePhase {
    Input,          ///< before Update: input devices fill their state
    Physics,        ///< each fixed step, after FixedUpdate: advance the physics world
    PhysicsEvents,  ///< each fixed step, after Physics: deliver contacts and triggers
    Tweens,         ///< after the fixed steps
    Render,         ///< after tweens
    EndOfFrame,     ///< after the destroy queue was flushed
};

class Engine {
public:
    /// Runs one frame that advances unscaled time by `unscaledDt` seconds.
    static void Frame(float unscaledDt);
    /// With a manual clock (the default), real time advances by each frame's dt, so runs repeat
    /// exactly; otherwise realtimeSinceStartup reads the wall clock.
    static void SetManualClock(bool manual);
    static bool manualClock();
    /// Most fixed steps one frame may run (the rest of the accumulator is dropped).
    static void SetMaxFixedSteps(int steps);
    /// Fixed-dt runs: each frame first waits for the work that worker threads have in hand
    /// (content loads), so a load asked for in one frame completes at the start of the next,
    /// however fast the machine is, and no frame passes waiting for it. Off by default.
    static void SetWaitForWorkers(bool wait);
    static bool waitsForWorkers();
    /// Headless runs draw nothing: render-only work (particles, trails, camera smoothing) is
    /// skipped by the components that do it. Gameplay never depends on it. Off by default.
    static void SetHeadless(bool headless);
    static bool headless();
    /// Runs `fn` at the end of every Reset, once the scenes are gone and the clocks are back at
    /// zero: engine services drop state a finished run left behind (so a run after a reset
    /// repeats a run in a fresh process exactly).
    static void AddResetListener(std::function<void()> fn);

    /// Registers a hook for a phase; hooks of one phase run in order of `order`, then of adding.
    static int AddHook(EnginePhase phase, std::function<void()> fn, int order = 0);
    static void RemoveHook(int id);

    /// The window gained or lost focus / the app was paused or resumed: every live component hears it.
    static void SetApplicationFocus(bool focused);
    static void SetApplicationPause(bool paused);
    static bool applicationFocused();

    /// The clocks and the fixed-step accumulator, exactly: a recorded race restores the ones it
    /// began with, so a replay in another process sees the same times.
    struct Clock {
        double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0, accumulator = 0;
        int frameCount = 0;
    };
    static Clock GetClock();
    static void SetClock(const Clock& clock);

    /// Destroys every object of every scene (persistent included), stops all routines, resets the
    /// clocks and time scale. Hooks stay. For tests and for quitting.
    static void Reset();

    /// Number of components that receive callbacks.
    static int LiveComponentCount();

private:
    friend class GameObject;
    friend class Component;
    friend class Behaviour;
    friend class Transform;
    friend class SceneManager;
    friend void Destroy(GameObject*, float);
    friend void Destroy(Component*, float);
    static void OnBehaviourEnabledChanged(Component& c);
    static void RegisterAwake(Component* c);
    /// After a scene comes in: room on the callback lists for half as many components again, so
    /// that effects first woken mid-race do not grow them.
    static void KeepRoomOnLists();
    static void QueueStart(Component* c);
    static void OnActivated(GameObject& go);
    static void OnDeactivated(GameObject& go);
    static void DestroyObjectNow(GameObject& go);
    static void DestroyComponentNow(Component& c);
    static void Forget(Component& c);  // off the callback lists
    static void QueueDestroy(GameObject* go, float delay);
    static void QueueDestroy(Component* c, float delay);
    static void Bury(std::shared_ptr<void> p);
    static void RunHooks(EnginePhase phase);
    static void EndFrame();
};

}  // namespace nl
