#include "world/CoverPieces.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "race/RacerCameraBlockers.h"

namespace nl {

namespace {

using Sample = TrackSurvey::Sample;
using Kind = CoverPieces::Kind;
using Piece = CoverPieces::Piece;

Vec3 On(const Sample& s, float x, float y) { return s.position + s.right * x + s.up * y; }

}  // namespace

std::vector<TrackSurvey::Sample> CoverPieces::Stations(const TrackSurvey& t, const CoverPieces::Cover& c) {
    std::vector<Sample> out{t.Between(c.from)};
    for (const Sample& s : t.samples)
        if (s.distance > c.from + 0.5f && s.distance < c.to - 0.5f) out.push_back(s);
    out.push_back(t.Between(c.to));
    return out;
}

namespace {

// Runs of stations along which the road is straight and flat enough for one box: a wall along a
// straight is one smooth face, with no seam a car's corner could catch on. Returns the index after
// the run that starts at `i` (at least i + 1).
size_t RunEnd(const std::vector<Sample>& st, size_t i) {
    const Sample& a = st[i];
    size_t j = i + 1;
    while (j + 1 < st.size()) {
        const Sample& b = st[j + 1];
        if (glm::dot(a.direction, b.direction) < 0.99999f || glm::dot(a.up, b.up) < 0.99999f ||
            std::fabs(a.halfWidth - b.halfWidth) > 0.01f)
            break;
        const Vec3 d = b.position - a.position;
        if (std::fabs(glm::dot(d, a.right)) > 0.02f || std::fabs(glm::dot(d, a.up)) > 0.02f) break;
        ++j;
    }
    return j;
}

// A box standing along the road from station `a` to station `b`: from `face` (its side toward
// the road) to `back` across, `y0` to `y1` up. It runs along the chord of its face, from the face's
// point at `a` to its point at `b`, so the boxes of a wall meet face to face at every station and
// no end of one stands proud of the next (a corner a car's side would catch on).
Piece Slab(Kind kind, const Sample& a, const Sample& b, float face, float back, float y0, float y1) {
    const Vec3 pa = On(a, face, 0), pb = On(b, face, 0);
    Piece p;
    p.kind = kind;
    p.distance = a.distance;
    p.forward = math::SafeNormalize(pb - pa);
    const Vec3 up = a.up + b.up;
    p.up = math::SafeNormalize(up - p.forward * glm::dot(up, p.forward));
    p.right = glm::cross(p.up, p.forward);
    if (glm::dot(p.right, a.right) < 0) p.right = -p.right;
    const float length = glm::length(pb - pa);
    p.centre = (pa + pb) * 0.5f + p.right * ((back - face) * 0.5f) + p.up * ((y0 + y1) * 0.5f);
    p.half = {std::fabs(back - face) * 0.5f, std::fabs(y1 - y0) * 0.5f, length * 0.5f};
    return p;
}

// A box centred in the road's frame at `s` (across, up, along) of `size`.
Piece Framed(Kind kind, const Sample& s, const Vec3& centre, const Vec3& size) {
    Piece p;
    p.kind = kind;
    p.distance = s.distance;
    p.right = s.right;
    p.up = s.up;
    p.forward = s.direction;
    p.centre = On(s, centre.x, centre.y) + s.direction * centre.z;
    p.half = size * 0.5f;
    return p;
}

void Tunnel(const TrackSurvey& t, const CoverPieces::Cover& c, std::vector<Piece>& out) {
    using C = CoverPieces;
    const std::vector<Sample> st = CoverPieces::Stations(t, c);
    // The walls and the verges beside the road: one box per straight run.
    for (size_t i = 0; i + 1 < st.size();) {
        const size_t j = RunEnd(st, i);
        const Sample &a = st[i], &b = st[j];
        const float hw = a.halfWidth + C::kTunnelGap;
        for (float side : {-1.0f, 1.0f}) {
            out.push_back(Slab(Kind::Wall, a, b, side * hw, side * (hw + C::kTunnelShell), -0.4f, C::kTunnelWall));
            out.push_back(Slab(Kind::Verge, a, b, side * hw, side * a.halfWidth, -0.4f, C::kVergeTop));
        }
        i = j;
    }
    // The vault's facets, station to station.
    for (size_t i = 0; i + 1 < st.size(); ++i) {
        const Sample& a = st[i];
        const float span = st[i + 1].distance - a.distance;
        const std::vector<Vec2> in = C::TunnelProfile(a.halfWidth + C::kTunnelGap, C::kTunnelWall, C::kTunnelApex);
        for (size_t k = 1; k + 2 < in.size(); ++k) {
            const Vec2 d = glm::normalize(in[k + 1] - in[k]);
            const Vec2 n(-d.y, d.x);  // outward in the section
            const Vec2 mid = (in[k] + in[k + 1]) * 0.5f + n * (C::kTunnelShell * 0.5f);
            Piece p;
            p.kind = Kind::Vault;
            p.distance = a.distance;
            p.right = math::SafeNormalize(a.right * d.x + a.up * d.y);
            p.up = math::SafeNormalize(a.right * n.x + a.up * n.y);
            p.forward = a.direction;
            p.centre = On(a, mid.x, mid.y) + a.direction * (span * 0.5f);
            p.half = {glm::length(in[k + 1] - in[k]) * 0.5f + 0.1f, C::kTunnelShell * 0.5f, span * 0.5f + 0.1f};
            out.push_back(p);
        }
    }
    // A portal at each mouth: a header over the vault and a pier each side of the shell.
    for (const float at : {c.from, c.to}) {
        const Sample p = t.Between(at);
        const float outerW = p.halfWidth + C::kTunnelGap + C::kTunnelShell;
        const float face = at == c.from ? -1.0f : 1.0f;
        out.push_back(Framed(Kind::Header, p, {0, (C::kHeaderLow + C::kPortalTop) * 0.5f, face * 0.5f},
                             {2 * outerW + 3.2f, C::kPortalTop - C::kHeaderLow, 1.8f}));
        for (float side : {-1.0f, 1.0f})
            out.push_back(Framed(Kind::Pier, p, {side * (outerW + 0.8f), (C::kPortalTop - 0.4f) * 0.5f, face * 0.5f},
                                 {1.6f, C::kPortalTop + 0.4f, 1.8f}));
    }
}

void Gallery(const TrackSurvey& t, const CoverPieces::Cover& c, std::vector<Piece>& out) {
    using C = CoverPieces;
    const std::vector<Sample> st = CoverPieces::Stations(t, c);
    // The wall at the left, the parapet at the right and the verges between them and the road.
    for (size_t i = 0; i + 1 < st.size();) {
        const size_t j = RunEnd(st, i);
        const Sample &a = st[i], &b = st[j];
        const float left = -(a.halfWidth + C::kTunnelGap), open = C::GalleryRight(a.halfWidth);
        out.push_back(Slab(Kind::Wall, a, b, left, left - C::kGalleryWall, -0.4f, C::kRoofLow + C::kRoof));
        out.push_back(Slab(Kind::Verge, a, b, left, -a.halfWidth, -0.4f, C::kVergeTop));
        out.push_back(Slab(Kind::Parapet, a, b, open, open + 1.0f, -0.4f, C::kParapet));
        out.push_back(Slab(Kind::Verge, a, b, open, a.halfWidth, -0.4f, C::kVergeTop));
        i = j;
    }
    // The roof, station to station; a pillar and a beam at every third survey sample.
    for (size_t i = 0; i + 1 < st.size(); ++i) {
        const Sample& a = st[i];
        const float left = -(a.halfWidth + C::kTunnelGap), right = C::GalleryRight(a.halfWidth) + 1.0f;
        out.push_back(Slab(Kind::Roof, a, st[i + 1], left - C::kGalleryWall, right, C::kRoofLow, C::kRoofLow + C::kRoof));
        const int n = int(std::lround(a.distance / t.step));
        if (i == 0 || std::fabs(a.distance - float(n) * t.step) > 0.01f || n % 3 != 0) continue;
        out.push_back(Framed(Kind::Pillar, a, {C::GalleryRight(a.halfWidth) + 0.5f, (C::kRoofLow - 0.4f) * 0.5f, 0},
                             {1.0f, C::kRoofLow + 0.4f, 1.0f}));
        out.push_back(Framed(Kind::Beam, a, {(left + right) * 0.5f, C::kGalleryBeam + 0.3f, 0}, {right - left, 0.6f, 0.7f}));
    }
}

}  // namespace

std::vector<Vec2> CoverPieces::TunnelProfile(float halfSpan, float wall, float apex) {
    std::vector<Vec2> p{{-halfSpan, -0.4f}, {-halfSpan, wall}};
    for (int k = 1; k < kVaultFacets; ++k) {
        const float th = 3.14159265f * (1.0f - float(k) / kVaultFacets);
        p.emplace_back(halfSpan * std::cos(th), wall + (apex - wall) * std::sin(th));
    }
    p.emplace_back(halfSpan, wall);
    p.emplace_back(halfSpan, -0.4f);
    return p;
}

std::vector<CoverPieces::Piece> CoverPieces::Build(const TrackSurvey& track, const std::vector<Cover>& covers) {
    std::vector<Piece> out;
    if (track.samples.size() < 2) return out;
    for (const Cover& c : covers) {
        if (c.to <= c.from) continue;
        if (c.kind == "tunnel") Tunnel(track, c, out);
        else if (c.kind == "gallery") Gallery(track, c, out);
    }
    return out;
}

void CoverPieces::AddTo(RacerCameraBlockers& blockers, const std::vector<Piece>& pieces) {
    for (const Piece& p : pieces) blockers.Add(p.centre, p.right, p.up, p.forward, p.half);
}

GameObject* CoverPieces::MakeColliders(const std::vector<Piece>& pieces, Transform* parent) {
    GameObject* root = GameObject::Create("CoverColliders", parent);
    root->SetLayer(kWallLayer);
    int n = 0;
    for (const Piece& p : pieces) {
        if (!p.Reachable()) continue;
        GameObject* go = GameObject::Create("Solid" + std::to_string(n++), &root->transform());
        go->SetLayer(p.kind == Kind::Verge ? kGroundLayer : kWallLayer);
        go->transform().SetPositionAndRotation(p.centre, math::LookRotation(p.forward, p.up));
        auto* box = go->AddComponent<BoxCollider>();
        box->size = p.half * 2.0f;
        // A car meeting a wall glances off it and scrapes along: little grip, no bounce.
        box->friction = 0.1f;
        box->bounciness = 0;
    }
    return root;
}

}  // namespace nl
