/*
 * Turns three registered settings into a whole hover racer: on waking, the component hands them to
 * HoverModelBuilder, which fills the component's own object. The fields are read only at that
 * moment.
 */
#include "world/HoverAssembler.h"

#include "platform/core/GameObject.h"
#include "world/HoverModelBuilder.h"
#include "world/TrackRecipe.h"

namespace nl {

NL_REGISTER_COMPONENT(HoverAssembler, "HoverAssembler",
                      .Field("paint", &HoverAssembler::paint)
                      .Field("glow", &HoverAssembler::glow)
                      .Field("raceSpeed", &HoverAssembler::raceSpeed));

void HoverAssembler::Awake() { HoverModelBuilder::BuildInto(gameObject(), TrackRecipe::HoverRacer{paint, glow, raceSpeed}); }

}  // namespace nl
