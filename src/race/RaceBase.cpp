/*
 * Keeps a wheel-less racer floating over the road and reports its speed and progress. Awake
 * gathers the components the other methods work on, and those methods check for a missing one
 * before using it. PIDHover casts a ray below the body: road within reach gives lift, pull and a
 * turn toward the road, while no road hands the step to GravitySim. Both push the body with
 * accelerations, so they belong in the physics step.
 */
#include "race/RaceBase.h"

#include <algorithm>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "race/DistanceCounter.h"
#include "race/Game_SceneCtrl.h"
#include "race/Level.h"
#include "race/RaceAttribute.h"
#include "race/RaceTuning.h"

namespace nl {

namespace {

// A vector on the plane of `normal`; unchanged when the normal is (practically) zero.
Vec3 OnPlane(const Vec3& v, const Vec3& normal) {
    // Dividing by the squared length lets the normal have any length: v (1, 1, 0) with normal (0,
    // 2, 0) gives sq 4 and dot 2, so (0, 1, 0) is taken off and (1, 0, 0) remains.
    const float sq = glm::dot(normal, normal);
    if (sq < std::numeric_limits<float>::denorm_min()) return v;
    return v - normal * (glm::dot(v, normal) / sq);
}

}  // namespace

void RaceBase::Awake() {
    raceAttribute = GetComponent<RaceAttribute>();
    rb = GetComponent<Rigidbody>();
    wTracker = GetComponent<WaypointProgressTracker>();
    disCounter = GetComponent<DistanceCounter>();
    // The label floats over the racer on a child of its own.
    if (!disCounter) disCounter = GetComponentInChildren<DistanceCounter>(true);
}

Transform* RaceBase::GetBody() const {
    RaceAttribute* ra = raceAttribute.get();
    return ra && ra->body ? ra->body.get() : &transform();
}

Transform* RaceBase::WayPoint() const {
    RaceAttribute* ra = raceAttribute.get();
    if (ra && ra->wayPoint) return ra->wayPoint.get();
    return wTracker ? wTracker->GetPoint() : nullptr;
}

float RaceBase::GetWaypointProgressDistance() const { return wTracker ? wTracker->progressDistance : 0.0f; }

float RaceBase::GetMS() const { return rb ? math::Length(rb->velocity()) : 0.0f; }

float RaceBase::GetKMH() {
    kmh = GetMS() * 3.6f;
    return kmh;
}

float RaceBase::GetMPH() {
    mph = GetMS() * 2.2369363f;
    return mph;
}

// Without a level or a track length the result is 0, which also avoids dividing by zero. The
// fraction is not clamped.
float RaceBase::GetProgress() {
    Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    Level* level = ctrl ? ctrl->currentLevel.get() : nullptr;
    const float length = level ? level->SplineLength : 0.0f;
    runProgress = length > 0 ? GetWaypointProgressDistance() / length : 0.0f;
    return runProgress;
}

void RaceBase::RaceInGo() { inRace = true; }

void RaceBase::StopBody() {
    if (!rb) return;
    rb->SetVelocity(Vec3(0));
    rb->SetAngularVelocity(Vec3(0));
}

void RaceBase::PIDHover() {
    if (!rb) return;
    Transform& t = transform();
    RaycastHit ground;
    if (!Physics::Raycast(t.position(), -t.up(), ground, hoverMax, roadLayer)) {
        GravitySim();
        return;
    }
    // Stored only when road is found, so during a fall it still holds the last ground contact.
    hit = ground;
    Transform* marker = WayPoint();
    const Vec3 ahead = marker ? marker->forward() : t.forward();
    RaceAttribute* ra = raceAttribute.get();
    Transform* scanner = ra && ra->scanner ? ra->scanner.get() : nullptr;
    RaycastHit scan;
    // Road met ahead, such as a rising ramp, sets the lean before the body reaches it; otherwise
    // the ground below does.
    if (scanner && Physics::Raycast(scanner->position(), scanner->forward(), scan, scanLength, roadLayer)) {
        projection = OnPlane(ahead, scan.normal);
        rotateToRoad = math::LookRotation(projection, scan.normal);
    } else {
        projection = OnPlane(math::SafeNormalize(ahead), hit.normal);
        rotateToRoad = math::LookRotation(projection, hit.normal);
    }
    rb->MoveRotation(math::Slerp(t.rotation(), rotateToRoad, bendFactor));

    const RaceConfig& config = RaceTuning::Total().raceConfig;
    forcePercent = HoverPID.Seek(hover, hit.distance);
    force = hit.normal * config.hoverForce * forcePercent;
    // The pull grows with height: at 1.4 m it is seven times what it is at 0.2 m, which draws a
    // high racer back down.
    gravity = -hit.normal * config.hoverGravity * hit.distance;
    rb->AddForce(force, ForceMode::Acceleration);
    rb->AddForce(gravity, ForceMode::Acceleration);
}

void RaceBase::GravitySim() {
    if (!rb) return;
    Transform& t = transform();
    RaceAttribute* ra = raceAttribute.get();
    const float fall = ra ? ra->fallGravity : 300.0f;
    // This is the sine of the nose's pitch, with nose-down cut to 0. Without a RaceAttribute a
    // level racer falls at 300, and one pitched up 30° at 300 + 300 * 0.5 = 450.
    fakeGrav = std::max(0.0f, glm::dot(t.forward(), math::kUp));
    rb->AddForce(-math::kUp * (fall + fall * fakeGrav), ForceMode::Acceleration);
    const Vec3 v = rb->velocity();
    // A body almost at rest has no direction of motion to turn toward, so it keeps its rotation.
    if (inRace && glm::dot(v, v) > 1e-6f) rb->MoveRotation(math::Slerp(t.rotation(), math::LookRotation(v), 0.2f));
}

}  // namespace nl
