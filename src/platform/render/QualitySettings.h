#pragma once
// The three render-quality presets, lowest (0) to highest (2). The current level is the device's
// `DeviceInfo::QualityLevel()`; the renderer reads the preset of that level every frame.
//
// What each class of phone gets (the costs are in bench/race_look_bench): the pixels shaded are
// what a phone's GPU pays for first, so Low draws the 3D picture at half the size and shows it by
// repeating pixels (what a phone's display scaler does for free; a filtered copy costs a pass over
// every pixel), with no post pass, shorter draw distances and small particle systems; what it pays for most is
// the vertices of the scenery, so the small props (bushes, rocks, cacti, lamps, posts, flags) are
// drawn only near the road ahead. Medium draws
// at full size with the colour fringe; shiny surfaces (the cars) get their highlight per vertex, a
// broad sheen. High adds the sun's shadows, from a 1024 px map around the 60 m ahead of the camera
// (only the meshes inside that box take the shadowed shader; what stands still is drawn into the
// map a few times a second, what moves every frame), and sharp highlights worked out per pixel,
// which on a car close to the camera is the dearest shading of the frame.

#include <string>

namespace nl {

/// What one preset lets the renderer draw.
struct QualityPreset {
    std::string name;            ///< "Low", "Medium", "High"
    bool shadows = false;        ///< shadow map from the directional light
    int shadowMapSize = 0;       ///< px per side
    int particleBudget = 0;      ///< most live particles per particle system
    bool postProcessing = false; ///< chromatic-aberration pass
    float resolutionScale = 1;   ///< 3D picture size relative to the window (UI stays sharp)
    float farDetail = 1;         ///< scale of the meshes' draw distances (scenery, road markings)
    bool nearestUpscale = false; ///< a scaled picture is shown with repeated, not filtered, pixels
    float shadowDistance = 0;    ///< m: half the side of the shadowed box ahead of the camera
    bool pixelHighlights = false;///< shiny materials' highlights worked out per pixel (else per vertex)
    float smallDetail = 1;       ///< scale of small scenery's draw distance (bushes, posts, flags)
};

class QualitySettings {
public:
    /// Number of presets (3).
    static int Count();
    /// The preset of a level (clamped to 0..Count()-1).
    static const QualityPreset& Preset(int level);
    /// The preset in force (from DeviceInfo::QualityLevel()).
    static const QualityPreset& Current();
    /// Current level, 0..2.
    static int GetQualityLevel();
    /// Sets the level (clamped) on the device facts.
    static void SetQualityLevel(int level);
};

}  // namespace nl
