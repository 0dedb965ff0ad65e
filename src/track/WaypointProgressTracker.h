#pragma once
// Follows a vehicle along a waypoint circuit: its progress point chases the vehicle along the
// route every frame, and a marker object rides the route a little ahead of it (farther at speed),
// turned along the route with the road's up. The vehicle steers and pushes toward the marker.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Transform.h"
#include "track/WaypointCircuit.h"

namespace nl {

class WaypointProgressTracker : public Behaviour {
public:
    /// The route followed.
    ObjRef<WaypointCircuit> circuit;
    /// How far ahead the marker rides: offset m + factor × speed (m/s).
    float lookAheadForTargetOffset = 5;
    float lookAheadForTargetFactor = 0.1f;

    /// Metres travelled along the route.
    float progressDistance = 0;
    /// Index of the last waypoint passed.
    int progressNum = 0;
    /// While false the tracker does not advance (crashes, falls, the finish).
    bool inRace = false;
    /// The route point at `progressDistance`.
    WaypointCircuit::RoutePoint progressPoint;

    /// Starts tracking from where the vehicle stands now: progress at the nearest route point,
    /// the marker made (once) and placed ahead, advancing on.
    void StartTrack();
    /// The marker ahead of the vehicle (null before StartTrack).
    Transform* GetPoint() const { return target_.get(); }
    /// Puts the tracker back at waypoint `index` (clamped to the circuit) with the marker on it.
    void RevertTrack(int index);

    /// One chase of the progress point: the route point at `distance` against the vehicle at
    /// `position`; the distance grows by half their gap when the point lies behind the vehicle,
    /// otherwise it shrinks by half of it. Writes the route point used to `point`.
    static float ChaseProgress(const WaypointCircuit& circuit, float distance, const Vec3& position,
                               WaypointCircuit::RoutePoint& point);

    void Update() override;
    void OnDestroy() override;

private:
    void PlaceMarker(float distance);
    ObjRef<Transform> target_;
    Vec3 lastPosition_{0};
};

}  // namespace nl
