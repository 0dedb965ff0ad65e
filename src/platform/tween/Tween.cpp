/*
 * Turns elapsed time into eased progress for one tween and runs its callbacks and life cycle.
 * Advance adds a frame's time and passes the total to Render, which finds the loop and the
 * position in it, calls Startup once when the delay is over, and hands the eased progress to the
 * subclass through Apply. Goto, Complete and a completing Kill reach the same Render with
 * callbacks off. Finish ends the tween for good by clearing active_, which Render and Advance test
 * before they act.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/DOTween.h"

namespace nl {

Tween::Tween(float duration) : duration_(std::max(0.0f, duration)) {}

TweenPtr Tween::SetEase(Ease ease) {
    ease_ = ease;
    curve_ = nullptr;
    return shared_from_this();
}

TweenPtr Tween::SetEase(Ease ease, float overshoot) {
    overshoot_ = overshoot;
    return SetEase(ease);
}

TweenPtr Tween::SetEase(std::function<float(float)> curve) {
    // Eased prefers a custom curve, so an older one must go or the new ease would have no effect.
    curve_ = std::move(curve);
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
    // Every negative count is stored as -1 for endless, and 0 becomes 1, so loops_ is never 0.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return shared_from_this();
}

TweenPtr Tween::SetId(std::string id) {
    id_ = std::move(id);
    return shared_from_this();
}

TweenPtr Tween::SetTarget(const void* target) {
    target_ = target;
    return shared_from_this();
}

TweenPtr Tween::SetLink(GameObject* object) {
    link_ = object;
    // An empty link_ alone can't tell a tween that never had a link from one whose object is gone;
    // Advance needs this flag to know.
    hasLink_ = object != nullptr;
    return shared_from_this();
}

void Tween::Bind(const void* target, GameObject* link) {
    target_ = target;
    link_ = link;
    hasLink_ = link != nullptr;
}

TweenPtr Tween::SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return shared_from_this();
}

TweenPtr Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return shared_from_this();
}

TweenPtr Tween::SetRelative(bool relative) {
    relative_ = relative;
    return shared_from_this();
}

TweenPtr Tween::From(bool) {
    Log::Warning("Tween: From() is only supported by value tweens");
    return shared_from_this();
}

TweenPtr Tween::OnStart(Callback fn) { onStart_ = std::move(fn); return shared_from_this(); }
TweenPtr Tween::OnUpdate(Callback fn) { onUpdate_ = std::move(fn); return shared_from_this(); }
TweenPtr Tween::OnStepComplete(Callback fn) { onStepComplete_ = std::move(fn); return shared_from_this(); }
TweenPtr Tween::OnComplete(Callback fn) { onComplete_ = std::move(fn); return shared_from_this(); }
TweenPtr Tween::OnKill(Callback fn) { onKill_ = std::move(fn); return shared_from_this(); }

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return duration_;
    return loops_ < 0 ? -1.0f : duration_ * loops_;
}

float Tween::Elapsed(bool includeLoops) const {
    double played = std::max(0.0, elapsed_ - delay_);
    if (includeLoops || duration_ <= 0) return float(played);
    return float(std::min(double(duration_), played - double(completedLoops_) * duration_));
}

double Tween::FullDuration() const {
    int loops = loops_ < 0 ? 1 : loops_;
    return double(delay_) + double(duration_) * loops;
}

float Tween::Eased(float t) const {
    if (curve_) return curve_(t);
    // The default is looked up at each evaluation, so a change to it also reaches running tweens
    // whose ease is Unset.
    Ease e = ease_ == Ease::Unset ? DOTween::defaultEaseType : ease_;
    return EaseValue(e, t, overshoot_);
}

void Tween::Render(double t, bool fire) {
    if (!active_) return;
    elapsed_ = std::max(0.0, t);
    if (elapsed_ < delay_) {
        // A sequence rewinding past this tween's start puts it back at its start value.
        if (started_ && nested_) {
            currentLoop_ = 0;
            Apply(Eased(0), 0);
            completedLoops_ = 0;
            complete_ = false;
        }
        return;
    }
    auto self = shared_from_this();  // callbacks may drop the last outside reference
    if (!started_) {
        started_ = true;
        Startup();
        if (fire && onStart_) onStart_();
        if (!active_) return;
    }
    int loops = loops_ < 0 && nested_ ? 1 : loops_;
    double local = elapsed_ - delay_;
    int loop = 0;
    double pos = duration_;
    bool done = false;
    // Without a duration there is no position to divide out: the tween is done on its first render
    // past the delay, even when endless.
    if (duration_ <= 0) {
        loop = std::max(0, loops - 1);
        done = true;
    } else {
        // With duration 2 and 3 loops, local 5 gives loop 2 and pos 1, half way; local 6 would
        // give loop 3, so it is held at the end of loop 2 and marked done.
        loop = int(std::floor(local / duration_));
        pos = local - double(loop) * duration_;
        if (loops >= 0 && loop >= loops) {
            loop = loops - 1;
            pos = duration_;
            done = true;
        }
    }
    int completed = done ? std::max(loops, 1) : loop;
    int before = completedLoops_;
    completedLoops_ = completed;
    float t01 = duration_ > 0 ? float(pos / duration_) : 1.0f;
    // A Yoyo tween of 2 loops ends in loop 1 at progress 0, back at its start value.
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) t01 = 1 - t01;
    currentLoop_ = loop;
    Apply(Eased(t01), loopType_ == LoopType::Incremental ? loop : 0);
    if (fire) {
        // A long frame can cross several loops: going from 1 completed to 3 runs the callback
        // twice. A jump backwards runs none, and a callback that kills the tween stops the rest.
        for (int k = before; k < completed && active_; ++k)
            if (onStepComplete_) onStepComplete_();
        if (onUpdate_ && active_) onUpdate_();
    }
    if (done && !complete_) {
        complete_ = true;
        if (fire && onComplete_ && active_) onComplete_();
    } else if (!done) {
        complete_ = false;
    }
}

void Tween::Advance(double dt) {
    if (!active_ || !playing_) return;
    if (hasLink_ && !link_) {
        Finish(false);
        return;
    }
    auto self = shared_from_this();
    Render(elapsed_ + dt, true);
    if (active_ && complete_ && autoKill_) Finish(false);
}

void Tween::JumpToEnd() {
    if (loops_ < 0) {
        // Endless: the end of the current loop.
        double end = double(delay_) + double(duration_) * (completedLoops_ + 1);
        // Stopping 1e-9 short keeps floor() in the current loop: with no delay, duration 2 and 3
        // completed loops the end is 8, and exactly 8 would already be loop 4. The Apply below
        // then sets the exact end value.
        Render(std::max(double(delay_), end - 1e-9), false);
        float t01 = loopType_ == LoopType::Yoyo && completedLoops_ % 2 == 1 ? 0.0f : 1.0f;
        Apply(Eased(t01), loopType_ == LoopType::Incremental ? completedLoops_ : 0);
        complete_ = true;
    } else {
        Render(FullDuration(), false);
    }
}

void Tween::Finish(bool fireComplete) {
    if (!active_) return;
    if (fireComplete && !complete_) {
        JumpToEnd();
        if (onComplete_) onComplete_();
    }
    active_ = false;
    playing_ = false;
    if (onKill_) {
        Callback k = std::move(onKill_);
        onKill_ = nullptr;
        k();
    }
}

void Tween::Kill(bool complete) {
    if (nested_) {
        Log::Warning("Tween: a tween inside a sequence is controlled by the sequence; kill the sequence");
        return;
    }
    auto self = shared_from_this();
    Finish(complete);
}

void Tween::Complete() {
    if (nested_ || !active_) return;
    auto self = shared_from_this();
    if (autoKill_) {
        Finish(true);
        return;
    }
    // Read first, because JumpToEnd sets complete_ and OnComplete would then never run.
    bool wasComplete = complete_;
    JumpToEnd();
    if (!wasComplete && onComplete_) onComplete_();
    playing_ = false;
}

void Tween::Pause() { playing_ = false; }
void Tween::Play() { if (active_) playing_ = true; }
void Tween::TogglePause() { if (playing_) Pause(); else Play(); }

void Tween::Restart() {
    if (!active_ || nested_) return;
    // Shows the start value at once, even if a delay follows. started_ stays set, so start values
    // are not read again.
    if (started_) Apply(Eased(0), 0);
    elapsed_ = 0;
    completedLoops_ = 0;
    complete_ = false;
    playing_ = true;
}

void Tween::Goto(float seconds, bool andPlay) {
    if (!active_ || nested_) return;
    Render(double(delay_) + std::max(0.0f, seconds), false);
    playing_ = andPlay;
}

}  // namespace nl
