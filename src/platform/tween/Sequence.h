#pragma once
// A timeline of tweens and callbacks played as one tween. Append puts a tween after everything
// so far, Join runs it alongside the last appended (or inserted) one, Insert places it at a given
// time; intervals and callbacks take their places the same way. The sequence has its own loops,
// delay, ease (linear by default) and callbacks; its tweens read their start values when the
// sequence first reaches them, and rewind to them when a loop restarts or a yoyo plays back.

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace nl {

using SequencePtr = std::shared_ptr<Sequence>;

class Sequence : public Tween {
public:
    Sequence();

    /// Adds `tween` after the current end of the sequence.
    SequencePtr Append(const TweenPtr& tween);
    /// Adds `tween` at the start time of the last appended or inserted tween.
    SequencePtr Join(const TweenPtr& tween);
    /// Adds `tween` at `atSeconds` from the sequence's start.
    SequencePtr Insert(float atSeconds, const TweenPtr& tween);
    /// Adds `tween` at the start, moving everything else later by its length.
    SequencePtr Prepend(const TweenPtr& tween);
    /// Adds a pause of `seconds` at the end.
    SequencePtr AppendInterval(float seconds);
    /// Adds a pause of `seconds` at the start.
    SequencePtr PrependInterval(float seconds);
    /// Runs `fn` when the sequence reaches its current end.
    SequencePtr AppendCallback(std::function<void()> fn);
    /// Runs `fn` when the sequence reaches `atSeconds`.
    SequencePtr InsertCallback(float atSeconds, std::function<void()> fn);

protected:
    void Apply(float eased, int loop) override;

private:
    struct Item {
        TweenPtr tween;               // null for a callback
        std::function<void()> callback;
        double start = 0;             // seconds from the sequence's start
        double end = 0;
    };
    bool Adopt(const TweenPtr& tween);
    void Place(const TweenPtr& tween, double at);
    /// Moves the play head from `from` to `to` (from < 0: first play, callbacks at 0 run).
    void PlayRange(double from, double to, bool fire);

    std::vector<Item> items_;
    double length_ = 0;      // end of the timeline, seconds
    double lastStart_ = 0;   // start of the last appended or inserted tween
    double at_ = 0;          // timeline position last applied
    bool rendered_ = false;
    int lastLoop_ = 0;
};

}  // namespace nl
