/*
 * Places the object on the spline from its target's projection; the three callbacks share one
 * routine, and updateMethod lets just one of them run it.
 */
#include "platform/spline/SplineProjector.h"

#include <algorithm>

namespace nl {

void SplineProjector::CalculateProjection() {
    SplineComputer* s = spline_.get();
    Transform* target = projectTarget.get();
    if (!s || !target) return;
    if (offsetAhead != 0) {
        // Only the fraction is needed here: the sample of the target's own place is made if
        // someone asks for result().
        ProjectFraction(target->position());
        double at = s->Travel(GetPercent(), offsetAhead);
        // Travel can wrap on a closed spline, so the clamp comes after it: with clips 0.2 and 0.8,
        // a wrapped 0.05 becomes 0.2.
        at = std::clamp(at, clipFrom, clipTo);
        s->Evaluate(at, placed_);
    } else {
        Project(target->position(), placed_);
    }
    // With both flags off the object stays put, yet placedSample() is already up to date.
    if (applyPosition && applyRotation)
        transform().SetPositionAndRotation(placed_.position, placed_.rotation());
    else if (applyPosition)
        transform().SetPosition(placed_.position);
    else if (applyRotation)
        transform().SetRotation(placed_.rotation());
}

void SplineProjector::Update() {
    if (updateMethod == UpdateMethod::Update) CalculateProjection();
}

void SplineProjector::LateUpdate() {
    if (updateMethod == UpdateMethod::LateUpdate) CalculateProjection();
}

void SplineProjector::FixedUpdate() {
    if (updateMethod == UpdateMethod::FixedUpdate) CalculateProjection();
}

}  // namespace nl
