#pragma once
// A trigger zone carrying a lateral offset for designers; entering it does nothing.

#include "platform/core/Component.h"

namespace nl {

class OffsetZone : public Behaviour {
public:
    /// Lateral offset, m (not acted on).
    float offset = 0;
};

}  // namespace nl
