#pragma once
// What makes the road read as a race track, built from the track survey and the level's theme:
// painted edge lines and a centre dash, red-and-white kerbs on curves, a deck edge and underside,
// guard rails and supports where the road is raised, the loop's frame, chevrons on jump ramps;
// and the looks of the start gate, the chequered finish arch, save-point arches, grip-zone bands
// and the obstacles (deadly ones of one family per theme, light pushable ones); covered sections
// (tunnels, and galleries with a wall on one side and pillars on the other). Visual only: no
// colliders. The covered sections' solid pieces, their colliders and the camera's account of them
// come from CoverPieces, which the level builds with or without a window.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"
#include "world/CoverPieces.h"
#include "world/LevelTheme.h"
#include "world/TrackSurvey.h"

namespace nl {

class RoadDressing {
public:
    using Cover = CoverPieces::Cover;
    /// The cover kinds a recipe may name.
    static bool IsCoverKind(const std::string& kind) { return CoverPieces::IsKind(kind); }
    /// Clear height over the road's centre in a tunnel and under a gallery's beams, m.
    static constexpr float kTunnelApex = CoverPieces::kTunnelApex, kGalleryBeam = CoverPieces::kGalleryBeam;

    /// Paint, kerbs, deck, rails, supports, loop frames, ramp chevrons and covered sections under
    /// `parent`. `ramps` are the jump ramps' distance ranges along the track (m); `pieces` are
    /// the covers' solid pieces (CoverPieces::Build), drawn with the rest of each cover.
    static GameObject* Build(const LevelTheme& theme, const TrackSurvey& track,
                             const std::vector<std::pair<float, float>>& ramps, Transform* parent,
                             const std::vector<Cover>& covers = {}, const std::vector<CoverPieces::Piece>& pieces = {});
    /// An arch across the road at `s` (object space: the road at the origin, +z along it):
    /// kinds "start" (a gantry with start lights), "finish" (chequered), "save" (a slim frame).
    static GameObject* Arch(const std::string& kind, const LevelTheme& theme, float halfWidth, Transform* parent);
    /// A band across the road where a loop's grip takes hold (on) or lets go (off).
    static GameObject* GripBand(bool on, float halfWidth, Transform* parent);
    /// The look of a deadly obstacle (fits a 2 m box centred on the origin): its lit body, or
    /// with `glow` its warning stripes and bands, drawn unlit so they stay bright.
    static std::shared_ptr<Mesh> DeadlyMesh(const LevelTheme& theme, bool glow = false);
    /// The look of a pushable prop (fits a 1.2 m box centred on the origin).
    static std::shared_ptr<Mesh> PushableMesh(const LevelTheme& theme);
};

}  // namespace nl
