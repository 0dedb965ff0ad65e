#include "platform/tween/DOTween.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace nl {

namespace {

struct Registry {
    std::vector<TweenPtr> tweens;
    int hook = -1;
    int lastFrame = 0;
    // A persistent "[DOTween]" object: Engine::Reset destroys it, which tells the tweens of the
    // run before (whose captured state may be gone) from those of the new run.
    ObjRef<GameObject> marker;
    bool hasMarker = false;
    std::mt19937 random{20240611u};
    std::vector<TweenPtr> advancing;  // Update's snapshot, kept so that a frame allocates nothing
};

Registry& R() {
    static Registry r;
    // Shakes draw from one generator; each run after an engine reset starts it afresh.
    static const bool reseeds = (Engine::AddResetListener([] { R().random.seed(20240611u); }), true);
    (void)reseeds;
    return r;
}

// After an Engine::Reset (the marker is gone, the frame count went back) the tweens left belong
// to a finished run: they are dropped without callbacks.
void DropStaleRun() {
    auto& r = R();
    if (Time::frameCount() < r.lastFrame || (r.hasMarker && !r.marker)) {
        r.tweens.clear();
        r.hasMarker = false;
    }
    r.lastFrame = Time::frameCount();
}

void EnsureMarker() {
    auto& r = R();
    if (r.marker) return;
    GameObject* go = GameObject::Create("[DOTween]");
    DontDestroyOnLoad(go);
    r.marker = go;
    r.hasMarker = true;
}

// A tween without a value: its callbacks are the point.
class EmptyTween : public Tween {
public:
    explicit EmptyTween(float duration) : Tween(duration) {}

protected:
    void Apply(float, int) override {}
};

}  // namespace

void DOTween::Register(const TweenPtr& tween) {
    auto& r = R();
    DropStaleRun();
    if (r.hook < 0) r.hook = Engine::AddHook(EnginePhase::Tweens, [] { DOTween::Update(); });
    EnsureMarker();
    r.tweens.push_back(tween);
}

void DOTween::Update() {
    auto& r = R();
    DropStaleRun();
    if (r.tweens.empty()) return;
    // Snapshot: tweens made by callbacks start next frame.
    std::vector<TweenPtr> now;
    now.swap(r.advancing);
    now.assign(r.tweens.begin(), r.tweens.end());
    float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    for (auto& t : now) {
        if (!t->IsActive() || t->IsNested()) continue;
        t->Advance(t->isUnscaled() ? unscaled : scaled);
    }
    now.clear();
    if (r.advancing.empty()) r.advancing.swap(now);  // a nested Update may have taken the buffer
    std::erase_if(r.tweens, [](const TweenPtr& t) { return !t->IsActive() || t->IsNested(); });
}

SequencePtr DOTween::Sequence() { return Add(Make<nl::Sequence>()); }

TweenPtr DOTween::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    auto value = std::make_shared<float>(from);
    return To<float>([value] { return *value; },
                     [value, fn = std::move(onUpdate)](const float& v) {
                         *value = v;
                         if (fn) fn(v);
                     },
                     to, duration);
}

TweenPtr DOTween::DelayedCall(float delay, std::function<void()> fn) {
    auto t = Add(Make<EmptyTween>(delay));
    t->SetEase(Ease::Linear);
    t->OnComplete(std::move(fn));
    return t;
}

template <class Pred>
int DOTween::ForEach(Pred pred, const std::function<void(Tween&)>& fn) {
    std::vector<TweenPtr> now = R().tweens;
    int n = 0;
    for (auto& t : now) {
        if (!t->IsActive() || t->IsNested() || !pred(*t)) continue;
        fn(*t);
        ++n;
    }
    return n;
}

int DOTween::Kill(std::string_view id, bool complete) {
    if (id.empty()) return 0;
    return ForEach([&](Tween& t) { return t.id() == id; }, [&](Tween& t) { t.Kill(complete); });
}

int DOTween::Kill(const void* target, bool complete) {
    if (!target) return 0;
    return ForEach([&](Tween& t) { return t.target() == target; }, [&](Tween& t) { t.Kill(complete); });
}

int DOTween::KillAll(bool complete) {
    return ForEach([](Tween&) { return true; }, [&](Tween& t) { t.Kill(complete); });
}

int DOTween::Complete(std::string_view id) {
    return ForEach([&](Tween& t) { return t.id() == id; }, [](Tween& t) { t.Complete(); });
}

int DOTween::Complete(const void* target) {
    if (!target) return 0;
    return ForEach([&](Tween& t) { return t.target() == target; }, [](Tween& t) { t.Complete(); });
}

int DOTween::Pause(std::string_view id) {
    return ForEach([&](Tween& t) { return t.id() == id; }, [](Tween& t) { t.Pause(); });
}

int DOTween::Play(std::string_view id) {
    return ForEach([&](Tween& t) { return t.id() == id; }, [](Tween& t) { t.Play(); });
}

bool DOTween::IsTweening(std::string_view id) {
    return ForEach([&](Tween& t) { return t.id() == id; }, [](Tween&) {}) > 0;
}

bool DOTween::IsTweening(const void* target) {
    return target && ForEach([&](Tween& t) { return t.target() == target; }, [](Tween&) {}) > 0;
}

int DOTween::TotalActiveTweens() {
    DropStaleRun();
    return ForEach([](Tween&) { return true; }, [](Tween&) {});
}

BlockPool& DOTween::Blocks() {
    static BlockPool pool;
    return pool;
}

std::mt19937& DOTween::Random() { return R().random; }

void DOTween::SetSeed(uint32_t seed) { R().random.seed(seed); }

}  // namespace nl
