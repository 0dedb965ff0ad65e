/*
 * Holds triangle data on the CPU and builds the basic shapes. Each shape fills local vertex and
 * index lists without regard to winding and passes them to SetData, which drops unusable triangles
 * and measures the bounds. OrientTrianglesToNormals then turns each triangle to match its vertex
 * normals, so it has to come after SetData and needs normals already set. Each method that changes
 * the data raises the revision, by which a copy made earlier can be recognised as outdated.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GpuGarbage.h"

namespace nl {

Mesh::~Mesh() {
    // Handles from an earlier context are skipped, since their numbers may now belong to other
    // objects. If the context has gone with no successor, the generation still matches, but the
    // queue ignores the handles.
    if (gpu_.generation == GpuGarbage::generation()) {
        GpuGarbage::QueueVertexArray(gpu_.vao);
        GpuGarbage::QueueBuffer(gpu_.vbo);
        GpuGarbage::QueueBuffer(gpu_.ebo);
    }
}

void Mesh::SetData(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // Cuts an incomplete last triangle: 8 indices become 6. The loop below reads in threes and
    // depends on this.
    indices_.resize(indices_.size() - indices_.size() % 3);
    // Indices past the vertex list would read outside the GPU buffer: drop those triangles.
    const auto n = uint32_t(vertices_.size());
    std::vector<uint32_t> kept;
    kept.reserve(indices_.size());
    for (size_t i = 0; i < indices_.size(); i += 3) {
        if (indices_[i] < n && indices_[i + 1] < n && indices_[i + 2] < n)
            kept.insert(kept.end(), indices_.begin() + long(i), indices_.begin() + long(i) + 3);
    }
    indices_ = std::move(kept);
    if (vertices_.empty()) {
        // An empty mesh gets a zero-size box at the origin, so the bounds never keep values from
        // earlier data.
        boundsMin_ = boundsMax_ = Vec3(0.0f);
    } else {
        boundsMin_ = boundsMax_ = vertices_[0].position;
        for (const auto& v : vertices_) {
            boundsMin_ = glm::min(boundsMin_, v.position);
            boundsMax_ = glm::max(boundsMax_, v.position);
        }
    }
    ++revision_;
}

// Flips a triangle by swapping its last two indices when its face direction opposes its normals.
// Indices are used unchecked, relying on the filter in SetData.
void Mesh::OrientTrianglesToNormals() {
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const auto& a = vertices_[indices_[i]];
        const auto& b = vertices_[indices_[i + 1]];
        const auto& c = vertices_[indices_[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The sum points the same way as the average, and only the sign of the dot product
        // matters, so it needs no normalising.
        const Vec3 n = a.normal + b.normal + c.normal;
        // Clockwise seen from outside in a left-handed frame: cross(b-a, c-a) points outwards.
        if (glm::dot(face, n) < 0.0f) std::swap(indices_[i + 1], indices_[i + 2]);
    }
    ++revision_;
}

// Gives each vertex the blended direction of the triangles that share it. The result follows the
// winding, so triangles must already face outwards; vertices duplicated along a seam are not
// smoothed across it.
void Mesh::RecalculateNormals() {
    for (auto& v : vertices_) v.normal = Vec3(0.0f);
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        auto& a = vertices_[indices_[i]];
        auto& b = vertices_[indices_[i + 1]];
        auto& c = vertices_[indices_[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The cross product's length is twice the triangle's area, so adding it unnormalised lets
        // large triangles count for more.
        a.normal += face;
        b.normal += face;
        c.normal += face;
    }
    for (auto& v : vertices_) {
        const float len = glm::length(v.normal);
        // Vertices used by no triangle, or whose faces cancel out, have no direction; they get
        // straight up instead of a division by zero.
        v.normal = len > 1e-8f ? v.normal / len : Vec3(0, 1, 0);
    }
    ++revision_;
}

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2.0f * kPi;

// Appends a rectangle centred on `c`, where `u` and `w` are half edges. It has four vertices of
// its own, so neighbouring faces keep separate normals and hard edges.
void AddFace(std::vector<MeshVertex>& v, std::vector<uint32_t>& idx, const Vec3& c, const Vec3& u, const Vec3& w,
             const Vec3& n) {
    const auto base = uint32_t(v.size());
    v.push_back({c - u - w, n, {0, 0}});
    v.push_back({c + u - w, n, {1, 0}});
    v.push_back({c + u + w, n, {1, 1}});
    v.push_back({c - u + w, n, {0, 1}});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Box(const Vec3& size) {
    const Vec3 h = size * 0.5f;
    std::vector<MeshVertex> v;
    std::vector<uint32_t> idx;
    // For a size of 2 in each direction, h is 1 and this face has its corners at x = 1 with y and
    // z at -1 or 1.
    AddFace(v, idx, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, h.z}, {1, 0, 0});
    AddFace(v, idx, {-h.x, 0, 0}, {0, h.y, 0}, {0, 0, h.z}, {-1, 0, 0});
    AddFace(v, idx, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, 1, 0});
    AddFace(v, idx, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, -1, 0});
    AddFace(v, idx, {0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, 1});
    AddFace(v, idx, {0, 0, -h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, -1});
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    m->SetData(std::move(v), std::move(idx));
    m->OrientTrianglesToNormals();
    return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    // Fewer than three sides enclose no volume.
    segments = std::max(3, segments);
    std::vector<MeshVertex> v;
    std::vector<uint32_t> idx;
    const float hh = height * 0.5f;
    // Runs one step past the last side: the first and last columns share a position but have
    // texture u 0 and 1, so the texture doesn't run backwards across the seam. Eight segments give
    // nine columns.
    for (int i = 0; i <= segments; ++i) {
        const float a = float(i) / float(segments) * kTau;
        const Vec3 n(std::cos(a), 0, std::sin(a));
        v.push_back({n * radius + Vec3(0, -hh, 0), n, {float(i) / float(segments), 0}});
        v.push_back({n * radius + Vec3(0, hh, 0), n, {float(i) / float(segments), 1}});
    }
    for (int i = 0; i < segments; ++i) {
        // Each column holds a bottom and a top vertex, so column i starts at 2i and the next one
        // at b + 2.
        const auto b = uint32_t(i * 2);
        idx.insert(idx.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
    // The caps repeat the rim vertices because their normals point along y while those of the wall
    // point outwards.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? -hh : hh;
        const Vec3 n(0, cap == 0 ? -1.0f : 1.0f, 0);
        const auto centre = uint32_t(v.size());
        v.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
        for (int i = 0; i <= segments; ++i) {
            const float a = float(i) / float(segments) * kTau;
            v.push_back({{std::cos(a) * radius, y, std::sin(a) * radius}, n,
                         {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
        }
        // A fan around the centre; the rim repeats its first point at the end, so the last
        // triangle needs no wrap-around.
        for (int i = 0; i < segments; ++i) idx.insert(idx.end(), {centre, centre + 1 + uint32_t(i), centre + 2 + uint32_t(i)});
    }
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    m->SetData(std::move(v), std::move(idx));
    m->OrientTrianglesToNormals();
    return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    // With a single ring both pole tests below would leave out every triangle.
    rings = std::max(2, rings);
    std::vector<MeshVertex> v;
    std::vector<uint32_t> idx;
    for (int r = 0; r <= rings; ++r) {
        // Runs from 0 at the top pole to pi at the bottom one, so the rows go downwards.
        const float phi = float(r) / float(rings) * kPi;
        for (int s = 0; s <= segments; ++s) {
            const float theta = float(s) / float(segments) * kTau;
            const Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            v.push_back({n * radius, n, {float(s) / float(segments), 1.0f - float(r) / float(rings)}});
        }
    }
    const auto row = uint32_t(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = uint32_t(r) * row + uint32_t(s);
            // In the first row a and a + 1 are both the top pole, and in the last row the lower
            // two corners are both the bottom pole; the triangle that would collapse is left out.
            // Eight segments and four rings give 48 triangles.
            if (r > 0) idx.insert(idx.end(), {a, a + 1, a + row});
            if (r < rings - 1) idx.insert(idx.end(), {a + 1, a + row + 1, a + row});
        }
    }
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    m->SetData(std::move(v), std::move(idx));
    m->OrientTrianglesToNormals();
    return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int cells) {
    cells = std::max(1, cells);
    std::vector<MeshVertex> v;
    std::vector<uint32_t> idx;
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            // Fractions from 0 to 1 serve as texture coordinates and, shifted by half, centre the
            // plane on the origin. Two cells per side give 9 vertices and 8 triangles.
            const float fx = float(x) / float(cells), fz = float(z) / float(cells);
            v.push_back({{(fx - 0.5f) * width, 0, (fz - 0.5f) * depth}, {0, 1, 0}, {fx, fz}});
        }
    }
    const auto row = uint32_t(cells + 1);
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            const uint32_t a = uint32_t(z) * row + uint32_t(x);
            idx.insert(idx.end(), {a, a + 1, a + row + 1, a, a + row + 1, a + row});
        }
    }
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    m->SetData(std::move(v), std::move(idx));
    m->OrientTrianglesToNormals();
    return m;
}

// Lays a strip of two vertices per line point, one on each side. An empty line gives an empty
// mesh, a single point two vertices and no triangle.
std::shared_ptr<Mesh> Mesh::Ribbon(const std::vector<Vec3>& line, float width, const Vec3& up, float uvMetres) {
    std::vector<MeshVertex> v;
    std::vector<uint32_t> idx;
    float along = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        // The direction at a point runs from its predecessor to its successor, which eases the
        // strip round corners; at the ends the index is clamped and the one adjoining segment
        // decides.
        const Vec3 next = line[std::min(i + 1, line.size() - 1)], prev = line[i > 0 ? i - 1 : 0];
        Vec3 dir = next - prev;
        // Coinciding neighbours give no direction, and normalising a zero vector would spread NaN
        // through the vertices.
        if (glm::length(dir) < 1e-6f) dir = Vec3(0, 0, 1);
        Vec3 side = glm::cross(up, glm::normalize(dir));
        // When the line runs along `up` the cross product vanishes, so a fixed side is used.
        side = glm::length(side) > 1e-6f ? glm::normalize(side) : Vec3(1, 0, 0);
        // Recomputed from direction and side so that it stands square to the strip on slopes,
        // where `up` itself would not.
        const Vec3 n = glm::normalize(glm::cross(glm::normalize(dir), side));
        if (i > 0) along += glm::length(line[i] - line[i - 1]);
        // Texture v follows the distance travelled, not the point count, so uneven spacing doesn't
        // stretch it: 25 m along with uvMetres 10 gives 2.5.
        const float tv = uvMetres > 0 ? along / uvMetres : 0.0f;
        v.push_back({line[i] - side * (width * 0.5f), n, {0, tv}});
        v.push_back({line[i] + side * (width * 0.5f), n, {1, tv}});
        if (i > 0) {
            const auto b = uint32_t(i * 2);
            // Joins this pair of vertices to the one before it, hence the start at the second
            // point.
            idx.insert(idx.end(), {b - 2, b, b + 1, b - 2, b + 1, b - 1});
        }
    }
    auto m = std::make_shared<Mesh>();
    m->name = "Ribbon";
    m->SetData(std::move(v), std::move(idx));
    m->OrientTrianglesToNormals();
    return m;
}

}  // namespace nl
