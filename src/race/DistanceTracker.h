#pragma once
// Measures how far its object has come along a waypoint circuit by chasing a progress point: once
// per frame the route point at `progressDistance` is compared with the object, and the distance
// moves half their gap forward when the point lies behind the object, back otherwise.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"
#include "track/WaypointCircuit.h"

namespace nl {

class DistanceTracker : public Behaviour {
public:
    /// The route measured along.
    ObjRef<WaypointCircuit> circuit;
    /// The route point at `progressDistance` (position and direction).
    WaypointCircuit::RoutePoint progressPoint;
    /// Metres along the route.
    float progressDistance = 0;
    /// Progress point − the object's position.
    Vec3 progressDelta{0};
    /// The route position at the new distance.
    Vec3 tWay{0};

    void Update() override;
};

}  // namespace nl
