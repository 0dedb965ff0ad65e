#pragma once
// Follows a target's projection on a spline. Every frame (in the chosen callback) the target's
// world position is projected on the spline; the fraction found is the target's progress. The
// projector's own object is then placed on the spline `offsetAhead` metres further along (looking
// along the track with its up vector), so children of the projector ride ahead of the target.

#include "platform/core/ObjRef.h"
#include "platform/core/Transform.h"
#include "platform/spline/SplineTracer.h"

namespace nl {

class SplineProjector : public SplineTracer {
public:
    enum class UpdateMethod { Update, LateUpdate, FixedUpdate };

    /// The object whose position is projected (null: nothing happens).
    ObjRef<Transform> projectTarget;
    /// Distance along the spline from the target's projection to where this object is placed,
    /// metres (negative: behind).
    float offsetAhead = 0;
    /// Whether this object is moved / turned to the placed sample.
    bool applyPosition = true;
    bool applyRotation = true;
    /// In which callback the projection runs.
    UpdateMethod updateMethod = UpdateMethod::Update;

    /// Projects the target now and places this object (also done every frame).
    void CalculateProjection();
    /// The sample where this object was placed (the target's projection moved by offsetAhead).
    const SplineSample& placedSample() const { return placed_; }

    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    SplineSample placed_;
};

}  // namespace nl
