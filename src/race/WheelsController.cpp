/*
 * Copies the poses of the wheel colliders onto the wheel meshes each physics step, and passes
 * steering and stopping torque on to those colliders.
 */
#include "race/WheelsController.h"

#include "platform/physics/WheelCollider.h"

namespace nl {

namespace {
constexpr float kStopBrakeTorque = 10000.0f;  // N·m

void Follow(const ObjRef<Transform>& mesh, const ObjRef<WheelCollider>& collider) {
    Transform* t = mesh.get();
    WheelCollider* wc = collider.get();
    // A mesh whose collider is missing or disabled keeps its last pose.
    if (!t || !wc || !wc->enabled()) return;
    Vec3 p;
    Quat q;
    wc->GetWorldPose(p, q);
    t->SetPositionAndRotation(p, q);
}
}  // namespace

// Only the front pair steers; a missing collider is skipped.
void WheelsController::SetSeetAngle(float angle) {
    if (auto* w = fl_WheelCollider.get()) w->steerAngle = angle;
    if (auto* w = fr_WheelCollider.get()) w->steerAngle = angle;
}

// The brake torque stays on the colliders after this call; nothing in this class takes it off
// again.
void WheelsController::StopWheel() {
    for (auto* ref : {&fl_WheelCollider, &fr_WheelCollider, &bl_WheelCollider, &br_WheelCollider})
        if (auto* w = ref->get()) {
            w->motorTorque = 0;
            w->brakeTorque = kStopBrakeTorque;
        }
}

void WheelsController::FixedUpdate() {
    Follow(fl_WheelTr, fl_WheelCollider);
    Follow(fr_WheelTr, fr_WheelCollider);
    Follow(bl_WheelTr, bl_WheelCollider);
    Follow(br_WheelTr, br_WheelCollider);
}

}  // namespace nl
