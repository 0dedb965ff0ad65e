/*
 * Plays a list of tweens and callbacks from one play head, measured in seconds. The building
 * methods check a tween with Adopt, store it with Place and keep the base class's duration_ equal
 * to length_. During play, Apply turns eased progress into a head position, settles a change of
 * loop, and lets PlayRange render what lies between the old and new positions. Items stay sorted
 * by start time, which PlayRange relies on for its order.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace nl {

Sequence::Sequence() : Tween(0) { ease_ = Ease::Linear; }

// Claims a tween for this sequence; setting nested_ is what makes a second add fail. When it
// returns false, the callers leave the timeline as it was and still return the sequence, so a call
// chain can go on.
bool Sequence::Adopt(const TweenPtr& tween) {
    if (!tween || !tween->IsActive()) {
        Log::Warning("Sequence: a missing or killed tween cannot be added");
        return false;
    }
    if (tween->nested_ || tween.get() == this) {
        Log::Warning("Sequence: the tween already belongs to a sequence");
        return false;
    }
    if (tween->started_) {
        Log::Warning("Sequence: a tween that already started cannot be added");
        return false;
    }
    if (tween->loops_ < 0) Log::Warning("Sequence: an endless tween plays once inside a sequence");
    tween->nested_ = true;
    tween->playing_ = true;
    return true;
}

void Sequence::Place(const TweenPtr& tween, double at) {
    Item item;
    // The tween's length is read once here, so changing the tween later does not move its end on
    // the timeline.
    item.tween = tween;
    item.start = at;
    item.end = at + tween->FullDuration();
    items_.push_back(std::move(item));
    // The stable sort keeps items with equal start times in the order they were added.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
    length_ = std::max(length_, at + tween->FullDuration());
    duration_ = float(length_);
}

SequencePtr Sequence::Append(const TweenPtr& tween) {
    auto self = std::static_pointer_cast<Sequence>(shared_from_this());
    if (!Adopt(tween)) return self;
    // Must be set before Place raises length_. After a 2 s and a 1 s tween are appended,
    // lastStart_ is 2 and length_ 3, so a Join starts at 2.
    lastStart_ = length_;
    Place(tween, length_);
    return self;
}

SequencePtr Sequence::Join(const TweenPtr& tween) {
    auto self = std::static_pointer_cast<Sequence>(shared_from_this());
    if (!Adopt(tween)) return self;
    // lastStart_ stays put, so several joins in a row share one start time.
    Place(tween, lastStart_);
    return self;
}

SequencePtr Sequence::Insert(float atSeconds, const TweenPtr& tween) {
    auto self = std::static_pointer_cast<Sequence>(shared_from_this());
    if (!Adopt(tween)) return self;
    lastStart_ = std::max(0.0f, atSeconds);
    Place(tween, lastStart_);
    return self;
}

SequencePtr Sequence::Prepend(const TweenPtr& tween) {
    auto self = std::static_pointer_cast<Sequence>(shared_from_this());
    if (!Adopt(tween)) return self;
    double shift = tween->FullDuration();
    for (auto& it : items_) {
        it.start += shift;
        it.end += shift;
    }
    length_ += shift;
    // A Join that follows now runs alongside the prepended tween.
    lastStart_ = 0;
    Place(tween, 0);
    return self;
}

SequencePtr Sequence::AppendInterval(float seconds) {
    length_ += std::max(0.0f, seconds);
    duration_ = float(length_);
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

SequencePtr Sequence::PrependInterval(float seconds) {
    double shift = std::max(0.0f, seconds);
    for (auto& it : items_) {
        it.start += shift;
        it.end += shift;
    }
    length_ += shift;
    duration_ = float(length_);
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

SequencePtr Sequence::AppendCallback(std::function<void()> fn) {
    return InsertCallback(float(length_), std::move(fn));
}

SequencePtr Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    Item item;
    item.callback = std::move(fn);
    // A callback has no length, but one placed past the end still extends the timeline.
    item.start = item.end = std::max(0.0f, atSeconds);
    items_.push_back(std::move(item));
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
    length_ = std::max(length_, double(std::max(0.0f, atSeconds)));
    duration_ = float(length_);
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

void Sequence::Apply(float eased, int) {
    // The clamp keeps an overshooting ease from carrying the head off the timeline.
    double to = std::clamp(double(eased) * length_, 0.0, length_);
    if (rendered_ && currentLoop() != lastLoop_) {
        // A new loop: first finish the one before (its callbacks run), then, unless yoyo turns
        // back from there, rewind every tween to its start without running callbacks.
        bool yoyo = loopType() == LoopType::Yoyo;
        // An odd yoyo loop runs backwards and so finishes at 0; an even one finishes at length_.
        double prevEnd = yoyo && lastLoop_ % 2 == 1 ? 0.0 : length_;
        PlayRange(at_, prevEnd, true);
        // A callback in the finished loop may have killed this sequence.
        if (!IsActive()) return;
        if (yoyo) {
            at_ = prevEnd;
        } else {
            PlayRange(length_, 0.0, false);
            // A position before 0 lets callbacks at time 0 run again in the new loop.
            at_ = -1.0;
        }
    }
    lastLoop_ = currentLoop();
    PlayRange(rendered_ ? at_ : -1.0, to, true);
    rendered_ = true;
    at_ = to;
}

void Sequence::PlayRange(double from, double to, bool fire) {
    bool forward = to >= from;
    // Copy: a callback may add to the sequence.
    std::vector<Item> items = items_;
    auto visit = [&](const Item& it) {
        if (!IsActive()) return;
        // The range leaves out its starting point and includes its end, so a callback at 1.0 runs
        // on the move 0.9 to 1.0 but not again on 1.0 to 1.1.
        if (!it.tween) {
            // Callbacks run when the play head passes them, either way.
            bool crossed = forward ? it.start > from && it.start <= to : it.start < from && it.start >= to;
            if (fire && crossed && it.callback) it.callback();
            return;
        }
        Tween& tw = *it.tween;
        double local = to - it.start;
        // Leave alone tweens the play head has not reached yet (unless they must rewind) and
        // tweens it passed before and is still past.
        if (local < 0 && !tw.started_) return;
        // complete_ is checked as well, so a tween that is past its end but not yet finished still
        // gets its last render.
        if (from >= it.end && to >= it.end && tw.complete_) return;
        // For a tween from 1 to 3 with the head at 3.5, local time 2.5 is cut to 2. A started
        // tween being rewound may get a negative time.
        tw.Render(std::min(local, it.end - it.start), fire);
    };
    if (forward) {
        for (const auto& it : items) visit(it);
    } else {
        // Going backwards, later items are undone first, so where two tweens drive the same value
        // the earlier one writes last.
        for (auto it = items.rbegin(); it != items.rend(); ++it) visit(*it);
    }
}

}  // namespace nl
