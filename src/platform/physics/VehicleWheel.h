#pragma once
// The vehicle's wheel part: ties a wheel collider (on the same object) to the mesh that shows the
// wheel, and moves that mesh to the collider's pose (suspension travel, steering, spin) each frame.

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Transform.h"

namespace nl {

class WheelCollider;

class VehicleWheel : public Behaviour {
public:
    /// The wheel mesh moved to the collider's pose.
    ObjRef<Transform> wheelModel;

    /// The wheel collider on this object (null when there is none).
    WheelCollider* wheelCollider() const;

    void LateUpdate() override;
};

NL_COMPONENT_ANCHOR(VehicleWheel);

}  // namespace nl
