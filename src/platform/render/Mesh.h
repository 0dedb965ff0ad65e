#pragma once
// Triangle meshes: procedural primitives and meshes built at run time (e.g. a road strip).
// Vertices carry position, normal, texture coordinate and colour. Front faces wind clockwise as
// seen from outside (left-handed convention); the generators orient every triangle to its normals.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace nl {

/// One mesh vertex.
struct MeshVertex {
    Vec3 position{0.0f};           ///< object space, m
    Vec3 normal{0.0f, 1.0f, 0.0f}; ///< object space, unit length
    Vec2 uv{0.0f};                 ///< texture coordinate
    Color color = Color::White();  ///< vertex colour, multiplied with the material colour
};

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    /// A box centred on the origin with the given size (m), one flat-shaded face per side.
    static std::shared_ptr<Mesh> Box(const Vec3& size = Vec3(1.0f));
    /// A cylinder along Y centred on the origin: radius and height in m, `segments` around.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    /// A UV sphere centred on the origin (radius in m).
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    /// A plane in XZ facing +Y, centred on the origin (width along X, depth along Z, m),
    /// subdivided `cells` times per side so fog and lighting vary smoothly over large planes.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int cells = 1);

    /// A flat strip of `width` m along a polyline (a road along a sampled spline), facing `up`;
    /// v runs along the strip in metres / `uvMetres`, u across it 0..1.
    static std::shared_ptr<Mesh> Ribbon(const std::vector<Vec3>& centreLine, float width, const Vec3& up = Vec3(0, 1, 0),
                                        float uvMetres = 10.0f);

    /// Replaces the geometry (run-time meshes); the GPU copy is refreshed on the next draw.
    void SetData(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);
    /// Reorders each triangle so it winds clockwise around the mean of its vertex normals.
    void OrientTrianglesToNormals();
    /// Recomputes smooth normals from the triangles.
    void RecalculateNormals();

    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    int triangleCount() const { return int(indices_.size() / 3); }
    /// Object-space bounds (m).
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }
    /// Name for logs and content ("Box", "Road", ...).
    std::string name;

    /// Incremented on every SetData (the renderer re-uploads when it changes).
    uint64_t revision() const { return revision_; }

    /// GPU handles owned by the renderer (0 while not uploaded).
    struct Gpu {
        unsigned vao = 0, vbo = 0, ebo = 0;
        uint64_t revision = 0;
        unsigned generation = 0;  ///< GL context the handles belong to
    };
    Gpu& gpu() const { return gpu_; }

private:
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    Vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
    uint64_t revision_ = 0;
    mutable Gpu gpu_;
};

}  // namespace nl
