#pragma once
// Pushes a rigid body along a spline at a constant speed with a sideways offset that the player
// drags with the pointer. Each physics step: while the primary button is held, the horizontal
// pointer movement shifts the offset; the body's position is projected on the spline; the body
// gets the velocity along the spline and is placed on it (offset sideways, one step ahead),
// looking along the spline with its up vector.

#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Transform.h"
#include "platform/spline/SplineComputer.h"

namespace nl {

class SplineMovementWithVelocity : public Behaviour {
public:
    /// The spline followed.
    ObjRef<SplineComputer> moveSpline;
    /// The object moved; carries a Rigidbody.
    ObjRef<Transform> movingObject;
    /// Speed along the spline, m/s.
    float moveSpeed = 5;
    /// Largest sideways offset either way, m.
    float maxOffset = 2;
    /// Offset change per unit of pointer movement per second.
    float offsetSpeed = 5;
    /// Current sideways offset, m (positive: right of the spline).
    float currentOffset = 0;
    /// Kept for content; this component's step does not read it.
    float MaxAllowedVerticalVelocity = -0.1f;

    /// Pointer movement units per pixel (the usual mouse-axis sensitivity).
    static constexpr float kPointerAxisPerPixel = 0.1f;

    void FixedUpdate() override;

private:
    SplineComputer::Hint hint_;
    bool dragging_ = false;
    float lastPointerX_ = 0;
    bool warnedNoBody_ = false;
};

}  // namespace nl
