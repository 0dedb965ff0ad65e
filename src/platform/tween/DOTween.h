#pragma once
// The tween engine's entry points: generic value tweens (To), sequences, virtual float tweens,
// and the global controls (kill / complete / pause by id or target). The running tweens advance
// in the engine's Tweens phase; the hook is registered with the first tween.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string_view>
#include <utility>

#include "platform/core/BlockPool.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweener.h"

namespace nl {

class DOTween {
public:
    /// Ease of tweens that do not set one.
    static inline Ease defaultEaseType = Ease::OutQuad;

    /// Tweens any value with a getter and a setter to `endValue` in `duration` seconds.
    template <class T>
    static TweenPtr To(std::function<T()> getter, std::function<void(const T&)> setter, const T& endValue,
                       float duration) {
        return Add(Make<Tweener<T>>(std::move(getter), std::move(setter), endValue, duration));
    }
    /// An empty sequence, playing at once (fill it in the same frame).
    static SequencePtr Sequence();
    /// A float from `from` to `to` in `duration` seconds, handed to `onUpdate` every frame.
    static TweenPtr Float(float from, float to, float duration, std::function<void(float)> onUpdate);
    /// Runs `fn` after `delay` seconds (a tween with no value).
    static TweenPtr DelayedCall(float delay, std::function<void()> fn);

    /// Kills every tween with this id; `complete` first jumps them to their end. Returns how many.
    static int Kill(std::string_view id, bool complete = false);
    static int Kill(const char* id, bool complete = false) { return Kill(std::string_view(id), complete); }
    static int KillById(std::string_view id, bool complete = false) { return Kill(id, complete); }
    /// Kills every tween of this target (transform tweens: their transform).
    static int Kill(const void* target, bool complete = false);
    static int KillTarget(const void* target, bool complete = false) { return Kill(target, complete); }
    static int KillAll(bool complete = false);
    /// Completes every tween with this id / target.
    static int Complete(std::string_view id);
    static int Complete(const void* target);
    static int Complete(const char* id) { return Complete(std::string_view(id)); }
    static int Pause(std::string_view id);
    static int Play(std::string_view id);
    /// True while a live tween has this id / target.
    static bool IsTweening(std::string_view id);
    static bool IsTweening(const void* target);
    static bool IsTweening(const char* id) { return IsTweening(std::string_view(id)); }
    /// Live tweens outside sequences.
    static int TotalActiveTweens();

    /// The generator of shake directions (seeded for repeatable runs).
    static std::mt19937& Random();
    static void SetSeed(uint32_t seed);

    /// A tween object in the tweens' block pool, so that a tween started mid-race (a crash's
    /// shake) allocates nothing once the pool has its first slab. Main thread only.
    template <class T, class... A>
    static std::shared_ptr<T> Make(A&&... args) {
        return std::allocate_shared<T>(BlockPoolAllocator<T>(Blocks()), std::forward<A>(args)...);
    }
    static BlockPool& Blocks();

    /// Registers a made tween so that it plays; the DO... functions call it.
    template <class T>
    static std::shared_ptr<T> Add(std::shared_ptr<T> tween) {
        Register(tween);
        return tween;
    }

private:
    static void Register(const TweenPtr& tween);
    static void Update();
    template <class Pred>
    static int ForEach(Pred pred, const std::function<void(Tween&)>& fn);
};

/// A float tween (DOTween::Float).
inline TweenPtr DOFloat(float from, float to, float duration, std::function<void(float)> onUpdate) {
    return DOTween::Float(from, to, duration, std::move(onUpdate));
}

}  // namespace nl
