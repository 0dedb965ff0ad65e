#pragma once
// The tuning record of a hover racer: its scene parts (rank label, shield, turbo flame,
// explosion, the model, the forward-looking ray origin, the waypoint marker it follows) and its
// thrust, turbo, fall and weave settings.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Transform.h"

namespace nl {

class RaceAttribute : public Behaviour {
public:
    /// Rank label, shield, turbo flame, explosion.
    ObjRef<GameObject> rankInfo, shield, nitrogen, explosion;
    /// The model, the forward-looking ray origin, the waypoint marker.
    ObjRef<Transform> body, scanner, wayPoint;
    /// Thrust smoothing per physics step (share of the gap closed).
    float acceleration = 0.0126f;
    /// Thrust goal, m/s².
    float normalThrust = 1400;
    /// Turbo duration, s.
    float turboTime = 5;
    /// Speed multiplier of thrust and weaving.
    float raceSpeed = 1;
    float deceleration = 12.6f;
    /// Pull toward the ground while airborne, m/s².
    float fallGravity = 300;
    float tiltRot = 20;
    /// Sideways push while weaving, m/s².
    float offsetForce = 150;
};

}  // namespace nl
