#include "platform/spline/SplineProjector.h"

#include <algorithm>

namespace nl {

void SplineProjector::CalculateProjection() {
    SplineComputer* s = spline_.get();
    Transform* target = projectTarget.get();
    if (!s || !target) return;
    SplineSample sample;
    Project(target->position(), sample);
    if (offsetAhead != 0) {
        double at = s->Travel(sample.percent, offsetAhead);
        at = std::clamp(at, clipFrom, clipTo);
        s->Evaluate(at, placed_);
    } else {
        placed_ = sample;
    }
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
