#pragma once
// Keeps a car model's four wheel meshes on its four wheel colliders: every physics step each mesh
// whose collider is enabled takes the collider's world position and rotation.

#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Transform.h"

namespace nl {

class WheelCollider;

class WheelsController : public Behaviour {
public:
    /// Wheel meshes: front left, front right, back left, back right.
    ObjRef<Transform> fl_WheelTr, fr_WheelTr, bl_WheelTr, br_WheelTr;
    /// The matching wheel colliders.
    ObjRef<WheelCollider> fl_WheelCollider, fr_WheelCollider, bl_WheelCollider, br_WheelCollider;

    /// Steering angle of both front colliders, degrees.
    void SetSeetAngle(float angle);
    /// Motor torque 0 and brake torque 10000 N·m on all four colliders.
    void StopWheel();

    void FixedUpdate() override;
};

}  // namespace nl
