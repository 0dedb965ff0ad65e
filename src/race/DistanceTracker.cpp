/*
 * Moves progressDistance along the circuit each frame, then reads tWay at the new distance;
 * without a circuit the fields keep their last values.
 */
#include "race/DistanceTracker.h"

#include "platform/core/Transform.h"
#include "track/WaypointProgressTracker.h"

namespace nl {

void DistanceTracker::Update() {
    WaypointCircuit* c = circuit.get();
    if (!c) return;
    const Vec3 here = transform().position();
    progressDistance = WaypointProgressTracker::ChaseProgress(*c, progressDistance, here, progressPoint);
    progressDelta = progressPoint.position - here;
    tWay = c->GetRoutePosition(progressDistance);
}

}  // namespace nl
