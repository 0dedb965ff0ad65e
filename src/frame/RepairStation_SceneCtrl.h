#pragma once
// Controller of the repair-station garage scene.

#include "frame/BaseSceneCtrl.h"
#include "platform/content/ComponentRegistry.h"

namespace nl {

class RepairStation_SceneCtrl : public BaseSceneCtrl {
public:
    /// The last controller created (reads null once it is destroyed).
    static inline ObjRef<RepairStation_SceneCtrl> Instance;
    /// Registers the camera and sets Instance.
    void Awake() override;
};

NL_COMPONENT_ANCHOR(RepairStation_SceneCtrl);

}  // namespace nl
