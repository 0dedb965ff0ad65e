#pragma once
// Scene-wide render settings: fog (exponential squared, or exponential), ambient light (one colour,
// or a hemisphere from a sky colour above to a ground colour below) and the sky's sun and stars.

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
    /// Hemisphere ambient: surfaces facing down get this colour, facing up `ambientLight`
    /// (unset: the ambient light everywhere).
    static Color ambientGround();
    static void SetAmbientGround(const Color& c);
    /// Exponential fog (visibility = exp(-density·distance)) instead of exponential squared.
    static bool fogExponential();
    static void SetFogExponential(bool on);

    /// What a Skybox camera draws besides its gradient: a sun (or moon) disc with a glow in the
    /// direction the main light comes from, and stars.
    struct Sky {
        Color sunColor = Color::Clear();  ///< disc colour (clear: no disc)
        float sunSize = 2.5f;             ///< disc diameter, degrees
        float sunGlow = 0.35f;            ///< halo strength
        float stars = 0;                  ///< 0 none .. 1 a clear night
        Color belowHorizon = Color::Clear();  ///< colour below the horizon (clear: the horizon colour)
        /// The world's ground reaches the horizon all round: the sky is drawn only down to a little
        /// under the horizon, as nothing of it shows lower.
        bool groundToHorizon = false;
    };
    static const Sky& sky();
    static void SetSky(const Sky& s);

    /// Back to the defaults (fog off, grey-blue fog colour, density 0.01, soft ambient).
    static void Reset();
};

}  // namespace nl
