/*
 * Fetches the collider and the model afresh on each LateUpdate and copies the collider's world
 * pose to the mesh, keeping no state of its own.
 */
#include "platform/content/ComponentRegistry.h"
#include "platform/physics/VehicleWheel.h"

#include "platform/core/GameObject.h"
#include "platform/physics/WheelCollider.h"

namespace nl {

NL_REGISTER_COMPONENT(VehicleWheel, "VehicleWheel", .Field("wheelModel", &VehicleWheel::wheelModel));

WheelCollider* VehicleWheel::wheelCollider() const { return GetComponent<WheelCollider>(); }

void VehicleWheel::LateUpdate() {
    Transform* model = wheelModel.get();
    WheelCollider* wc = wheelCollider();
    // Without a usable collider the mesh keeps its last pose.
    if (!model || !wc || !wc->isActiveAndEnabled()) return;
    Vec3 p;
    Quat q;
    wc->GetWorldPose(p, q);
    model->SetPositionAndRotation(p, q);
}

}  // namespace nl
