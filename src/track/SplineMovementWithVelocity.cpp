/*
 * Carries a body along a spline while a pointer drag shifts it sideways. Each step first updates
 * the offset, then projects the body's current position, and finally sets velocity and pose from
 * that sample. The drag is handled before the references are checked, so the offset changes even
 * with nothing to move.
 */
#include "track/SplineMovementWithVelocity.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

namespace nl {

void SplineMovementWithVelocity::FixedUpdate() {
    float h = Time::deltaTime();
    // 1. Pointer drag shifts the offset.
    if (Input::GetMouseButton(0)) {
        float x = Input::mousePosition().x;
        // The first step of a press only records the pointer, otherwise the offset would jump by
        // the distance from the previous drag.
        if (dragging_) {
            float axis = (x - lastPointerX_) * kPointerAxisPerPixel;
            // With offsetSpeed 5 and h = 0.02, a drag of 10 pixels is 1 unit and shifts the offset
            // by 0.1 m.
            currentOffset = math::Clamp(currentOffset + axis * offsetSpeed * h, -maxOffset, maxOffset);
        }
        dragging_ = true;
        lastPointerX_ = x;
    } else {
        dragging_ = false;
    }
    SplineComputer* spline = moveSpline.get();
    Transform* moving = movingObject.get();
    if (!spline || !moving) return;
    Rigidbody* body = moving->gameObject().GetComponent<Rigidbody>();
    if (!body) {
        // Logged once per component, not on every physics step.
        if (!warnedNoBody_) Log::Warning("SplineMovementWithVelocity: " + moving->gameObject().name() + " has no Rigidbody");
        warnedNoBody_ = true;
        return;
    }
    // 2. Where the body is on the spline.
    SplineSample s;
    spline->Project(s, moving->position(), hint_);
    Vec3 f = math::SafeNormalize(s.direction);
    // 3. Velocity along the spline; placed on it, offset sideways, one step ahead.
    body->SetVelocity(f * moveSpeed);
    // The lead is one step of travel: 5 m/s with h = 0.02 places the body 0.1 m further on.
    body->MovePosition(s.position + s.right * currentOffset + f * moveSpeed * h);
    body->MoveRotation(s.rotation());
}

}  // namespace nl
