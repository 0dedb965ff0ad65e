#pragma once
// The repair station's workshop, built when the scene wakes: a tiled floor with the display spot's
// glowing ring, the back wall with the entrance gate, the bay wall with the workshop door's frame
// (hazard stripes) and the lit bay behind it with its lift, a ceiling of light strips, tool walls,
// benches, tyre stacks, drums and a neon sign. Everything that moves or acts (door, points,
// characters, camera, effect, canvas) is authored in the scene file.
//
// Layout (m): floor y = 0; the hall spans x -8 .. 6, z -8 .. 6; the display spot sits at the
// origin; the bay wall stands at x = 6 with a 6 m × 3.7 m opening centred on z = 0; the bay runs
// to x = 13; the entrance gate is in the back wall (z = -8) around x = 0.

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace nl {

class RepairStationLook : public Behaviour {
public:
    void Awake() override;
};

NL_COMPONENT_ANCHOR(RepairStationLook);

}  // namespace nl
