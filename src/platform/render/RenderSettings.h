#pragma once
// Scene-wide render settings: fog (exponential squared) and ambient light.

#include "platform/core/Color.h"

namespace nl {

class RenderSettings {
public:
    /// Fog on or off.
    static bool fog();
    static void SetFog(bool on);
    /// Fog colour.
    static Color fogColor();
    static void SetFogColor(const Color& c);
    /// Fog density per metre: visibility = exp(-(density·distance)²).
    static float fogDensity();
    static void SetFogDensity(float density);
    /// Ambient light added to every lit surface.
    static Color ambientLight();
    static void SetAmbientLight(const Color& c);
    /// Back to the defaults (fog off, grey-blue fog colour, density 0.01, soft ambient).
    static void Reset();
};

}  // namespace nl
