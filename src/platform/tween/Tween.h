#pragma once
// A tween: a value driven from a start to an end over a duration, eased, after an optional delay,
// repeated for a number of loops. Tweens are made by the DO... functions (TransformTweens.h) or
// DOTween::To, start playing at once and advance in the engine's Tweens phase (after the physics
// steps) by the frame's scaled time, or its unscaled time after SetUpdate(true). Scaled tweens
// stand still at time scale 0.
//
// Timeline of one tween: [delay][loop 0][loop 1]... Start values are read from the target when the
// delay is over (the first frame the tween moves). Yoyo plays every odd loop backwards; Incremental
// shifts each loop by the end-start difference. When the last loop ends the end value is applied,
// OnComplete runs and the tween is killed (unless SetAutoKill(false)). A tween whose linked object
// was destroyed is killed silently.
//
// Setters return the tween itself, so calls chain: DOMove(tr, p, 1)->SetEase(Ease::Linear)->SetLoops(2).
// A tween added to a Sequence is driven by the sequence alone.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/ObjRef.h"
#include "platform/tween/Ease.h"

namespace nl {

class GameObject;
class Tween;
class Sequence;
class DOTween;
using TweenPtr = std::shared_ptr<Tween>;

enum class LoopType {
    Restart,      ///< every loop starts again from the start value
    Yoyo,         ///< odd loops play backwards
    Incremental,  ///< every loop continues from where the previous ended
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- settings (chainable) ----
    /// Easing of every loop (default: DOTween::defaultEaseType, out-quadratic).
    TweenPtr SetEase(Ease ease);
    /// With the Back overshoot or the Elastic amplitude.
    TweenPtr SetEase(Ease ease, float overshoot);
    /// A custom curve: maps 0..1 to the eased progress.
    TweenPtr SetEase(std::function<float(float)> curve);
    /// Number of loops (-1: endless) and how they repeat.
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Seconds to wait before the tween starts moving.
    TweenPtr SetDelay(float seconds);
    /// Id for DOTween::KillById and friends.
    TweenPtr SetId(std::string id);
    /// Target key for DOTween::KillTarget (transform tweens use their transform).
    TweenPtr SetTarget(const void* target);
    /// Kills the tween silently once `object` is destroyed.
    TweenPtr SetLink(GameObject* object);
    /// true: advance by unscaled time (runs while the game is paused by time scale 0).
    TweenPtr SetUpdate(bool unscaled);
    /// false: keep the tween alive after it completes (it can be restarted).
    TweenPtr SetAutoKill(bool autoKill);
    /// The end value is an offset from the start value.
    TweenPtr SetRelative(bool relative = true);
    /// Plays from the given end value to the current value instead (the start is applied at once).
    /// Only value tweens support it.
    virtual TweenPtr From(bool relative = false);

    TweenPtr OnStart(Callback fn);
    TweenPtr OnUpdate(Callback fn);
    /// After each loop.
    TweenPtr OnStepComplete(Callback fn);
    TweenPtr OnComplete(Callback fn);
    TweenPtr OnKill(Callback fn);

    // ---- control ----
    /// Stops the tween for good; with `complete` it first jumps to its end and runs OnComplete.
    void Kill(bool complete = false);
    /// Jumps to the end (the end of the current loop for endless tweens) and runs OnComplete.
    void Complete();
    void Pause();
    void Play();
    void TogglePause();
    /// Back to the start values and playing again.
    void Restart();
    /// Jumps to `seconds` after the delay (callbacks do not run).
    void Goto(float seconds, bool andPlay = false);

    // ---- state ----
    /// False once killed.
    bool IsActive() const { return active_; }
    bool IsPlaying() const { return active_ && playing_; }
    bool IsComplete() const { return complete_; }
    /// True when a sequence drives this tween.
    bool IsNested() const { return nested_; }
    /// Seconds of one loop, or of all loops (-1 for endless).
    float Duration(bool includeLoops = true) const;
    /// Seconds played after the delay, in all loops or in the current one.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const { return completedLoops_; }
    int Loops() const { return loops_; }
    float Delay() const { return delay_; }
    const std::string& id() const { return id_; }
    const void* target() const { return target_; }
    bool isUnscaled() const { return unscaled_; }

protected:
    explicit Tween(float duration);
    /// Reads start values; runs when the tween first leaves its delay.
    virtual void Startup() {}
    /// Applies the eased progress of the current loop; `loop` counts the loops before it (for
    /// incremental loops, 0 otherwise).
    virtual void Apply(float eased, int loop) = 0;
    /// Whether the tween has read its start values.
    bool started() const { return started_; }
    /// Index of the loop being applied (during Apply).
    int currentLoop() const { return currentLoop_; }
    LoopType loopType() const { return loopType_; }
    /// Keys the tween to `target` and ties it to `link` (usable in constructors).
    void Bind(const void* target, GameObject* link);
    /// Ease of this tween (Unset: the default; sequences and shakes start linear).
    Ease ease_ = Ease::Unset;

private:
    friend class Sequence;
    friend class DOTween;
    /// Plays to `t` seconds from the start of the delay.
    void Render(double t, bool fireCallbacks);
    /// Advances a top-level tween by one frame.
    void Advance(double dt);
    /// Delay plus every loop (a nested endless tween counts once).
    double FullDuration() const;
    float Eased(float t) const;
    void Finish(bool fireComplete);
    void JumpToEnd();

    float duration_;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    float overshoot_ = 1.70158f;
    std::function<float(float)> curve_;
    std::string id_;
    const void* target_ = nullptr;
    ObjRef<GameObject> link_;
    bool hasLink_ = false;
    bool unscaled_ = false;
    bool autoKill_ = true;
    bool active_ = true;
    bool playing_ = true;
    bool started_ = false;
    bool complete_ = false;
    bool nested_ = false;
    double elapsed_ = 0;  // seconds since the tween began, delay included
    int completedLoops_ = 0;
    int currentLoop_ = 0;
    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

protected:
    bool relative_ = false;
};

}  // namespace nl
