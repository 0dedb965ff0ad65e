#pragma once
// A small frame-rate meter: every 60th frame the smoothed frame time moves a tenth of the way to
// the current unscaled frame time.

#include <string>

#include "platform/core/Component.h"

namespace nl {

class Analysis : public Behaviour {
public:
    /// Frames per second from the smoothed frame time (0 before the first sample).
    float FPS() const { return smoothedDeltaTime > 0 ? 1.0f / smoothedDeltaTime : 0.0f; }
    /// s, the smoothed frame time.
    float smoothedDeltaTime = 0;
    /// Whether the meter is drawn.
    bool showframe = true;
    /// pt, size of the drawn text.
    int fontSize = 36;
    /// Shown beside the rate.
    std::string version;

    void Update() override;
};

}  // namespace nl
