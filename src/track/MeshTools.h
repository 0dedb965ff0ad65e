#pragma once
// Flat meshes in the horizontal plane for check markers: a disc, a ring sector and rectangles.
// Every mesh is new, with normals and bounds computed from its triangles.

#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace nl {

class Transform;

class MeshTools {
public:
    /// A disc of radius `radio` m: pointAmount + 1 rim vertices about the vertical axis, fanned
    /// from the first rim vertex.
    static std::shared_ptr<Mesh> MeshRound(float radio, int pointAmount);
    /// A ring sector of `angle` degrees between radii `minRadio` and `maxRadio` m: 61 vertex pairs.
    static std::shared_ptr<Mesh> MeshFan(float angle, float maxRadio, float minRadio);
    /// A `width` × `height` m rectangle (x × z) at the height of `pos`.
    static std::shared_ptr<Mesh> MeshRect(const Vec3& pos, float width, float height);
    /// A rectangle from `target` along its forward vector (`height` m), centred across its right
    /// vector (`width` m), in world space.
    static std::shared_ptr<Mesh> MeshRect(const Transform& target, float width, float height);
};

}  // namespace nl
