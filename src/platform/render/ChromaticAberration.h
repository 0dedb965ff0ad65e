#pragma once
// The chromatic-aberration post effect: colour channels split toward the picture's edges, as
// during a nitro boost. The first enabled component anywhere sets the effect for the frame; it is
// drawn only on presets with post-processing.

#include "platform/core/Component.h"

namespace nl {

class ChromaticAberration : public Behaviour {
public:
    /// Strength 0 (none) to 1 (about 1.5% of the picture width at the corners).
    float intensity = 0.0f;

    /// The active effect, or nullptr.
    static ChromaticAberration* Active();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace nl
