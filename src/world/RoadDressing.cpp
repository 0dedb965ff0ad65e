#include "world/RoadDressing.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace nl {

namespace {

using Sample = TrackSurvey::Sample;

Color Shade(const Color& c, float k) { return Color(std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), 1); }

GameObject* Renderer(const std::string& name, Transform* parent, const MeshBuilder& b, bool lit, float specular = 0,
                     bool shadows = true) {
    GameObject* go = GameObject::Create(name, parent);
    if (b.empty()) return go;
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = b.Build(name.c_str());
    auto mat = std::make_shared<Material>(Color::White());
    mat->lit = lit;
    mat->specular = specular;
    mat->castShadows = shadows;
    r->material = mat;
    r->castShadows = shadows;
    return go;
}

// A point on the road: `x` m to the right of the centre line, `y` m above the surface.
Vec3 On(const Sample& s, float x, float y) { return s.position + s.right * x + s.up * y; }

// A strip on the road surface between lateral offsets x0 < x1 from sample a to sample b.
void Strip(MeshBuilder& m, const Sample& a, const Sample& b, float x0, float x1, float y) {
    m.Quad(On(a, x0, y), On(b, x0, y), On(b, x1, y), On(a, x1, y));
}

// A box-section beam from p to q (rails, legs), `w` wide and `h` tall, with `up` as its up.
void Beam(MeshBuilder& m, const Vec3& p, const Vec3& q, float w, float h, const Vec3& up) {
    const Vec3 f = math::SafeNormalize(q - p);
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-4f) r = glm::cross(Vec3(1, 0, 0), f);
    r = math::SafeNormalize(r) * (w * 0.5f);
    const Vec3 u = math::SafeNormalize(glm::cross(f, r)) * (h * 0.5f);
    const Vec3 a[4] = {p - r - u, p + r - u, p + r + u, p - r + u};
    const Vec3 b[4] = {q - r - u, q + r - u, q + r + u, q - r + u};
    const Vec3 mid = (p + q) * 0.5f;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const Vec3 n = glm::cross(a[j] - a[i], b[i] - a[i]);
        if (glm::dot(n, (a[i] + a[j]) * 0.5f - mid) >= 0) m.Quad(a[i], a[j], b[j], b[i]);
        else m.Quad(a[i], b[i], b[j], a[j]);
    }
}

// True when a leg standing on the ground at (x, z) keeps clear of every stretch of road that runs
// near the ground there (the road under a loop, the approach to a ramp).
bool ClearOfLowRoad(const TrackSurvey& t, float x, float z, float groundY, float margin) {
    for (const Sample& m : t.samples) {
        if (m.position.y > groundY + 7.0f) continue;
        if (std::hypot(m.position.x - x, m.position.z - z) < m.halfWidth + margin) return false;
    }
    return true;
}

// One set of meshes per 250 m of track, so the stretches out of view or far away are skipped.
struct Chunk {
    MeshBuilder paint, deck, kerbs, rails, supports, glow, bands, covers;
};
using Chunks = std::map<int, Chunk>;
Chunk& ChunkAt(Chunks& chunks, float distance) { return chunks[int(distance / 250.0f)]; }

bool OnRamp(const std::vector<std::pair<float, float>>& ramps, float d) {
    for (const auto& [a, b] : ramps)
        if (d >= a && d <= b) return true;
    return false;
}

// Chevrons up every jump ramp: yellow arrows across the road, their points up the slope and the
// road showing between them.
void RampChevrons(const TrackSurvey& track, const std::vector<std::pair<float, float>>& ramps, Chunks& chunks) {
    for (const auto& [r0, r1] : ramps) {
        constexpr float kGap = 6.0f, kBack = 4.0f, kThick = 2.2f, kLift = 0.05f;
        for (float tip = r0 + kBack + kThick; tip <= r1; tip += kGap) {
            MeshBuilder& paint = ChunkAt(chunks, tip).paint;
            paint.color = Color::FromBytes(0xFF, 0xD0, 0x1A);
            const float reach = track.Between(tip).halfWidth - 1.1f;
            // Each arm in three pieces, so it lies on the curve of the ramp.
            for (float side : {-1.0f, 1.0f}) {
                for (int k = 0; k < 3; ++k) {
                    const float x0 = reach * float(k) / 3.0f, x1 = reach * float(k + 1) / 3.0f;
                    const float d0 = tip - kBack * x0 / reach, d1 = tip - kBack * x1 / reach;
                    const Vec3 f0 = On(track.Between(d0), side * x0, kLift), f1 = On(track.Between(d1), side * x1, kLift);
                    const Vec3 b0 = On(track.Between(d0 - kThick), side * x0, kLift), b1 = On(track.Between(d1 - kThick), side * x1, kLift);
                    if (side > 0) paint.Quad(b0, f0, f1, b1);
                    else paint.Quad(b0, b1, f1, f0);
                }
            }
        }
    }
}

// Along the whole road: edge lines and centre dash, ramp lights, the deck's edges and underside,
// kerbs on curves, guard rails and supports where the road is raised.
void RoadEdges(const LevelTheme& th, const TrackSurvey& track, const std::vector<std::pair<float, float>>& ramps, Chunks& chunks) {
    const auto& s = track.samples;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        Chunk& chunk = ChunkAt(chunks, s[i].distance);
        MeshBuilder &paint = chunk.paint, &deck = chunk.deck, &kerbs = chunk.kerbs, &rails = chunk.rails,
                    &supports = chunk.supports, &glow = chunk.glow;
        const Sample& a = s[i];
        const Sample& b = s[i + 1];
        const float hw = a.halfWidth, hwb = b.halfWidth;
        // Edge lines and the dashed lines between the three lanes (3 m of paint, 5 m gap; the
        // lanes are centred on the middle and 4.5 m either side), a few centimetres above the road.
        paint.color = th.paint;
        paint.Quad(On(a, -hw + 0.5f, 0.04f), On(b, -hwb + 0.5f, 0.04f), On(b, -hwb + 0.85f, 0.04f), On(a, -hw + 0.85f, 0.04f));
        paint.Quad(On(a, hw - 0.85f, 0.04f), On(b, hwb - 0.85f, 0.04f), On(b, hwb - 0.5f, 0.04f), On(a, hw - 0.5f, 0.04f));
        if (std::fmod(a.distance, 8.0f) < 3.0f && !a.loop && !OnRamp(ramps, a.distance))
            for (float lane : {-2.25f, 2.25f}) Strip(paint, a, b, lane - 0.12f, lane + 0.12f, 0.04f);
        // Edge lights on jump ramps: green up the ramp, cyan over the landing beyond it.
        {
            bool ramp = false, landing = false;
            for (const auto& [r0, r1] : ramps) {
                ramp = ramp || (a.distance >= r0 && a.distance <= r1);
                landing = landing || (a.distance > r1 && a.distance <= r1 + 28.0f);
            }
            if ((ramp || landing) && int(a.distance / track.step) % 2 == 0) {
                glow.color = ramp ? Color::FromBytes(0x3A, 0xFF, 0x6A) : Color::FromBytes(0x2A, 0xE0, 0xE8);
                for (float side : {-1.0f, 1.0f}) glow.Box(On(a, side * (hw + 0.45f), 0.35f), {0.35f, 0.35f, 0.6f});
            }
        }
        // Deck: the road's edge faces and its underside.
        const float depth = a.raised || b.raised ? 0.7f : 1.8f;
        deck.color = th.roadEdge;
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 a0 = On(a, side * hw, 0.0f), b0 = On(b, side * hwb, 0.0f);
            const Vec3 a1 = On(a, side * hw, -depth), b1 = On(b, side * hwb, -depth);
            if (side > 0) deck.Quad(a0, b0, b1, a1);
            else deck.Quad(a0, a1, b1, b0);
        }
        if (a.raised || b.raised) {
            deck.color = Shade(th.support, 0.8f);
            deck.Quad(On(a, hw, -0.7f), On(b, hwb, -0.7f), On(b, -hwb, -0.7f), On(a, -hw, -0.7f));
        }
        // Kerbs on curves: red and white blocks on the edges.
        if (std::fabs(a.turn) > 1.0f / 600.0f) {
            kerbs.color = (int(a.distance / track.step) % 2) ? th.kerbA : th.kerbB;
            for (float side : {-1.0f, 1.0f}) {
                const float x0 = side * hw, x1 = side * (hw - 1.0f);
                if (side > 0) Strip(kerbs, a, b, x1, x0, 0.07f);
                else Strip(kerbs, a, b, x0, x1, 0.07f);
            }
        }
        // Guard rails and posts where the road is raised.
        if (a.raised && b.raised) {
            rails.color = th.rail;
            for (float side : {-1.0f, 1.0f}) {
                Beam(rails, On(a, side * (hw + 0.15f), 0.85f), On(b, side * (hwb + 0.15f), 0.85f), 0.18f, 0.35f, a.up);
                if (i % 2 == 0) Beam(rails, On(a, side * (hw + 0.15f), 0.0f), On(a, side * (hw + 0.15f), 0.95f), 0.14f, 0.14f, a.direction);
            }
        }
        // Supports down to the ground under raised road (every 12 m); loop frames every 8 m.
        if (a.raised && !a.loop && int(a.distance / track.step) % 3 == 0 && a.position.y - a.groundY > 1.5f) {
            supports.color = th.support;
            bool any = false;
            for (float side : {-0.55f, 0.55f}) {
                const Vec3 top = On(a, side * hw, -0.7f);
                if (!ClearOfLowRoad(track, top.x, top.z, a.groundY, 1.0f)) continue;
                supports.Box(Vec3(top.x, (top.y + a.groundY - 1.5f) * 0.5f, top.z), {1.0f, top.y - a.groundY + 1.5f, 1.0f});
                any = true;
            }
            if (any) supports.Box(On(a, 0, -1.0f), {hw * 1.3f, 0.5f, 0.9f});
        }
    }
}

// Loops: bands of colour across the surface and kerbs along the edges, a steel frame round the
// outside with legs to the ground, and lights along the edges.
void LoopDressing(const LevelTheme& th, const TrackSurvey& track, Chunks& chunks) {
    const auto& s = track.samples;
    const Color bands[] = {Color::FromBytes(0xFF, 0x3A, 0x3A), Color::FromBytes(0xFF, 0xA0, 0x1E), Color::FromBytes(0xF7, 0xE0, 0x2A),
                           Color::FromBytes(0x9A, 0xE8, 0x2A), Color::FromBytes(0x3A, 0xD8, 0x5A), Color::FromBytes(0x2A, 0xE0, 0xE8),
                           Color::FromBytes(0x2A, 0x7A, 0xFF), Color::FromBytes(0x5A, 0x4A, 0xFF), Color::FromBytes(0xB0, 0x4A, 0xFF),
                           Color::FromBytes(0xFF, 0x4A, 0xC8), Color::FromBytes(0xFF, 0x5A, 0x8A)};
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        Chunk& chunk = ChunkAt(chunks, s[i].distance);
        MeshBuilder &kerbs = chunk.kerbs, &supports = chunk.supports, &glow = chunk.glow, &bandsMesh = chunk.bands;
        const Sample& a = s[i];
        if (!a.loop) continue;
        const Sample& b = s[i + 1];
        const int k = int(a.distance / track.step);
        {
            // Bars of colour every 2 m, the colours running round the loop.
            for (int half = 0; half < 2; ++half) {
                bandsMesh.color = bands[size_t(2 * k + half) % (sizeof bands / sizeof bands[0])];
                Sample from = a, to = a;
                from.position = a.position + (b.position - a.position) * (0.5f * float(half));
                to.position = a.position + (b.position - a.position) * (0.5f * float(half) + 0.3f);
                Strip(bandsMesh, from, to, -a.halfWidth + 1.2f, a.halfWidth - 1.2f, 0.045f);
            }
        }
        kerbs.color = k % 2 ? th.kerbA : th.kerbB;
        Strip(kerbs, a, b, -a.halfWidth, -a.halfWidth + 1.2f, 0.07f);
        Strip(kerbs, a, b, a.halfWidth - 1.2f, a.halfWidth, 0.07f);
        supports.color = th.support;
        for (float side : {-1.0f, 1.0f}) {
            Beam(supports, On(a, side * (a.halfWidth + 0.4f), -1.2f), On(b, side * (b.halfWidth + 0.4f), -1.2f), 0.8f, 0.8f, a.up);
            if (int(a.distance / track.step) % 4 == 0) {
                Beam(supports, On(a, side * (a.halfWidth + 0.4f), -1.2f), On(a, side * (a.halfWidth + 0.4f), 1.2f), 0.35f, 0.35f, a.direction);
                glow.color = th.glow;
                glow.Box(On(a, side * (a.halfWidth + 0.1f), 1.25f), {0.35f, 0.35f, 0.35f});
            }
        }
        // Ribs across the back of the loop.
        if (int(a.distance / track.step) % 2 == 0)
            Beam(supports, On(a, -a.halfWidth - 0.4f, -1.0f), On(a, a.halfWidth + 0.4f, -1.0f), 0.4f, 0.6f, a.direction);
        // Legs from the lower half of the loop to the ground.
        if (a.up.y > 0.2f && int(a.distance / track.step) % 3 == 0 && a.position.y - a.groundY > 2.0f) {
            for (float side : {-1.0f, 1.0f}) {
                const Vec3 top = On(a, side * (a.halfWidth + 0.4f), -1.2f);
                if (!ClearOfLowRoad(track, top.x, top.z, a.groundY, 1.5f)) continue;
                Beam(supports, Vec3(top.x, a.groundY - 1.5f, top.z), top, 0.7f, 0.7f, a.direction);
            }
        }
    }
}

// Loop towers: a tall leg on each side of every loop, outside both the way in and the way out
// (the loop's top stands over its entry), joined to the top by a beam.
void LoopTowers(const LevelTheme& th, const TrackSurvey& track, Chunks& chunks) {
    const auto& s = track.samples;
    for (size_t i = 0; i < s.size();) {
        if (!s[i].loop) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j + 1 < s.size() && s[j + 1].loop) ++j;
        const Sample& in = s[i];
        const Sample& out = s[j];
        size_t top = i;
        for (size_t k = i; k <= j; ++k)
            if (s[k].position.y > s[top].position.y) top = k;
        Vec3 across = out.position - in.position;
        across.y = 0;
        const float spread = glm::length(across);
        across = spread > 1e-3f ? across / spread : Vec3(in.right.x, 0, in.right.z);
        const Sample& t = s[top];
        MeshBuilder& supports = ChunkAt(chunks, t.distance).supports;
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 foot = Vec3(t.position.x, in.groundY - 1.5f, t.position.z) + across * (side * (spread * 0.5f + in.halfWidth + 4.0f));
            const Vec3 head(foot.x, t.position.y + 1.5f, foot.z);
            supports.color = Shade(th.support, 0.9f);
            Beam(supports, foot, head, 1.2f, 1.2f, in.direction);
            Beam(supports, head, t.position + t.up * -1.4f + across * (side * (t.halfWidth * 0.5f)), 0.7f, 0.7f, in.direction);
        }
        i = j + 1;
    }
}

// A quad facing `want`, whatever the order of its corners.
void QuadFacing(MeshBuilder& m, const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& want) {
    if (glm::dot(glm::cross(p1 - p0, p2 - p1), want) >= 0) m.Quad(p0, p1, p2, p3);
    else m.Quad(p3, p2, p1, p0);
}

// A pose from unit axes and an origin: x along `right`, y along `up`, z along `forward`.
Mat4 Pose(const Vec3& right, const Vec3& up, const Vec3& forward, const Vec3& at) {
    return Mat4(Vec4(right, 0), Vec4(up, 0), Vec4(forward, 0), Vec4(at, 1));
}

// The road's frame at a sample as a pose: x across, y up from the surface, z along the road.
Mat4 Frame(const Sample& s) { return Pose(s.right, s.up, s.direction, s.position); }

// The cover's box-shaped pieces of `kinds`, drawn in `color`.
void DrawPieces(Chunks& chunks, const std::vector<CoverPieces::Piece>& pieces, const CoverPieces::Cover& c,
                std::initializer_list<CoverPieces::Kind> kinds, const Color& color) {
    for (const CoverPieces::Piece& p : pieces) {
        if (p.distance < c.from - 1 || p.distance > c.to + 1 || std::find(kinds.begin(), kinds.end(), p.kind) == kinds.end()) continue;
        MeshBuilder& m = ChunkAt(chunks, p.distance).covers;
        m.color = color;
        m.transform = Pose(p.right, p.up, p.forward, p.centre);
        m.Box(Vec3(0), p.half * 2.0f);
        m.transform = Mat4(1.0f);
    }
}

// The verges between the road's edge and a wall or a parapet: their tops, a shade of the concrete.
void DrawVerges(Chunks& chunks, const std::vector<CoverPieces::Piece>& pieces, const CoverPieces::Cover& c, const Color& color) {
    for (const CoverPieces::Piece& p : pieces) {
        if (p.kind != CoverPieces::Kind::Verge || p.distance < c.from - 1 || p.distance > c.to + 1) continue;
        MeshBuilder& m = ChunkAt(chunks, p.distance).covers;
        m.color = color;
        const Vec3 top = p.centre + p.up * p.half.y, x = p.right * p.half.x, z = p.forward * p.half.z;
        QuadFacing(m, top - x - z, top + x - z, top + x + z, top - x + z, p.up);
    }
}

// A tunnel: a lined tube over the road (walls, a vault of flat facets with strip lamps, a stripe
// along each wall at door height), a concrete shell round it and a portal at each end.
void Tunnel(const LevelTheme& th, const TrackSurvey& track, const RoadDressing::Cover& c, Chunks& chunks,
            const std::vector<CoverPieces::Piece>& pieces) {
    using C = CoverPieces;
    const std::vector<Sample> s = C::Stations(track, c);
    const Color lining = Color::FromBytes(0xC8, 0xC4, 0xBA), vault = Color::FromBytes(0xA8, 0xA4, 0x9C);
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const Sample& a = s[i];
        const Sample& b = s[i + 1];
        Chunk& chunk = ChunkAt(chunks, a.distance);
        MeshBuilder &m = chunk.covers, &glow = chunk.glow;
        const float hw = a.halfWidth + C::kTunnelGap, hwb = b.halfWidth + C::kTunnelGap;
        const std::vector<Vec2> in = C::TunnelProfile(hw, C::kTunnelWall, C::kTunnelApex);
        const std::vector<Vec2> inB = C::TunnelProfile(hwb, C::kTunnelWall, C::kTunnelApex);
        const std::vector<Vec2> out = C::TunnelProfile(hw + C::kTunnelShell, C::kTunnelWall, C::kTunnelApex + C::kTunnelShell);
        const std::vector<Vec2> outB = C::TunnelProfile(hwb + C::kTunnelShell, C::kTunnelWall, C::kTunnelApex + C::kTunnelShell);
        const float span = b.distance - a.distance;
        for (size_t k = 0; k + 1 < in.size(); ++k) {
            const Vec2 t = glm::normalize(in[k + 1] - in[k]);
            const Vec2 n(-t.y, t.x);  // outward in the section
            const Vec3 outward = math::SafeNormalize(a.right * n.x + a.up * n.y);
            m.color = k == 0 || k + 2 == in.size() ? lining : vault;
            QuadFacing(m, On(a, in[k].x, in[k].y), On(a, in[k + 1].x, in[k + 1].y), On(b, inB[k + 1].x, inB[k + 1].y),
                       On(b, inB[k].x, inB[k].y), -outward);
            m.color = Shade(th.support, 1.05f);
            QuadFacing(m, On(a, out[k].x, out[k].y), On(a, out[k + 1].x, out[k + 1].y), On(b, outB[k + 1].x, outB[k + 1].y),
                       On(b, outB[k].x, outB[k].y), outward);
        }
        // The stripe along each wall, and strip lamps on the vault every 8 m.
        const int n = int(a.distance / track.step);
        m.color = n % 2 ? th.kerbA : th.kerbB;
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * (hw - 0.03f), xb = side * (hwb - 0.03f);
            QuadFacing(m, On(a, x, 0.9f), On(a, x, 1.5f), On(b, xb, 1.5f), On(b, xb, 0.9f), a.right * -side);
        }
        if (n % 2 == 0 && span > 1.0f) {
            glow.color = Color::FromBytes(0xFF, 0xE8, 0xB0);
            glow.transform = Frame(a);
            for (float side : {-1.0f, 1.0f}) glow.Box({side * hw * 0.42f, C::kTunnelApex - 0.55f, span * 0.5f}, {0.5f, 0.12f, std::min(2.6f, span)});
            glow.transform = Mat4(1.0f);
        }
    }
    DrawVerges(chunks, pieces, c, Shade(lining, 0.7f));
    // Portals: a header and two piers round each mouth, the shell's end closed up to the header.
    DrawPieces(chunks, pieces, c, {C::Kind::Header, C::Kind::Pier}, Shade(th.support, 0.85f));
    for (const float at : {c.from, c.to}) {
        const Sample p = track.Between(at);
        Chunk& chunk = ChunkAt(chunks, at);
        const float hw = p.halfWidth + C::kTunnelGap, outerW = hw + C::kTunnelShell;
        const float top = C::kPortalTop;
        const float face = at == c.from ? -1.0f : 1.0f;  // the side the portal faces, along the road
        MeshBuilder& m = chunk.covers;
        m.color = Shade(th.support, 0.85f);
        const std::vector<Vec2> in = C::TunnelProfile(hw, C::kTunnelWall, C::kTunnelApex);
        const std::vector<Vec2> out = C::TunnelProfile(outerW, C::kTunnelWall, C::kTunnelApex + C::kTunnelShell);
        const float headerLow = C::kHeaderLow;
        for (size_t k = 0; k + 1 < in.size(); ++k) {
            QuadFacing(m, On(p, in[k].x, in[k].y), On(p, in[k + 1].x, in[k + 1].y), On(p, out[k + 1].x, out[k + 1].y),
                       On(p, out[k].x, out[k].y), p.direction * face);
            if (out[k].y >= C::kTunnelWall && out[k + 1].y >= C::kTunnelWall)
                QuadFacing(m, On(p, out[k].x, out[k].y), On(p, out[k + 1].x, out[k + 1].y), On(p, out[k + 1].x, headerLow),
                           On(p, out[k].x, headerLow), p.direction * face);
        }
        // Hazard stripes across the header's face.
        for (int k = 0; k < 10; ++k) {
            m.color = k % 2 ? th.kerbA : th.kerbB;
            const float w = (2 * outerW + 3.2f) / 10.0f;
            m.transform = Frame(p);
            m.Box({-outerW - 1.6f + w * (float(k) + 0.5f), top - 0.9f, face * 1.42f}, {w, 0.7f, 0.06f});
            m.transform = Mat4(1.0f);
        }
    }
}

// A gallery: a roof over the road on a wall at its left and pillars on a parapet at its right,
// beams across under the roof at every pillar, lamps under the roof and a stripe along the wall.
void Gallery(const LevelTheme& th, const TrackSurvey& track, const RoadDressing::Cover& c, Chunks& chunks,
             const std::vector<CoverPieces::Piece>& pieces) {
    using C = CoverPieces;
    const std::vector<Sample> s = C::Stations(track, c);
    constexpr float kRoofLow = C::kRoofLow, kRoof = C::kRoof, kWall = C::kGalleryWall;
    const Color concrete = Color::FromBytes(0xB8, 0xB2, 0xA6);
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const Sample& a = s[i];
        const Sample& b = s[i + 1];
        Chunk& chunk = ChunkAt(chunks, a.distance);
        MeshBuilder &m = chunk.covers, &glow = chunk.glow;
        const float span = b.distance - a.distance;
        const float left = -(a.halfWidth + C::kTunnelGap), right = C::GalleryRight(a.halfWidth) + 1.0f;
        const float leftB = -(b.halfWidth + C::kTunnelGap), rightB = C::GalleryRight(b.halfWidth) + 1.0f;
        // The wall: its face to the road, its top and back.
        m.color = concrete;
        QuadFacing(m, On(a, left, -0.4f), On(a, left, kRoofLow), On(b, leftB, kRoofLow), On(b, leftB, -0.4f), a.right);
        m.color = Shade(th.support, 1.0f);
        QuadFacing(m, On(a, left - kWall, -0.4f), On(a, left - kWall, kRoofLow + kRoof), On(b, leftB - kWall, kRoofLow + kRoof),
                   On(b, leftB - kWall, -0.4f), -a.right);
        // The roof: underside, top and its open edge.
        m.color = Shade(concrete, 1.15f);  // lit by the ambient light alone: a shade lighter
        QuadFacing(m, On(a, left, kRoofLow), On(a, right, kRoofLow), On(b, rightB, kRoofLow), On(b, leftB, kRoofLow), -a.up);
        m.color = Shade(th.support, 1.1f);
        QuadFacing(m, On(a, left - kWall, kRoofLow + kRoof), On(a, right, kRoofLow + kRoof), On(b, rightB, kRoofLow + kRoof),
                   On(b, leftB - kWall, kRoofLow + kRoof), a.up);
        QuadFacing(m, On(a, right, kRoofLow), On(a, right, kRoofLow + kRoof), On(b, rightB, kRoofLow + kRoof), On(b, rightB, kRoofLow), a.right);
        // A stripe along the wall at door height.
        const int n = int(a.distance / track.step);
        m.color = n % 2 ? th.kerbA : th.kerbB;
        QuadFacing(m, On(a, left + 0.03f, 0.9f), On(a, left + 0.03f, 1.5f), On(b, leftB + 0.03f, 1.5f), On(b, leftB + 0.03f, 0.9f), a.right);
        // Lamps between the beams.
        if (n % 3 == 1 && span > 1.0f) {
            glow.color = Color::FromBytes(0xFF, 0xE8, 0xB0);
            glow.transform = Frame(a);
            for (float x : {-3.0f, 3.0f}) glow.Box({x, kRoofLow - 0.08f, span}, {0.5f, 0.12f, 2.4f});
            glow.transform = Mat4(1.0f);
        }
    }
    // Every 12 m a pillar on the parapet and a beam across under the roof.
    DrawVerges(chunks, pieces, c, Shade(concrete, 0.7f));
    DrawPieces(chunks, pieces, c, {C::Kind::Parapet}, Shade(concrete, 0.95f));
    DrawPieces(chunks, pieces, c, {C::Kind::Pillar}, Shade(concrete, 0.9f));
    DrawPieces(chunks, pieces, c, {C::Kind::Beam}, Shade(th.support, 0.9f));
    // The ends of the wall and the roof.
    for (const float at : {c.from, c.to}) {
        const Sample p = track.Between(at);
        const float left = -(p.halfWidth + C::kTunnelGap), right = C::GalleryRight(p.halfWidth) + 1.0f;
        const float face = at == c.from ? -1.0f : 1.0f;
        MeshBuilder& m = ChunkAt(chunks, at).covers;
        m.color = Shade(th.support, 0.85f);
        QuadFacing(m, On(p, left - kWall, -0.4f), On(p, left, -0.4f), On(p, left, kRoofLow + kRoof), On(p, left - kWall, kRoofLow + kRoof),
                   p.direction * face);
        QuadFacing(m, On(p, left, kRoofLow), On(p, right, kRoofLow), On(p, right, kRoofLow + kRoof), On(p, left, kRoofLow + kRoof),
                   p.direction * face);
        // A band of hazard stripes across the roof's edge.
        for (int k = 0; k < 8; ++k) {
            m.color = k % 2 ? th.kerbA : th.kerbB;
            const float w = (right - left) / 8.0f;
            m.transform = Frame(p);
            m.Box({left + w * (float(k) + 0.5f), kRoofLow + kRoof * 0.5f, face * 0.03f}, {w, kRoof * 0.7f, 0.06f});
            m.transform = Mat4(1.0f);
        }
    }
}

// One renderer per mesh kind and chunk.
void EmitChunks(Chunks& chunks, Transform* rt) {
    for (auto& [key, c] : chunks) {
        // Road markings vanish in the haze first; the structure carries on further.
        auto far = [](GameObject* go, float metres) {
            if (auto* r = go->GetComponent<MeshRenderer>()) r->drawDistance = metres;
        };
        far(Renderer("Paint", rt, c.paint, true, 0.1f, false), 500);
        far(Renderer("Deck", rt, c.deck, true), 900);
        far(Renderer("Kerbs", rt, c.kerbs, true, 0.1f, false), 500);
        far(Renderer("Rails", rt, c.rails, true, 0.6f), 700);
        far(Renderer("Supports", rt, c.supports, true), 1200);
        far(Renderer("LoopLights", rt, c.glow, false, 0, false), 1200);
        far(Renderer("LoopBands", rt, c.bands, false, 0, false), 1200);
        far(Renderer("Covers", rt, c.covers, true, 0.15f), 1200);
    }
}

}  // namespace

GameObject* RoadDressing::Build(const LevelTheme& th, const TrackSurvey& track, const std::vector<std::pair<float, float>>& ramps,
                                Transform* parent, const std::vector<Cover>& covers, const std::vector<CoverPieces::Piece>& pieces) {
    GameObject* root = GameObject::Create("RoadDressing", parent);
    Chunks chunks;
    for (const Cover& c : covers) {
        if (c.kind == "tunnel") Tunnel(th, track, c, chunks, pieces);
        else if (c.kind == "gallery") Gallery(th, track, c, chunks, pieces);
    }
    RampChevrons(track, ramps, chunks);
    RoadEdges(th, track, ramps, chunks);
    LoopDressing(th, track, chunks);
    LoopTowers(th, track, chunks);
    EmitChunks(chunks, &root->transform());
    return root;
}

GameObject* RoadDressing::Arch(const std::string& kind, const LevelTheme& th, float hw, Transform* parent) {
    MeshBuilder m, glow, line;  // the arch, its lamps and banner, and the line across the road
    const float span = hw + 1.2f;
    if (kind == "finish") {
        const float h = 9.0f;
        for (float side : {-1.0f, 1.0f}) {
            m.color = Color::FromBytes(0x22, 0x22, 0x26);
            m.Box({side * span, h * 0.5f, 0}, {1.2f, h, 1.2f});
        }
        // A chequered banner, and a chequered band across the road.
        const int cols = 16;
        // The banner is lit from within: pure black and white whatever the light.
        for (int row = 0; row < 3; ++row)
            for (int c = 0; c < cols; ++c) {
                glow.color = (row + c) % 2 ? Color::FromBytes(0x10, 0x10, 0x10) : Color::FromBytes(0xFA, 0xFA, 0xFA);
                const float w = 2 * span / float(cols);
                glow.Box({-span + w * (float(c) + 0.5f), h - 0.6f - 0.9f * float(row), 0}, {w, 0.9f, 0.5f});
            }
        for (int row = 0; row < 2; ++row)
            for (int c = 0; c < cols; ++c) {
                line.color = (row + c) % 2 ? Color::FromBytes(0x12, 0x12, 0x12) : Color::FromBytes(0xFA, 0xFA, 0xFA);
                const float w = 2 * hw / float(cols);
                line.Box({-hw + w * (float(c) + 0.5f), 0.03f, -0.5f + float(row)}, {w, 0.04f, 1.0f});
            }
        glow.color = Color::FromBytes(0xFF, 0xD0, 0x2A);
        for (float side : {-1.0f, 1.0f}) glow.Box({side * span, h + 0.4f, 0}, {1.4f, 0.5f, 1.4f});
    } else if (kind == "start") {
        const float h = 8.0f;
        for (float side : {-1.0f, 1.0f}) {
            m.color = Color::FromBytes(0xE8, 0xE8, 0xEC);
            m.Box({side * span, h * 0.5f, 0}, {1.0f, h, 1.0f});
        }
        m.color = th.kerbA;
        m.Box({0, h - 0.7f, 0}, {2 * span + 1, 1.4f, 0.8f});
        m.color = Color::FromBytes(0x1A, 0x1A, 0x1E);
        m.Box({0, h - 2.0f, -0.1f}, {6.0f, 1.2f, 0.5f});
        // Start lights: red, amber and green lamps under the beam.
        const Color lamps[] = {Color::FromBytes(0xFF, 0x2A, 0x2A), Color::FromBytes(0xFF, 0xB0, 0x1A), Color::FromBytes(0x2A, 0xFF, 0x5A)};
        for (int i = 0; i < 3; ++i) {
            glow.color = lamps[i];
            glow.Box({-1.8f + 1.8f * float(i), h - 2.0f, -0.4f}, {0.8f, 0.8f, 0.2f});
        }
        // The start line.
        line.color = Color::FromBytes(0xFA, 0xFA, 0xFA);
        line.Box({0, 0.03f, 0}, {2 * hw, 0.04f, 0.8f});
    } else {  // save point
        const float h = 6.5f;
        const Color frame = Color::FromBytes(0x2A, 0xB8, 0xFF);
        glow.color = frame;
        for (float side : {-1.0f, 1.0f}) glow.Box({side * span, h * 0.5f, 0}, {0.45f, h, 0.45f});
        glow.Box({0, h, 0}, {2 * span + 0.45f, 0.45f, 0.45f});
        m.color = Shade(frame, 0.5f);
        for (float side : {-1.0f, 1.0f}) m.Box({side * span, 0.3f, 0}, {1.0f, 0.6f, 1.0f});
    }
    GameObject* root = Renderer(kind == "finish" ? "FinishArch" : kind == "start" ? "StartGate" : "SaveArch", parent, m, true, 0.2f);
    GameObject* lights = Renderer("Lights", &root->transform(), glow, false, 0, false);
    if (!line.empty()) Renderer("Line", &root->transform(), line, true, 0.2f);
    // The camera passes under every arch a few metres below its beam: the arch fades out on the
    // way instead of sweeping a band of colour over the top of the picture and the race display.
    // The start and finish gates are taller and wider, so they fill the top of the picture from
    // further off and fade from further off (the start gate stands 22 m ahead of the grid and is
    // whole for the start). The line across the road stays.
    const float fade = kind == "finish" || kind == "start" ? 20.0f : 14.0f;
    for (GameObject* go : {root, lights})
        if (auto* r = go->GetComponent<MeshRenderer>()) r->fadeNear = fade;
    return root;
}

GameObject* RoadDressing::GripBand(bool on, float hw, Transform* parent) {
    MeshBuilder glow;
    // Arrow-shaped bands across the road: blue where the grip takes hold, orange where it ends.
    glow.color = on ? Color::FromBytes(0x2A, 0xC8, 0xFF) : Color::FromBytes(0xFF, 0x8A, 0x2A);
    for (int k = 0; k < 3; ++k) {
        const float z = -1.2f + 1.2f * float(k);
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 inner(0, 0.06f, z + 0.8f), outer(side * (hw - 0.6f), 0.06f, z);
            const Vec3 back(0, 0, -0.45f);
            if (side > 0) glow.Quad(inner + back, inner, outer, outer + back);
            else glow.Quad(outer + back, outer, inner, inner + back);
        }
    }
    return Renderer(on ? "GripOnBand" : "GripOffBand", parent, glow, false, 0, false);
}

// The lit body of a deadly obstacle (`glow` false) or its glowing warning parts (true): stripes
// and bands that stay bright in any light, so danger reads by day and by night.
std::shared_ptr<Mesh> RoadDressing::DeadlyMesh(const LevelTheme& th, bool glow) {
    MeshBuilder m, g;
    switch (th.deadly) {
        case LevelTheme::Deadly::SpikedBlock:
            m.color = Color::FromBytes(0x2A, 0x2A, 0x30);
            m.Box({0, -0.3f, 0}, {2.0f, 1.4f, 2.0f});
            g.color = Color::FromBytes(0xFF, 0x1A, 0x1A);
            g.Box({0, -0.3f, 0}, {2.04f, 0.35f, 2.04f});
            m.color = Color::FromBytes(0xC8, 0xCC, 0xD4);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) m.Prism({-0.65f + 0.65f * float(i), 0.4f, -0.65f + 0.65f * float(j)}, 0.28f, 0.0f, 0.6f, 4);
            break;
        case LevelTheme::Deadly::Barrel:
            for (int i = 0; i < 3; ++i) {
                const Vec3 at = i < 2 ? Vec3(-0.5f + float(i), -1.0f, -0.4f) : Vec3(0, -1.0f, 0.5f);
                m.color = Color::FromBytes(0xD0, 0x20, 0x18);
                m.Prism(at, 0.48f, 0.48f, 1.7f, 10);
                g.color = Color::FromBytes(0xFF, 0x22, 0x12);
                g.Prism(at + Vec3(0, 0.5f, 0), 0.5f, 0.5f, 0.45f, 10, false);
                m.color = Color::FromBytes(0x1A, 0x1A, 0x1A);
                m.Prism(at + Vec3(0, 1.7f, 0), 0.3f, 0.3f, 0.06f, 10);
            }
            break;
        case LevelTheme::Deadly::Barrier:
            for (int k = 0; k < 6; ++k) {
                MeshBuilder& b = k % 2 ? m : g;
                b.color = k % 2 ? Color::FromBytes(0x1A, 0x1A, 0x1A) : Color::FromBytes(0xFF, 0xCC, 0x10);
                b.Frustum({-0.833f + 0.333f * float(k), -0.3f, 0}, {0.334f, 1.4f, 1.4f}, {0.334f, 0.5f});
            }
            g.color = Color::FromBytes(0xFF, 0x30, 0x20);
            g.Box({0, 0.55f, 0}, {0.3f, 0.3f, 0.3f});
            break;
    }
    return (glow ? g : m).Build(glow ? "DeadlyGlow" : "Deadly");
}

std::shared_ptr<Mesh> RoadDressing::PushableMesh(const LevelTheme& th) {
    MeshBuilder m;
    switch (th.pushable) {
        case LevelTheme::Pushable::Cone:
            m.color = Color::FromBytes(0x2A, 0x2A, 0x2A);
            m.Box({0, -0.55f, 0}, {1.0f, 0.1f, 1.0f});
            m.color = Color::FromBytes(0xFF, 0x6A, 0x10);
            m.Prism({0, -0.5f, 0}, 0.42f, 0.06f, 1.1f, 8);
            m.color = Color::FromBytes(0xFA, 0xFA, 0xFA);
            m.Prism({0, -0.1f, 0}, 0.3f, 0.24f, 0.2f, 8, false);
            break;
        case LevelTheme::Pushable::Crate:
            m.color = Color::FromBytes(0xB8, 0x84, 0x4A);
            m.Box({0, 0, 0}, {1.1f, 1.1f, 1.1f});
            m.color = Color::FromBytes(0x7A, 0x52, 0x28);
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) m.Box({0, y, z}, {1.2f, 0.16f, 0.16f});
            for (float x : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) m.Box({x, 0, z}, {0.16f, 1.2f, 0.16f});
            break;
        case LevelTheme::Pushable::Box:
            m.color = Color::FromBytes(0xD8, 0xB0, 0x78);
            m.Box({0, 0, 0}, {1.15f, 1.0f, 1.15f});
            m.color = Color::FromBytes(0xF0, 0xE0, 0xB0);
            m.Box({0, 0.5f, 0}, {0.3f, 0.04f, 1.17f});
            break;
    }
    return m.Build("Pushable");
}

}  // namespace nl
