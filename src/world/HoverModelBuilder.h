#pragma once
// Builds a hover racer: a low-poly hull on a floating rigid body (no wheels), glowing thrusters
// with exhaust, a shimmer of light under the hull, the rank label above it, the forward-looking
// scanner, shield, turbo flame and explosion, with RaceAttribute, the circuit tracker and the
// racer (AICarRace) on its root. The root's origin lies just above the keel, inside the hull, so
// the lift's ray never starts under the road; the lift holds it `hover` metres over the road.

#include <string>

#include "platform/core/GameObject.h"
#include "world/TrackRecipe.h"

namespace nl {

class HoverModelBuilder {
public:
    /// The racer "name" under `parent`, following no circuit yet (set its tracker's circuit).
    static GameObject* Build(const TrackRecipe::HoverRacer& look, const std::string& name, Transform* parent = nullptr);
    /// Builds the racer onto `root` (which must be inactive until it is done).
    static void BuildInto(GameObject& root, const TrackRecipe::HoverRacer& look);
};

}  // namespace nl
