#pragma once
// Plays one clip on one object tree: keeps the play time, samples every track onto its target
// and collects the events passed since the last advance. Animation and Animator share it.

#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/ObjRef.h"

namespace nl {

class GameObject;

class ClipCursor {
public:
    /// Starts `clip` on the tree of `root` at time 0 and applies its first pose. The clip must
    /// outlive the cursor's use of it (or the next Start).
    void Start(const AnimationClip& clip, GameObject& root);
    /// Forgets the clip (nothing is applied any more).
    void Clear();
    /// Advances by `dt` seconds (already multiplied by the speed), applies the pose and appends
    /// the events passed, in time order, to `fired`. Returns false once a Once clip has ended.
    bool Advance(float dt, std::vector<AnimationEvent>& fired);
    /// Applies the pose of the current time again.
    void Apply();

    const AnimationClip* clip() const { return clip_; }
    /// s since the clip started (not wrapped).
    float playTime() const { return playTime_; }
    /// Clip time of the current pose, 0..length.
    float clipTime() const { return clip_ ? clip_->WrapTime(playTime_) : 0; }
    /// Play time / length (more than 1 once a clip has run past its end; 1 for a zero-length clip).
    float normalizedTime() const;
    bool finished() const { return finished_; }

private:
    void CollectEvents(float from, float to, bool includeFrom, std::vector<AnimationEvent>& fired) const;

    const AnimationClip* clip_ = nullptr;
    ObjRef<GameObject> root_;
    std::vector<ObjRef<GameObject>> targets_;  // one per track, null when the path leads nowhere
    float playTime_ = 0;
    bool started_ = false;  // the first advance also fires the events at time 0
    bool finished_ = false;
};

}  // namespace nl
