#pragma once
// The generated car model's root component: it holds the model's recipe and builds the car
// (CarRace, S_Path, CarMover with its vehicle and effects) onto its own object when it wakes;
// with `preview` only the look is built (the nitro offer's "UI_Car").

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace nl {

class CarAssembler : public Behaviour {
public:
    /// The car recipe, JSON ({"cars": [one car]}).
    std::string recipe;
    /// Build only the look, without physics.
    bool preview = false;

    void Awake() override;
};

NL_COMPONENT_ANCHOR(CarAssembler);

}  // namespace nl
