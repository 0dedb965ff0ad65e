/*
 * Runs the base setup first, then publishes this controller through Instance, so a later garage
 * scene replaces the earlier reference.
 */
#include "frame/RepairStation_SceneCtrl.h"

#include "platform/content/ComponentRegistry.h"

namespace nl {

NL_REGISTER_COMPONENT(RepairStation_SceneCtrl, "RepairStation_SceneCtrl",
                      .Field("baseCamera", &RepairStation_SceneCtrl::baseCamera));

void RepairStation_SceneCtrl::Awake() {
    BaseSceneCtrl::Awake();
    Instance = ObjRef<RepairStation_SceneCtrl>(this);
}

}  // namespace nl
