/*
 * Samples a clip's tracks onto objects and reports the events passed. Start resolves each track's
 * path to a target once; Advance then moves an unwrapped play time, poses the targets at the
 * wrapped time and has CollectEvents compare event times with the interval just covered. Events
 * are only gathered here, so the caller delivers them after the pose is in place.
 */
#include "platform/anim/ClipCursor.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationBindings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace nl {

// Paths are looked up only here; objects added or renamed later are not picked up until the next
// Start.
void ClipCursor::Start(const AnimationClip& clip, GameObject& root) {
    clip_ = &clip;
    root_ = &root;
    playTime_ = 0;
    started_ = false;
    finished_ = false;
    targets_.clear();
    targets_.reserve(clip.tracks.size());
    for (const auto& track : clip.tracks) {
        GameObject* target = nullptr;
        if (track.path.empty() || track.path == ".") {
            target = &root;
        } else if (Transform* t = root.transform().Find(track.path)) {
            target = &t->gameObject();
        } else {
            Log::Warning("Animation clip \"" + clip.name + "\" on \"" + root.name() + "\": no object at \"" + track.path + "\"");
        }
        // Added even when null, because Apply pairs targets_ and tracks by index.
        targets_.emplace_back(target);
    }
    Apply();
}

void ClipCursor::Clear() {
    clip_ = nullptr;
    targets_.clear();
    finished_ = false;
}

float ClipCursor::normalizedTime() const {
    if (!clip_) return 0;
    // Avoids dividing by zero and lets a zero-length clip count as run through at once.
    if (clip_->length <= 0) return 1;
    return playTime_ / clip_->length;
}

void ClipCursor::Apply() {
    if (!clip_) return;
    const float t = clipTime();
    for (size_t i = 0; i < clip_->tracks.size(); ++i) {
        GameObject* target = targets_[i].get();
        if (!target) continue;
        const auto& track = clip_->tracks[i];
        AnimationBindings::Apply(track.propertyId, *target, track.Evaluate(t));
    }
}

// The interval excludes `from` and includes `to`, so an event on the boundary of two advances
// fires once. includeFrom closes the gap at time 0.
void ClipCursor::CollectEvents(float from, float to, bool includeFrom, std::vector<AnimationEvent>& fired) const {
    const float length = clip_->length;
    auto passed = [&](float at) { return (includeFrom ? at >= from : at > from) && at <= to; };
    // These modes do not repeat, so play time is compared directly. Zero length joins them because
    // the cycle division below needs a positive length.
    if (clip_->wrapMode == WrapMode::Once || clip_->wrapMode == WrapMode::ClampForever || length <= 0) {
        for (const auto& e : clip_->events)
            if (passed(std::min(e.time, length))) fired.push_back(e);
        return;
    }
    // A ping-pong cycle runs there and back.
    const float cycle = clip_->wrapMode == WrapMode::PingPong ? 2 * length : length;
    // Cycles touched by (from, to]; a long frame may pass several.
    const int first = std::max(0, static_cast<int>(std::floor(from / cycle)));
    const int last = static_cast<int>(std::floor(to / cycle));
    // Loop of length 1, from 0.8 to 2.1: cycles 0 to 2 are checked, and an event at 0.5 fires
    // once, at 1.5. At most 64 cycles are handled, which bounds a huge step over a tiny clip.
    for (int k = first; k <= last && k - first < 64; ++k) {
        const float base = float(k) * cycle;
        std::vector<std::pair<float, const AnimationEvent*>> inCycle;
        for (const auto& e : clip_->events) {
            const float at = std::min(e.time, length);
            inCycle.emplace_back(base + at, &e);
            // Passed again on the way back: with length 2, an event at 0.5 comes at 0.5 and 3.5.
            // One at the turning point is added once.
            if (clip_->wrapMode == WrapMode::PingPong && at < length) inCycle.emplace_back(base + cycle - at, &e);
        }
        // Return passes mix with forward ones, so sorting is needed; stable keeps clip order for
        // equal times.
        std::stable_sort(inCycle.begin(), inCycle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [at, e] : inCycle)
            if (passed(at)) fired.push_back(*e);
    }
}

bool ClipCursor::Advance(float dt, std::vector<AnimationEvent>& fired) {
    if (!clip_ || finished_) return false;
    const float from = playTime_;
    const bool includeFrom = !started_;
    started_ = true;
    // A negative step counts as 0; time never runs backwards.
    playTime_ += std::max(dt, 0.0f);
    const bool once = clip_->wrapMode == WrapMode::Once;
    // The ending advance still applies its pose and collects its events; later calls return early.
    if (once && playTime_ >= clip_->length) finished_ = true;
    Apply();
    CollectEvents(from, playTime_, includeFrom, fired);
    return !finished_;
}

}  // namespace nl
