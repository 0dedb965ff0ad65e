#pragma once
// The directional light (sun): shines along its object's forward axis. The first enabled one
// lights the scene; on the high quality preset it also casts shadows.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Color.h"

namespace nl {

class Light : public Behaviour {
public:
    Color color = Color(1.0f, 0.96f, 0.9f);
    /// Brightness multiplier (1 = colour as given).
    float intensity = 1.0f;
    /// Casts shadows where the quality preset allows them.
    bool shadows = true;
    /// Darkening inside a shadow, 0 (none) to 1 (black but ambient).
    float shadowStrength = 0.6f;

    /// The light that lights the scene (first enabled), or nullptr.
    static Light* Main();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace nl
