#pragma once
// What the race camera must keep out of and see past besides the road: the solid pieces of the
// level's covered sections (tunnel walls and vaults, gallery roofs, walls and pillars beside the
// road), each an oriented box. This set is the camera's own, read by nothing else; the pieces a
// car can reach are also colliders in the physics world, built by the world builders from the
// same account (CoverPieces) with or without a window. The camera asks the set where a sphere
// moving from the car toward the camera first touches one of them.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace nl {

class RacerCameraBlockers : public Behaviour {
public:
    /// An oriented box: centre, unit axes (right, up, forward) and half sizes along them, m.
    struct Block {
        Vec3 centre{0};
        Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        Vec3 half{0};
        float reach = 0;  ///< radius of the sphere round the box, m
    };

    /// Adds a solid box centred at `centre` with axes `right`, `up`, `forward` (made unit and
    /// square to `forward`) and half sizes `half` (m).
    void Add(const Vec3& centre, const Vec3& right, const Vec3& up, const Vec3& forward, const Vec3& half);
    /// How far a sphere of `radius` (m) moves from `from` toward `to` before it touches a block:
    /// the distance from `from` (0 when it touches one there already), or the whole length when
    /// the way is clear.
    float Cast(const Vec3& from, const Vec3& to, float radius) const;
    /// True when a sphere of `radius` (m) at `at` touches a block.
    bool Touches(const Vec3& at, float radius) const;
    const std::vector<Block>& blocks() const { return blocks_; }

private:
    std::vector<Block> blocks_;
};

}  // namespace nl
