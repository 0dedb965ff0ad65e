#pragma once
// A route through a list of waypoint transforms. The route runs through every waypoint on a
// Catmull-Rom curve (or straight from one to the next with `smoothRoute` off), measured in metres
// from the first waypoint; `GetRoutePoint(distance)` gives position and direction there. An open
// route (the default: tracks run from start to finish) carries on straight past both ends; a
// closed one wraps round.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Transform.h"

namespace nl {

class WaypointCircuit : public Behaviour {
public:
    /// A point of the route.
    struct RoutePoint {
        Vec3 position{0};
        Vec3 direction{0, 0, 1};  ///< unit, along the route
    };

    /// The waypoints in route order.
    std::vector<ObjRef<Transform>> waypoints;
    /// Curve through the waypoints (else straight lines between them).
    bool smoothRoute = true;
    /// The last waypoint leads back to the first.
    bool closed = false;

    /// Reads the waypoints' positions and ups and measures the route (Awake does it; call again
    /// after moving or adding waypoints).
    void CachePositionsAndDistances();
    /// Position and direction at `distance` m along the route.
    RoutePoint GetRoutePoint(float distance) const;
    /// Position at `distance` m along the route.
    Vec3 GetRoutePosition(float distance) const;
    /// The waypoints' up vectors blended at `distance` (the road's up for markers riding the route).
    Vec3 GetRouteUp(float distance) const;
    /// Route length, m (with the closing leg when closed).
    float Length() const { return length_; }
    /// Number of cached waypoints.
    int Count() const { return int(points_.size()); }
    /// Distance of waypoint `index` (clamped to the list) from the first, m.
    float DistanceOf(int index) const;
    /// Index of the last waypoint at or before `distance` (0 before the start, the last one past the end).
    int IndexAt(float distance) const;
    /// The route distance of the route point nearest to `position` (straight legs between waypoints).
    float NearestDistance(const Vec3& position) const;

    void Awake() override;

private:
    float Wrap(float distance) const;
    int Segment(float distance, float& t) const;
    const Vec3& Point(int index) const;
    std::vector<Vec3> points_;
    std::vector<Vec3> ups_;
    std::vector<float> distances_;  // cumulative, one per point (+ the closing leg's end when closed)
    float length_ = 0;
};

}  // namespace nl
