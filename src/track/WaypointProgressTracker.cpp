/*
 * Keeps a progress distance level with the moving object and a marker ahead of it on the circuit.
 * StartTrack finds the start by searching the whole route; after that Update only nudges the
 * distance from its last value, once per frame. RevertTrack overwrites that state with a
 * waypoint's.
 */
#include "track/WaypointProgressTracker.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace nl {

float WaypointProgressTracker::ChaseProgress(const WaypointCircuit& circuit, float distance, const Vec3& position,
                                             WaypointCircuit::RoutePoint& point) {
    // `point` belongs to the distance passed in, not to the one returned. On a straight route with
    // the vehicle at 10 and the distance at 4, the gap is 6, so the result is 7, and the next call
    // gives 8.5.
    point = circuit.GetRoutePoint(distance);
    const Vec3 delta = point.position - position;
    const float half = math::Length(delta) * 0.5f;
    return glm::dot(delta, point.direction) < 0 ? distance + half : distance - half;
}

void WaypointProgressTracker::StartTrack() {
    WaypointCircuit* c = circuit.get();
    if (!target_) {
        GameObject* marker = GameObject::Create(gameObject().name() + " Waypoint Target");
        target_ = &marker->transform();
    }
    lastPosition_ = transform().position();
    if (c) {
        // The circuit may not have been measured yet, and an empty one would give distance 0.
        if (c->Count() == 0) c->CachePositionsAndDistances();
        progressDistance = c->NearestDistance(lastPosition_);
        progressNum = c->IndexAt(progressDistance);
        progressPoint = c->GetRoutePoint(progressDistance);
        PlaceMarker(progressDistance + lookAheadForTargetOffset);
    }
    inRace = true;
}

void WaypointProgressTracker::RevertTrack(int index) {
    WaypointCircuit* c = circuit.get();
    if (!c || c->Count() == 0) return;
    index = std::clamp(index, 0, c->Count() - 1);
    progressNum = index;
    progressDistance = c->DistanceOf(index);
    progressPoint = c->GetRoutePoint(progressDistance);
    PlaceMarker(progressDistance);
    // The next Update measures speed from this point, so the vehicle is expected to be put here
    // too. `inRace` is left as it was.
    lastPosition_ = progressPoint.position;
}

void WaypointProgressTracker::PlaceMarker(float distance) {
    Transform* t = target_.get();
    WaypointCircuit* c = circuit.get();
    if (!t || !c) return;
    const WaypointCircuit::RoutePoint p = c->GetRoutePoint(distance);
    t->SetPositionAndRotation(p.position, math::LookRotation(p.direction, c->GetRouteUp(distance)));
}

void WaypointProgressTracker::Update() {
    WaypointCircuit* c = circuit.get();
    const Vec3 here = transform().position();
    const float dt = Time::deltaTime();
    const float speed = dt > 0 ? math::Distance(here, lastPosition_) / dt : 0.0f;
    // Stored before the early return, so the movement made while tracking is paused does not count
    // as one frame's speed on resuming.
    lastPosition_ = here;
    if (!c || !inRace || c->Count() == 0) return;
    progressDistance = ChaseProgress(*c, progressDistance, here, progressPoint);
    progressNum = c->IndexAt(progressDistance);
    // With the default look-ahead values and a speed of 30 m/s the marker rides 5 + 3 = 8 m ahead.
    PlaceMarker(progressDistance + lookAheadForTargetOffset + lookAheadForTargetFactor * speed);
}

void WaypointProgressTracker::OnDestroy() {
    if (target_) Destroy(&target_->gameObject());
}

}  // namespace nl
