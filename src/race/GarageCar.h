#pragma once
// The show component of a car model on display in the garage: it rolls the stripped model from
// point to point with its wheels spinning. Added to the model's root; finds "WheelsMesh" under the
// model's child 1 (the car body) and takes its children in order as the four wheels, and hides the
// sibling holding the wheel colliders.
//
// Wheel spin: every wheel turns +360° about its local x axis per second, linear, looping for ever
// (incremental), all tagged "WheelRotation"; stopping kills every tween with that id and sets the
// wheels back to no rotation. A second move while one runs adds more spin tweens; one stop ends
// them all.

#include <array>
#include <functional>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace nl {

class GarageCar : public Behaviour {
public:
    /// Id of every wheel-spin tween.
    static constexpr const char* kWheelRotationId = "WheelRotation";

    /// The four wheel meshes (children of "WheelsMesh", in order).
    std::array<ObjRef<Transform>, 4> wheels;
    /// The "WheelsMesh" object.
    ObjRef<Transform> wheelsMesh;
    /// The running move tween.
    TweenPtr gMove_tw;

    /// Drives to `target` (world position) in 2 s with the default easing, wheels spinning until it
    /// arrives; then `cb` (when given).
    void MoveTo(const Vec3& target, std::function<void()> cb = nullptr);
    /// Into the workshop: "009_inupgrade", wheels spinning, a turn to world rotation (0, 90°, 0) in
    /// 0.5 s, then to `a3`'s position in 1 s; at the end the wheels stop and `cb` runs.
    void MoveInGrade(const Transform& a3, std::function<void()> cb);
    /// Out of the workshop: "009_inupgrade", wheels spinning, to `a1`'s position in 1 s, then a turn
    /// to world rotation (0, 0, 0) in 0.5 s; at the end the wheels stop and `cb` runs.
    void MoveOutGrade(const Transform& a1, std::function<void()> cb);
    /// Starts the spin of every wheel.
    void StartWheelRotation();
    /// Kills every "WheelRotation" tween and resets the wheels' local rotation.
    void StopWheelRotation();
    /// Sets the layer of the car and all its descendants.
    void SetLayer(int layer);

    void Awake() override;
    /// Kills the running move tween and every "WheelRotation" tween.
    void OnDisable() override;

private:
    void KillMove();
    /// Plays a drive of the workshop staging: the sound, the wheels spinning until it ends, `cb`.
    void Stage(const std::shared_ptr<Sequence>& seq, std::function<void()> cb);
};

NL_COMPONENT_ANCHOR(GarageCar);

}  // namespace nl
