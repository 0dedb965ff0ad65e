/*
 * Turns simple solids into flat-shaded triangles, appended to one vertex list and one index list.
 * The solids work out their corners in local space and pass them, with an interior point, to
 * Outward or OutwardQuad, which choose the winding and call Triangle or Quad. Those two apply
 * `transform`, derive the normal from the posed corners and stamp `color`, so both must be set
 * before a solid is added. Build copies the lists into a Mesh.
 */
#include "platform/render/MeshBuilder.h"

#include <cmath>

namespace nl {

namespace {

constexpr float kTau = 6.28318530718f;

}  // namespace

void MeshBuilder::Triangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 wa = Vec3(transform * Vec4(a, 1)), wb = Vec3(transform * Vec4(b, 1)), wc = Vec3(transform * Vec4(c, 1));
    const Vec3 face = glm::cross(wb - wa, wc - wa);
    const float len = glm::length(face);
    // A cross product this short gives no usable direction, so the triangle adds nothing. The
    // solids rely on this to pass collapsed faces without checking them.
    if (len < 1e-10f) return;
    const Vec3 n = face / len;
    const auto base = uint32_t(vertices_.size());
    for (const Vec3* p : {&wa, &wb, &wc}) {
        MeshVertex v;
        v.position = *p;
        v.normal = n;
        v.color = color;
        vertices_.push_back(v);
    }
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    const Vec3 wa = Vec3(transform * Vec4(a, 1)), wb = Vec3(transform * Vec4(b, 1)), wc = Vec3(transform * Vec4(c, 1)),
               wd = Vec3(transform * Vec4(d, 1));
    const Vec3 f0 = glm::cross(wb - wa, wc - wa), f1 = glm::cross(wc - wa, wd - wa);
    const float l0 = glm::length(f0), l1 = glm::length(f1);
    // A flat quad shares its corners between its two triangles (same normal, same colour): two
    // vertices fewer to shade. A bent or degenerate one is two triangles of their own.
    if (l0 < 1e-10f || l1 < 1e-10f || glm::dot(f0 / l0, f1 / l1) < 0.99999f) {
        // The unposed corners go on, because Triangle applies `transform` itself; wa to wd would
        // be posed twice.
        Triangle(a, b, c);
        Triangle(a, c, d);
        return;
    }
    const Vec3 n = f0 / l0;
    const auto base = uint32_t(vertices_.size());
    for (const Vec3* p : {&wa, &wb, &wc, &wd}) {
        MeshVertex v;
        v.position = *p;
        v.normal = n;
        v.color = color;
        vertices_.push_back(v);
    }
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

namespace {

// A face of a convex solid, turned to face away from the solid's centre.
void Outward(MeshBuilder& m, const Vec3& centre, const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 face = glm::cross(b - a, c - a);
    // A face whose cross product points towards `centre` gets b and c swapped, which reverses the
    // normal that Triangle derives. `centre` must lie inside the solid.
    if (glm::dot(face, (a + b + c) / 3.0f - centre) >= 0) m.Triangle(a, b, c);
    else m.Triangle(a, c, b);
}

void OutwardQuad(MeshBuilder& m, const Vec3& centre, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    const Vec3 f0 = glm::cross(b - a, c - a), f1 = glm::cross(c - a, d - a);
    const Vec3 out0 = (a + b + c) / 3.0f - centre, out1 = (a + c + d) / 3.0f - centre;
    const bool keep0 = glm::dot(f0, out0) >= 0, keep1 = glm::dot(f1, out1) >= 0;
    if (keep0 != keep1) {  // bent: each triangle turned on its own
        Outward(m, centre, a, b, c);
        Outward(m, centre, a, c, d);
    } else if (keep0) {
        m.Quad(a, b, c, d);
    } else {
        m.Quad(a, d, c, b);
    }
}

}  // namespace

void MeshBuilder::Panel(const Vec3& c, const Vec3& normal, const Vec3& up, float w, float h) {
    // The cross product gives the sideways axis, so `up` must not be zero or parallel to `normal`;
    // neither needs unit length. The panel faces `normal` exactly only if the two are
    // perpendicular, as its height follows `up`.
    const Vec3 t = glm::normalize(glm::cross(normal, up)) * (w * 0.5f), u = glm::normalize(up) * (h * 0.5f);
    Quad(c - t - u, c - t + u, c + t + u, c + t - u);
}

void MeshBuilder::Box(const Vec3& centre, const Vec3& size) { Frustum(centre, size, {size.x, size.z}); }

void MeshBuilder::Frustum(const Vec3& c, const Vec3& size, const Vec2& top, float topShift) {
    const Vec3 h = size * 0.5f;
    const float tx = top.x * 0.5f, tz = top.y * 0.5f;
    const Vec3 b[4] = {c + Vec3(-h.x, -h.y, -h.z), c + Vec3(h.x, -h.y, -h.z), c + Vec3(h.x, -h.y, h.z), c + Vec3(-h.x, -h.y, h.z)};
    const Vec3 t[4] = {c + Vec3(-tx, h.y, -tz + topShift), c + Vec3(tx, h.y, -tz + topShift), c + Vec3(tx, h.y, tz + topShift),
                       c + Vec3(-tx, h.y, tz + topShift)};
    // An interior point of the slanted solid: halfway up, the cross-section has moved by half the
    // shift, so topShift 1 puts it at z + 0.5.
    const Vec3 mid = c + Vec3(0, 0, topShift * 0.5f);
    OutwardQuad(*this, mid, b[0], b[1], b[2], b[3]);
    OutwardQuad(*this, mid, t[0], t[1], t[2], t[3]);
    // b and t run round in the same order, and j wraps from 3 to 0 to close the last side. With a
    // zero `top` the t corners coincide and the sides become triangles.
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        OutwardQuad(*this, mid, b[i], b[j], t[j], t[i]);
    }
}

void MeshBuilder::Prism(const Vec3& base, float r0, float r1, float height, int sides, bool caps) {
    sides = std::max(3, sides);
    const Vec3 mid = base + Vec3(0, height * 0.5f, 0);
    const Vec3 top = base + Vec3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        const float a0 = kTau * float(i) / float(sides), a1 = kTau * float(i + 1) / float(sides);
        const Vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        const Vec3 p0 = base + d0 * r0, p1 = base + d1 * r0, q0 = top + d0 * r1, q1 = top + d1 * r1;
        // A top radius of 1e-4 or less ends in the single point `top`: one triangle per side and
        // no upper cap. With 6 sides and caps, a cone has 12 triangles and a full prism 24.
        if (r1 > 1e-4f) OutwardQuad(*this, mid, p0, p1, q1, q0);
        else Outward(*this, mid, p0, p1, top);
        if (caps) {
            Outward(*this, mid, base, p0, p1);
            if (r1 > 1e-4f) Outward(*this, mid, top, q0, q1);
        }
    }
}

void MeshBuilder::PrismX(const Vec3& c, float radius, float length, int sides) {
    sides = std::max(3, sides);
    const float hx = length * 0.5f;
    for (int i = 0; i < sides; ++i) {
        const float a0 = kTau * float(i) / float(sides), a1 = kTau * float(i + 1) / float(sides);
        const Vec3 d0(0, std::cos(a0), std::sin(a0)), d1(0, std::cos(a1), std::sin(a1));
        const Vec3 l0 = c + Vec3(-hx, 0, 0) + d0 * radius, l1 = c + Vec3(-hx, 0, 0) + d1 * radius;
        const Vec3 r0 = c + Vec3(hx, 0, 0) + d0 * radius, r1 = c + Vec3(hx, 0, 0) + d1 * radius;
        OutwardQuad(*this, c, l0, l1, r1, r0);
        Outward(*this, c, c + Vec3(-hx, 0, 0), l0, l1);
        Outward(*this, c, c + Vec3(hx, 0, 0), r0, r1);
    }
}

void MeshBuilder::Blob(const Vec3& c, const Vec3& radii, int sides) {
    sides = std::max(4, sides);
    const int rings = std::max(2, sides / 2);
    // Ring 0 is the top pole and ring `rings` the bottom one. Odd rings are turned by half a step
    // to stagger the facets: 6 sides give rings 60 degrees apart, with ring 1 starting at 30
    // degrees.
    auto at = [&](int ring, int i) {
        const float v = 3.14159265f * float(ring) / float(rings);
        const float u = kTau * float(i) / float(sides) + (ring % 2 ? 0.5f * kTau / float(sides) : 0.0f);
        return c + Vec3(std::sin(v) * std::cos(u) * radii.x, std::cos(v) * radii.y, std::sin(v) * std::sin(u) * radii.z);
    };
    for (int ring = 0; ring < rings; ++ring)
        for (int i = 0; i < sides; ++i) {
            const Vec3 a = at(ring, i), b = at(ring, i + 1), d = at(ring + 1, i), e = at(ring + 1, i + 1);
            // At ring 0 both a and b are the pole, so this triangle would have no area.
            if (ring > 0) Outward(*this, c, a, b, e);
            if (ring + 1 < rings) Outward(*this, c, a, e, d);
            else Outward(*this, c, a, e, d);
        }
}

void MeshBuilder::Append(const MeshBuilder& other) {
    // The inverse transpose keeps normals perpendicular to their faces under uneven scale, so
    // `transform` must be invertible. Vertices keep the colours they have in `other`.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(transform)));
    const auto base = uint32_t(vertices_.size());
    for (MeshVertex v : other.vertices_) {
        v.position = Vec3(transform * Vec4(v.position, 1));
        v.normal = glm::normalize(nm * v.normal);
        vertices_.push_back(v);
    }
    // Indices in `other` count from its own first vertex, so they move up by the number already
    // here: with 8 vertices, index 2 becomes 10.
    for (uint32_t i : other.indices_) indices_.push_back(base + i);
}

std::shared_ptr<Mesh> MeshBuilder::Build(const char* name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->SetData(vertices_, indices_);
    return mesh;
}

void MeshBuilder::Clear() {
    vertices_.clear();
    indices_.clear();
}

}  // namespace nl
