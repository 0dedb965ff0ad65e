#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/VectorPool.h"
#include "platform/detmath/FloatEnvironment.h"

namespace nl {

namespace {

struct Hook {
    int id;
    EnginePhase phase;
    int order;
    // On the heap, so that a hook added while hooks run (the list may grow) leaves the running
    // one in place; a removed hook stays until the end of the frame, so none dies while it runs.
    std::unique_ptr<const std::function<void()>> fn;
    bool removed = false;
};

struct DelayedDestroy {
    ObjRef<GameObject> object;
    ObjRef<Component> component;
    double due = 0;
};

struct EngineState {
    std::vector<Component*> live;     // awake components, in order of Awake; null slots are compacted
    std::vector<Component*> phases[3];  // those of them with an Update, LateUpdate, FixedUpdate
    std::vector<ObjRef<Component>> startQueue;
    std::vector<ObjRef<Component>> startBatch;  // the queue being worked off (kept to reuse its memory)
    std::vector<Hook> hooks;
    int hooksRunning = 0;  // depth of RunHooks: removed hooks are kept while one may be running
    std::vector<std::function<void()>> resetListeners;
    int nextHookId = 1;
    std::vector<ObjRef<GameObject>> destroyObjects;
    std::vector<ObjRef<Component>> destroyComponents;
    std::vector<ObjRef<GameObject>> destroyingObjects;     // the batch being destroyed
    std::vector<ObjRef<Component>> destroyingComponents;
    std::vector<DelayedDestroy> delayed;
    std::vector<std::shared_ptr<void>> graveyard;
    double accumulator = 0;
    int maxFixedSteps = 8;
    bool manualClock = true;
    bool focused = true;
    bool liveHoles = false;
    bool waitForWorkers = false;
    bool headless = false;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    EngineState() {
        // Room for a race's worth of objects dropped in one frame (a crash, a pickup), so the
        // first of them in a race does not grow the queues.
        for (auto* q : {&destroyObjects, &destroyingObjects}) q->reserve(32);
        for (auto* q : {&destroyComponents, &destroyingComponents}) q->reserve(32);
        delayed.reserve(32);
    }
};

EngineState& E() {
    static EngineState s;
    return s;
}

// Snapshots of an object's components while their callbacks run (they may add or remove some).
VectorPool<std::shared_ptr<Component>>& ComponentLists() {
    static VectorPool<std::shared_ptr<Component>> pool;
    return pool;
}

}  // namespace

// Runs `fn` on every component of `list` that is awake, enabled and active.
template <class Fn>
static void ForLive(const std::vector<Component*>& live, Fn&& fn) {
    size_t n = live.size();  // components awoken during the pass wait for the next one
    for (size_t i = 0; i < n; ++i) {
        Component* c = live[i];
        if (c && c->receivesCallbacks()) fn(*c);
    }
}


void Engine::SetManualClock(bool manual) { E().manualClock = manual; }
bool Engine::manualClock() { return E().manualClock; }
void Engine::SetMaxFixedSteps(int steps) { E().maxFixedSteps = std::max(1, steps); }
void Engine::SetWaitForWorkers(bool wait) { E().waitForWorkers = wait; }
bool Engine::waitsForWorkers() { return E().waitForWorkers; }
void Engine::SetHeadless(bool headless) { E().headless = headless; }
bool Engine::headless() { return E().headless; }
void Engine::AddResetListener(std::function<void()> fn) { E().resetListeners.push_back(std::move(fn)); }
bool Engine::applicationFocused() { return E().focused; }
int Engine::LiveComponentCount() {
    int n = 0;
    for (auto* c : E().live) n += c != nullptr;
    return n;
}

int Engine::AddHook(EnginePhase phase, std::function<void()> fn, int order) {
    auto& s = E();
    int id = s.nextHookId++;
    Hook h{id, phase, order, std::make_unique<const std::function<void()>>(std::move(fn))};
    auto it = std::upper_bound(s.hooks.begin(), s.hooks.end(), h, [](const Hook& a, const Hook& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    s.hooks.insert(it, std::move(h));
    return id;
}

void Engine::RemoveHook(int id) {
    auto& hooks = E().hooks;
    for (auto& h : hooks)
        if (h.id == id) h.removed = true;  // taken off the list at the end of the frame
}

void Engine::RunHooks(EnginePhase phase) {
    auto& s = E();
    auto& hooks = s.hooks;
    struct Running {
        int& depth;
        explicit Running(int& d) : depth(d) { ++depth; }
        ~Running() { --depth; }
    } running(s.hooksRunning);
    for (size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i].phase != phase || hooks[i].removed) continue;
        const std::function<void()>& fn = *hooks[i].fn;  // a hook may add or remove hooks
        fn();
    }
}

void Engine::RegisterAwake(Component* c) {
    auto& s = E();
    c->liveIndex_ = int(s.live.size());
    s.live.push_back(c);
    for (int k = 0; k < 3; ++k)
        if (c->frameCallbacks_ & (1u << k)) {
            c->phaseIndex_[k] = int(s.phases[k].size());
            s.phases[k].push_back(c);
        }
}

void Engine::KeepRoomOnLists() {
    auto& s = E();
    auto keepRoom = [](std::vector<Component*>& list) {
        list.reserve(list.size() + std::max<size_t>(64, list.size() / 2));
    };
    keepRoom(s.live);
    for (auto& list : s.phases) keepRoom(list);
}

void Engine::QueueStart(Component* c) {
    if (!c->started_) E().startQueue.emplace_back(c);
}

Engine::Clock Engine::GetClock() {
    const auto& t = detail::TimeState();
    return {t.time, t.unscaledTime, t.realtime, t.fixedTime, E().accumulator, t.frameCount};
}

void Engine::SetClock(const Clock& c) {
    auto& t = detail::TimeState();
    t.time = c.time;
    t.unscaledTime = c.unscaledTime;
    t.realtime = c.realtime;
    t.fixedTime = c.fixedTime;
    t.frameCount = c.frameCount;
    E().accumulator = c.accumulator;
}

void Engine::Frame(float unscaledDt) {
    auto& s = E();
    auto& t = detail::TimeState();
    if (unscaledDt < 0) unscaledDt = 0;
    // The simulation's rounding and denormals, whatever a driver or plug-in did to them.
    FloatEnvironment::Restore();

    // Clocks.
    t.frameCount += 1;
    t.unscaledDeltaTime = unscaledDt;
    t.unscaledTime += unscaledDt;
    if (s.manualClock) {
        t.realtime += unscaledDt;
    } else {
        t.realtime = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
    }
    float scaled = std::min(unscaledDt, t.maximumDeltaTime) * t.timeScale;
    t.deltaTime = scaled;
    t.time += scaled;

    if (s.waitForWorkers) MainThreadQueue::WaitForWorkers();
    MainThreadQueue::Drain();
    RunHooks(EnginePhase::Input);

    // Start, before the first Update of each component. The queue is worked off from a second
    // buffer: Start may queue more (they start next frame), and both keep their memory.
    if (!s.startQueue.empty()) {
        auto& pending = s.startBatch;
        pending.swap(s.startQueue);
        for (auto& ref : pending) {
            Component* c = ref.get();
            if (!c || c->started_) continue;
            if (!c->isActiveAndEnabled()) {
                s.startQueue.push_back(ref);  // starts when enabled again
                continue;
            }
            c->started_ = true;
            c->Start();
        }
        pending.clear();
    }
    ForLive(s.phases[0], [](Component& c) {
        if (c.started_) c.Update();
    });
    RoutineScheduler::Tick();
    ForLive(s.phases[1], [](Component& c) {
        if (c.started_) c.LateUpdate();
    });

    // Fixed steps.
    s.accumulator += scaled;
    int steps = 0;
    while (s.accumulator + 1e-9 >= t.fixedDelta && steps < s.maxFixedSteps) {
        s.accumulator -= t.fixedDelta;
        ++steps;
        t.inFixed = true;
        t.fixedTime += t.fixedDelta;
        ForLive(s.phases[2], [](Component& c) {
            if (c.started_) c.FixedUpdate();
        });
        RunHooks(EnginePhase::Physics);
        RunHooks(EnginePhase::PhysicsEvents);
        t.inFixed = false;
    }
    if (steps == s.maxFixedSteps && s.accumulator >= t.fixedDelta) s.accumulator = 0;
    t.fixedAlpha = t.fixedDelta > 0 ? float(s.accumulator / t.fixedDelta) : 0.0f;

    RunHooks(EnginePhase::Tweens);
    RunHooks(EnginePhase::Render);
    EndFrame();
    RunHooks(EnginePhase::EndOfFrame);
}

void Engine::EndFrame() {
    auto& s = E();
    double now = Time::timeAsDouble();
    // Delayed destroys that are due join this frame's queue.
    for (auto it = s.delayed.begin(); it != s.delayed.end();) {
        if (it->due <= now) {
            if (GameObject* go = it->object.get()) s.destroyObjects.emplace_back(go);
            if (Component* c = it->component.get()) s.destroyComponents.emplace_back(c);
            it = s.delayed.erase(it);
        } else {
            ++it;
        }
    }
    // Destroying may queue more (OnDestroy calling Destroy): run until the queue is empty.
    while (!s.destroyObjects.empty() || !s.destroyComponents.empty()) {
        // Worked off from second buffers, so the queues keep their memory.
        auto& comps = s.destroyingComponents;
        comps.swap(s.destroyComponents);
        for (auto& ref : comps)
            if (Component* c = ref.get()) DestroyComponentNow(*c);
        comps.clear();
        auto& objs = s.destroyingObjects;
        objs.swap(s.destroyObjects);
        for (auto& ref : objs)
            if (GameObject* go = ref.get()) DestroyObjectNow(*go);
        objs.clear();
    }
    SceneManager::FreeUnloaded();
    if (s.hooksRunning == 0) std::erase_if(s.hooks, [](const Hook& h) { return h.removed; });
    // Compact the live list and renumber.
    if (s.liveHoles) {
        std::erase(s.live, nullptr);
        for (size_t i = 0; i < s.live.size(); ++i) s.live[i]->liveIndex_ = int(i);
        for (int k = 0; k < 3; ++k) {
            std::erase(s.phases[k], nullptr);
            for (size_t i = 0; i < s.phases[k].size(); ++i) s.phases[k][i]->phaseIndex_[k] = int(i);
        }
        s.liveHoles = false;
    }
    s.graveyard.clear();
}

void Engine::OnActivated(GameObject& go) {
    // Snapshot: callbacks may add components or children.
    VectorPool<std::shared_ptr<Component>>::Lease snapshot(ComponentLists());
    auto& comps = *snapshot;
    comps.assign(go.components_.begin(), go.components_.end());
    for (auto& c : comps) {
        if (c->destroyed_ || !go.activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            if (dynamic_cast<Transform*>(c.get())) continue;  // no callbacks of its own
            RegisterAwake(c.get());
            c->Awake();
        }
        if (c->IsEnabled() && !c->enabledCalled_ && go.activeInHierarchy() && !c->destroyed_) {
            c->enabledCalled_ = true;
            c->OnEnable();
            QueueStart(c.get());
        }
    }
}

void Engine::OnBehaviourEnabledChanged(Component& c) {
    if (c.destroyed_ || !c.awoken_) return;
    bool want = c.IsEnabled() && c.gameObject_->activeInHierarchy();
    if (want && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
        QueueStart(&c);
    } else if (!want && c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
}

void Engine::OnDeactivated(GameObject& go) {
    VectorPool<std::shared_ptr<Component>>::Lease snapshot(ComponentLists());
    auto& comps = *snapshot;
    comps.assign(go.components_.begin(), go.components_.end());
    for (auto& c : comps) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) RoutineScheduler::StopAll(b);
    }
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    auto keep = c.shared_from_this();
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    if (auto* b = dynamic_cast<Behaviour*>(&c)) RoutineScheduler::StopAll(b);
    if (c.awoken_) c.OnDestroy();
    c.destroyed_ = true;
    c.OnComponentDestroyed();
    Forget(c);
    auto& comps = c.gameObject_->components_;
    std::erase_if(comps, [&](const std::shared_ptr<Component>& p) { return p.get() == &c; });
    Bury(keep);
}

void Engine::Forget(Component& c) {
    auto& s = E();
    auto drop = [&](std::vector<Component*>& list, int& index) {
        if (index >= 0 && index < int(list.size()) && list[size_t(index)] == &c) {
            list[size_t(index)] = nullptr;
            s.liveHoles = true;
        }
        index = -1;
    };
    drop(s.live, c.liveIndex_);
    for (int k = 0; k < 3; ++k) drop(s.phases[k], c.phaseIndex_[k]);
}

void Engine::DestroyObjectNow(GameObject& go) {
    if (go.destroyed_) return;
    auto keep = go.shared_from_this();
    // Children first, so a parent's OnDestroy sees its children already gone.
    while (go.transform_->childCount() > 0) {
        Transform* child = go.transform_->GetChild(go.transform_->childCount() - 1);
        DestroyObjectNow(child->gameObject());
    }
    bool wasActive = go.activeInHierarchy();
    if (wasActive) OnDeactivated(go);
    VectorPool<std::shared_ptr<Component>>::Lease snapshot(ComponentLists());
    auto& comps = *snapshot;
    comps.assign(go.components_.begin(), go.components_.end());
    for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
        Component& c = **it;
        if (auto* b = dynamic_cast<Behaviour*>(&c)) RoutineScheduler::StopAll(b);
        if (c.awoken_ && !c.destroyed_) c.OnDestroy();
    }
    for (auto& c : comps) {
        c->destroyed_ = true;
        c->OnComponentDestroyed();
        Forget(*c);
    }
    go.destroyed_ = true;
    // Detach from the parent or the scene; the memory goes at the end of the frame.
    if (Transform* parent = go.transform_->parent_) {
        Bury(parent->TakeChild(&go));
        go.transform_->parent_ = nullptr;
    } else if (go.scene_) {
        auto& roots = go.scene_->roots_;
        for (auto it = roots.begin(); it != roots.end(); ++it)
            if (it->get() == &go) {
                Bury(*it);
                roots.erase(it);
                break;
            }
    }
    Bury(keep);
}

void Engine::QueueDestroy(GameObject* go, float delay) {
    if (!go || go->destroyed_) return;
    if (delay > 0) {
        E().delayed.push_back({ObjRef<GameObject>(go), {}, Time::timeAsDouble() + delay});
        return;
    }
    go->destroyQueued_ = true;
    E().destroyObjects.emplace_back(go);
}

void Engine::QueueDestroy(Component* c, float delay) {
    if (!c || c->destroyed_) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("Destroying a Transform alone is not allowed; destroy its GameObject instead");
        return;
    }
    if (delay > 0) {
        E().delayed.push_back({{}, ObjRef<Component>(c), Time::timeAsDouble() + delay});
        return;
    }
    c->destroyQueued_ = true;
    E().destroyComponents.emplace_back(c);
}

void Engine::Bury(std::shared_ptr<void> p) {
    if (p) E().graveyard.push_back(std::move(p));
}

void Engine::SetApplicationFocus(bool focused) {
    E().focused = focused;
    ForLive(E().live, [&](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::SetApplicationPause(bool paused) {
    ForLive(E().live, [&](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::Reset() {
    auto& s = E();
    SceneManager::Reset();
    EndFrame();
    RoutineScheduler::Clear();
    MainThreadQueue::Clear();
    s.startQueue.clear();
    s.startBatch.clear();
    s.delayed.clear();
    s.live.clear();
    for (auto& list : s.phases) list.clear();
    s.liveHoles = false;
    s.graveyard.clear();
    s.accumulator = 0;
    s.focused = true;
    detail::TimeState() = detail::TimeData{};
    for (auto& fn : s.resetListeners) fn();
}

}  // namespace nl
