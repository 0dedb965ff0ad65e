#pragma once
// The solid pieces of a level's covered sections (tunnels and galleries), as oriented boxes built
// from the track survey: the one account of where a tunnel's walls, vault and portals and a
// gallery's wall, parapet, pillars, roof and beams stand. The road dressing draws from it, the race
// camera keeps out of all of it (RacerCameraBlockers), and the pieces a car can reach from the
// road (walls, parapets, portal piers, pillars, and the verge between the road's edge and a wall)
// are static colliders in the physics world, built the same way with or without a window.

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "world/TrackSurvey.h"

namespace nl {

class Transform;
class GameObject;
class RacerCameraBlockers;

class CoverPieces {
public:
    /// A covered stretch of road: from and to (m along the track) and its kind, "tunnel" (walls
    /// and a vault, lamps along it, a portal at each end) or "gallery" (a roof on a wall at the
    /// left and pillars on a parapet at the right).
    struct Cover {
        float from = 0, to = 0;
        std::string kind;
    };
    enum class Kind { Wall, Vault, Verge, Header, Pier, Pillar, Parapet, Roof, Beam };
    /// An oriented box: centre, unit axes (right, up, forward; the road's at `distance`) and
    /// half sizes along them, m.
    struct Piece {
        Kind kind = Kind::Wall;
        float distance = 0;  ///< where along the track it stands, m
        Vec3 centre{0};
        Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
        Vec3 half{0};
        /// True for the pieces a car on or beside the road can run into or onto.
        bool Reachable() const { return kind == Kind::Wall || kind == Kind::Verge || kind == Kind::Pier || kind == Kind::Pillar || kind == Kind::Parapet; }
    };

    /// Clear height over the road's centre in a tunnel and under a gallery's beams, m.
    static constexpr float kTunnelApex = 6.0f, kGalleryBeam = 5.0f;
    /// A tunnel's walls stand kTunnelGap past the road's edge, kTunnelWall high; its concrete is
    /// kTunnelShell thick.
    static constexpr float kTunnelGap = 0.8f, kTunnelWall = 3.4f, kTunnelShell = 0.9f;
    static constexpr int kVaultFacets = 6;
    /// The gallery: its roof's underside, the roof's and the wall's thickness, the parapet's
    /// height, m; a pillar and a beam at every third survey sample.
    static constexpr float kRoofLow = kGalleryBeam + 0.6f, kRoof = 0.8f, kGalleryWall = 1.0f, kParapet = 1.4f;
    /// The verge's top, under the road's surface so a wheel leaving the road meets no lip, m.
    static constexpr float kVergeTop = -0.03f;

    /// The physics layers of the cover colliders, neither of them the road's (what the cars and
    /// the camera measure the road by): the verges a wheel off the road's edge rolls on, and the
    /// walls, parapets, piers and pillars, which only the cars' bodies meet (a wheel's ray would
    /// start inside a wall the car's side is pressed against and lift it).
    static constexpr int kGroundLayer = 7, kWallLayer = 8;

    static bool IsKind(const std::string& kind) { return kind == "tunnel" || kind == "gallery"; }
    /// A tunnel's cross-section, from the foot of the left wall up, over the vault and down the
    /// right wall (x across, y up from the road): walls `wall` high at +-`halfSpan`, the top `apex`.
    static std::vector<Vec2> TunnelProfile(float halfSpan, float wall, float apex);
    /// A gallery's open edge (the parapet's and the pillars' inner face) past the road's edge, m.
    static float GalleryRight(float halfWidth) { return halfWidth + 1.0f; }
    /// The portals' outer height over the road, and where their headers start, m.
    static constexpr float kPortalTop = kTunnelApex + kTunnelShell + 2.2f, kHeaderLow = kTunnelApex + kTunnelShell - 0.2f;

    /// The stations a cover's pieces are built between: the road at its start, every survey
    /// sample inside it, the road at its end.
    static std::vector<TrackSurvey::Sample> Stations(const TrackSurvey& track, const Cover& cover);
    /// Every solid piece of `covers` along `track`, in a fixed order.
    static std::vector<Piece> Build(const TrackSurvey& track, const std::vector<Cover>& covers);
    /// The pieces as the camera's blockers.
    static void AddTo(RacerCameraBlockers& blockers, const std::vector<Piece>& pieces);
    /// The reachable pieces as static box colliders (low friction, no bounce) under one object
    /// ("CoverColliders"), in the order of `pieces`: verges on kGroundLayer, the rest on kWallLayer.
    static GameObject* MakeColliders(const std::vector<Piece>& pieces, Transform* parent);
};

}  // namespace nl
