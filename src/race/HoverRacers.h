#pragma once
// The hover racers of a level. The race controller neither starts nor ranks them, so this does:
// they set off when the race starts, and their rank labels are ranked every frame after the cars'
// places (the cars keep places 1..N, the hover racers take N+1.. by their progress, a finished
// racer keeping its place), so each parks in a slot of its own under "EndPos". A racer more than
// 150 m behind the player's car fires its turbo. The level builder places them
// (world/HoverRacersBuilder).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"
#include "track/WaypointCircuit.h"

namespace nl {

class AICarRace;

class HoverRacers : public Behaviour {
public:
    /// The racers, in grid order.
    std::vector<ObjRef<AICarRace>> racers;
    /// The route they follow.
    ObjRef<WaypointCircuit> circuit;
    /// Set off with the race.
    bool started = false;
    /// Metres behind the player's car beyond which a racer fires its turbo.
    float turboGap = 150;

    /// Ranks the labels: finished racers keep theirs, the others follow by progress after the
    /// `cars` car places and the finished racers.
    void Rank(int cars);

    void Update() override;

private:
    std::vector<AICarRace*> order_;
};

}  // namespace nl
