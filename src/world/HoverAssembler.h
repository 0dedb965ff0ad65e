#pragma once
// The generated hover racer model's root component: it holds the model's look (hull paint,
// thruster glow, pace) and builds the hover racer (HoverModelBuilder) onto its own object when it
// wakes. Set the tracker's circuit before the racer's first frame.

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace nl {

class HoverAssembler : public Behaviour {
public:
    /// Hull colour, thruster and shimmer colour ("#RRGGBB").
    std::string paint = "#1EC8E6";
    std::string glow = "#7CF9FF";
    /// Thrust and weave multiplier.
    float raceSpeed = 0.5f;

    void Awake() override;
};

NL_COMPONENT_ANCHOR(HoverAssembler);

}  // namespace nl
