#pragma once
// An obstacle zone of the track: its children are pushable props (tagged "Obstacle"); a prop
// knocked out of the zone is destroyed.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjRef.h"

namespace nl {

class ObstacleTrigger : public Behaviour {
public:
    /// The props still inside the zone's record.
    std::vector<ObjRef<GameObject>> obs;

    /// Records every child as an obstacle.
    void Awake() override;
    /// A prop tagged "Obstacle" of this zone that leaves the volume is forgotten and destroyed.
    void OnTriggerExit(Collider& other) override;
};

}  // namespace nl
