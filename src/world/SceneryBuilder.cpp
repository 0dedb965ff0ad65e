/*
 * Builds the landscape around a surveyed track: terrain, roadside strips, a distant horizon,
 * clouds, and props placed from the theme's weighted list. Build derives one GroundRule from the
 * survey, and the terrain mesh, the verges and the prop placement all ask it for heights, so they
 * agree on where the ground is. Shapes are appended to MeshBuilders in local coordinates after
 * Place has set the transform, then Renderer turns each merged builder into a game object. Ground
 * noise depends on position and seed alone, while horizon, clouds and props draw in turn from one
 * random generator, so an added or removed draw shifts everything placed after it.
 */
#include "world/SceneryBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace nl {

namespace {

using Theme = LevelTheme;
constexpr float kPi = 3.14159265f;
constexpr float kPropsDrawDistance = 480.0f;   // m
constexpr float kLightsDrawDistance = 600.0f;  // m: lit windows, signs and flags carry further
constexpr float kArea = 120.0f;                // m: side of the areas the props are merged by
constexpr float kDetailArea = 60.0f;           // m: the same for small props (a low preset draws them only near)
constexpr float kGroundFarDistance = 1200.0f;  // m: ground chunks farther off have cells twice the size

// ---- noise --------------------------------------------------------------------------------------

float Hash(int x, int z, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so negative cell numbers and large products are
    // fine here. The low 24 bits are kept because a float holds them exactly; dividing by 0xFFFFFF
    // gives 0 to 1 with both ends included.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(z) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF);
}

float ValueNoise(float x, float z, uint32_t seed) {
    const int ix = int(std::floor(x)), iz = int(std::floor(z));
    const float fx = x - float(ix), fz = z - float(iz);
    const float ux = fx * fx * (3 - 2 * fx), uz = fz * fz * (3 - 2 * fz);
    const float a = Hash(ix, iz, seed), b = Hash(ix + 1, iz, seed), c = Hash(ix, iz + 1, seed), d = Hash(ix + 1, iz + 1, seed);
    return glm::mix(glm::mix(a, b, ux), glm::mix(c, d, ux), uz);
}

// 0..1, features of about `scale` m.
float Fbm(float x, float z, float scale, uint32_t seed) {
    // Four octaves with weights 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375; dividing by that sum
    // restores the full 0..1 range.
    float sum = 0, amp = 0.5f, norm = 0;
    x /= scale;
    z /= scale;
    for (int o = 0; o < 4; ++o) {
        sum += amp * ValueNoise(x, z, seed + uint32_t(o) * 17u);
        norm += amp;
        // A factor slightly off 2, together with the new seed per octave, keeps the grids of the
        // octaves from lining up and showing as a pattern.
        x *= 2.03f;
        z *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

// Eased step from 0 at `a` to 1 at `b`, flat outside that range. `a` and `b` must differ, since
// their difference is the divisor. Smooth(150, 420, 285) is halfway and gives 0.5.
float Smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// `t` is not clamped, so callers pass 0..1. The result is opaque whatever the alpha of the inputs.
Color Mix(const Color& a, const Color& b, float t) {
    return Color(glm::mix(a.r, b.r, t), glm::mix(a.g, b.g, t), glm::mix(a.b, b.b, t), 1);
}

// Each channel is capped at 1 separately, so brightening an already bright colour also shifts its
// hue towards white.
Color Shade(const Color& c, float k) { return Color(std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), 1); }

// Mean ground level under the track. It is the level the terrain settles to far from the road; an
// empty survey gives 0 instead of dividing by zero.
float BaseY(const TrackSurvey& t) {
    float sum = 0;
    for (const auto& s : t.samples) sum += s.groundY;
    return t.samples.empty() ? 0 : sum / float(t.samples.size());
}

// Lies 5 m under the lowest ground along the road, which keeps the sea below every stretch. Needs
// at least one sample, otherwise the starting value of 1e9 shows through.
float SeaY(const TrackSurvey& t) {
    float lowest = 1e9f;
    for (const auto& s : t.samples) lowest = std::min(lowest, s.groundY);
    return lowest - 5.0f;
}

// ---- props --------------------------------------------------------------------------------------

struct Builders {
    // Two meshes per group, because lit surfaces and self-bright ones need different materials:
    // `lit` is drawn with lighting and shadows, `glow` without either.
    MeshBuilder lit, glow;
};

// Points both builders at one prop's position, so the prop functions can model around the origin
// with y = 0 at the ground. Yaw is in degrees. The transform stays set until the next call, so it
// must come before the shapes of each prop.
void Place(Builders& b, const Vec3& at, float yaw, float scale = 1.0f) {
    const Mat4 m = glm::translate(Mat4(1.0f), at) * glm::mat4_cast(math::Euler(0, yaw, 0)) * glm::scale(Mat4(1.0f), Vec3(scale));
    b.lit.transform = m;
    b.glow.transform = m;
}

// Sponsor colours of the hoardings along the road.
const Color kHoardingInks[] = {Color::FromBytes(0xFF, 0x3A, 0x3A), Color::FromBytes(0xFF, 0x9A, 0x1E), Color::FromBytes(0xF7, 0xE0, 0x2A),
                               Color::FromBytes(0x9A, 0xE8, 0x2A), Color::FromBytes(0x2A, 0xD0, 0x6A), Color::FromBytes(0x2A, 0xE0, 0xE8),
                               Color::FromBytes(0x2A, 0x7A, 0xFF), Color::FromBytes(0x9A, 0x4A, 0xFF), Color::FromBytes(0xFF, 0x4A, 0xC8)};

// Used for billboards and for the crowd in the stands. The index is drawn as u * 5.99, which stays
// at 5 or below even if the draw rounds up to 1; the other colour lists use the same trick with
// their own sizes, so a changed list needs a changed factor.
const Color kBillboardInks[] = {Color::FromBytes(0xF2, 0x3A, 0x3A), Color::FromBytes(0x2A, 0x9A, 0xF0),
                                Color::FromBytes(0xF7, 0xC8, 0x1E), Color::FromBytes(0x3A, 0xC8, 0x5A),
                                Color::FromBytes(0xB0, 0x4A, 0xE8), Color::FromBytes(0xFF, 0x8A, 0x1E)};

// A tapered trunk with two cones. The lower cone starts 0.3 m below the trunk's top and the upper
// one starts inside the lower, so no gap shows between them. With a trunk of 2 to 3.5 m the whole
// tree stands 7.2 to 8.7 m tall.
void Tree(Builders& b, std::mt19937& rng, const Theme& th) {
    std::uniform_real_distribution<float> u(0, 1);
    const float h = 2.0f + u(rng) * 1.5f;
    b.lit.color = Color::FromBytes(0x7A, 0x52, 0x32);
    b.lit.Prism({0, 0, 0}, 0.35f, 0.25f, h, 5);
    const Color leaf = Mix(Color::FromBytes(0x2E, 0x8A, 0x3A), Color::FromBytes(0x5A, 0xB0, 0x3E), u(rng));
    b.lit.color = th.name == "dusk" ? Shade(leaf, 0.85f) : leaf;
    b.lit.Prism({0, h - 0.3f, 0}, 2.6f, 0.0f, 4.0f, 7);
    b.lit.color = Shade(b.lit.color, 1.15f);
    b.lit.Prism({0, h + 2.0f, 0}, 1.9f, 0.0f, 3.2f, 7);
}

void Palm(Builders& b, std::mt19937& rng) {
    std::uniform_real_distribution<float> u(0, 1);
    const float lean = 0.6f + u(rng) * 0.8f;
    b.lit.color = Color::FromBytes(0x9A, 0x72, 0x48);
    Vec3 p(0);
    // The trunk is four upright boxes whose sideways step grows with i, which reads as a bend.
    // Each box is 2.3 m tall for a rise of 2.2 m, so they overlap. Afterwards p is the crown: 8.8
    // m up and 1.75 * lean to the side.
    for (int i = 0; i < 4; ++i) {
        const Vec3 q = p + Vec3(lean * 0.35f * float(i + 1) * 0.5f, 2.2f, 0);
        const Vec3 mid = (p + q) * 0.5f;
        b.lit.Box(mid, {0.45f - 0.05f * float(i), 2.3f, 0.45f - 0.05f * float(i)});
        p = q;
    }
    const Color leaf = Color::FromBytes(0x3A, 0xA0, 0x3A);
    for (int k = 0; k < 7; ++k) {
        const float a = 2 * kPi * float(k) / 7 + u(rng) * 0.3f;
        const Vec3 dir(std::cos(a), 0, std::sin(a)), side(-std::sin(a), 0, std::cos(a));
        // The middle of a frond lies 0.5 m above the crown and its tip 1.6 m below, which makes
        // the leaf arch over and droop.
        const Vec3 tip = p + dir * 4.2f + Vec3(0, -1.6f, 0), mid = p + dir * 2.2f + Vec3(0, 0.5f, 0);
        b.lit.color = k % 2 ? leaf : Shade(leaf, 1.2f);
        // Each leaf triangle is added twice with opposite winding, since a single face would
        // vanish when seen from behind.
        b.lit.Triangle(p, mid + side * 0.8f, mid - side * 0.8f);
        b.lit.Triangle(p, mid - side * 0.8f, mid + side * 0.8f);
        b.lit.Triangle(mid + side * 0.8f, tip, mid - side * 0.8f);
        b.lit.Triangle(mid - side * 0.8f, tip, mid + side * 0.8f);
    }
    b.lit.color = Color::FromBytes(0x6A, 0x4A, 0x20);
    b.lit.Blob(p + Vec3(0, -0.2f, 0), Vec3(0.5f), 5);
}

void Flowers(Builders& b, std::mt19937& rng) {
    std::uniform_real_distribution<float> u(0, 1);
    b.lit.color = Color::FromBytes(0x4A, 0x9A, 0x3A);
    b.lit.Blob({0, 0.35f, 0}, {1.3f, 0.5f, 1.2f}, 6);
    const Color blooms[] = {Color::FromBytes(0xFF, 0x4A, 0xC8), Color::FromBytes(0x9A, 0x4A, 0xFF), Color::FromBytes(0xFF, 0xE0, 0x3A),
                            Color::FromBytes(0xFF, 0x5A, 0x4A), Color::FromBytes(0xF8, 0xF8, 0xF8)};
    // Drawn once per clump, so all seven blooms share a colour. They go into the glow mesh and
    // stay vivid in a dark theme, while the green mound under them is lit.
    const Color bloom = blooms[size_t(u(rng) * 4.99f)];
    for (int k = 0; k < 7; ++k) {
        const float a = 6.2831853f * float(k) / 7.0f + u(rng);
        b.glow.color = bloom;
        b.glow.Blob({std::cos(a) * 0.9f * u(rng), 0.8f + 0.1f * u(rng), std::sin(a) * 0.9f * u(rng)}, Vec3(0.22f), 4);
    }
}

// A hut painted in a bright colour under a white roof (beach huts, desert stalls).
void Hut(Builders& b, std::mt19937& rng) {
    std::uniform_real_distribution<float> u(0, 1);
    b.lit.color = kHoardingInks[size_t(u(rng) * 8.99f)];
    b.lit.Box({0, 1.3f, 0}, {3.2f, 2.6f, 2.8f});
    b.lit.color = Color::FromBytes(0xF4, 0xF4, 0xF0);
    // Four sides and a top radius of 0 make a pyramid that starts exactly at the top of the 2.6 m
    // walls.
    b.lit.Prism({0, 2.6f, 0}, 2.6f, 0.0f, 1.6f, 4);
}

void Bush(Builders& b, std::mt19937& rng) {
    std::uniform_real_distribution<float> u(0, 1);
    b.lit.color = Mix(Color::FromBytes(0x3A, 0x8A, 0x2E), Color::FromBytes(0x6A, 0xB0, 0x3A), u(rng));
    b.lit.Blob({0, 0.7f, 0}, {1.6f + u(rng), 1.1f, 1.5f + u(rng)}, 6);
}

// The theme's name picks the stone colour, with grey for names not listed. The size s runs from
// 1.2 to 3.7, and the centre sits at only 0.35 * s, so the underside is buried and a slope leaves
// no visible gap.
void Rock(Builders& b, std::mt19937& rng, const Theme& th) {
    std::uniform_real_distribution<float> u(0, 1);
    const Color base = th.name == "canyon" ? Color::FromBytes(0xA8, 0x5A, 0x3A)
                       : th.name == "neon" ? Color::FromBytes(0x3A, 0x34, 0x5A)
                                           : Color::FromBytes(0x8A, 0x8A, 0x86);
    b.lit.color = Shade(base, 0.85f + 0.3f * u(rng));
    const float s = 1.2f + 2.5f * u(rng);
    b.lit.Blob({0, s * 0.35f, 0}, {s * (0.9f + 0.4f * u(rng)), s * 0.8f, s * (0.8f + 0.4f * u(rng))}, 5);
}

void Cactus(Builders& b, std::mt19937& rng) {
    std::uniform_real_distribution<float> u(0, 1);
    const float h = 3.5f + 2.5f * u(rng);
    b.lit.color = Color::FromBytes(0x3E, 0x8A, 0x3A);
    b.lit.Prism({0, 0, 0}, 0.45f, 0.4f, h, 6);
    b.lit.Blob({0, h, 0}, {0.4f, 0.35f, 0.4f}, 6);
    for (int side : {-1, 1}) {
        // Each arm is left out a quarter of the time, so a cactus can have two arms, one or none.
        if (u(rng) < 0.25f) continue;
        const float y = h * (0.35f + 0.25f * u(rng));
        // The horizontal piece spans 0.2 to 1.3 m from the axis: it begins inside the trunk and
        // ends around the upright at 1.15 m, which joins all three without a seam.
        b.lit.Box({float(side) * 0.75f, y, 0}, {1.1f, 0.55f, 0.55f});
        b.lit.Prism({float(side) * 1.15f, y, 0}, 0.3f, 0.28f, 1.6f + u(rng), 6);
    }
}

void Lamp(Builders& b, const Theme& th) {
    b.lit.color = Color::FromBytes(0x5A, 0x5E, 0x66);
    b.lit.Prism({0, 0, 0}, 0.16f, 0.12f, 7.5f, 6);
    // The arm hangs over the road (local -z faces it).
    b.lit.Box({0, 7.4f, -0.9f}, {0.2f, 0.15f, 1.8f});
    b.glow.color = th.glow;
    // The lamp head overlaps the underside of the arm near its far end, on the side that put turns
    // towards the road.
    b.glow.Box({0, 7.25f, -1.7f}, {0.45f, 0.2f, 0.7f});
}

void NeonPost(Builders& b, std::mt19937& rng) {
    std::uniform_real_distribution<float> u(0, 1);
    b.lit.color = Color::FromBytes(0x2A, 0x26, 0x3A);
    b.lit.Box({0, 4, 0}, {0.35f, 8, 0.35f});
    const Color neon[] = {Color::FromBytes(0xFF, 0x2A, 0xBF), Color::FromBytes(0x3A, 0xF0, 0xFF), Color::FromBytes(0xB8, 0xFF, 0x3A),
                          Color::FromBytes(0xFF, 0xA0, 0x2A)};
    b.glow.color = neon[size_t(u(rng) * 3.99f)];
    b.glow.Box({0, 4, 0.22f}, {0.12f, 7.4f, 0.1f});
    b.glow.Box({0, 8.1f, 0}, {2.4f, 0.14f, 0.14f});
    b.glow.Box({0, 6.2f, 0}, {1.6f, 0.12f, 0.12f});
}

// `lit` means lit up by itself: true sends the coloured faces to the glow mesh, false to the
// ordinary lit one. Frame and posts are lit by the scene in both cases.
void Billboard(Builders& b, std::mt19937& rng, bool lit) {
    std::uniform_real_distribution<float> u(0, 1);
    b.lit.color = Color::FromBytes(0x4A, 0x4A, 0x52);
    for (float x : {-3.2f, 3.2f}) b.lit.Box({x, 3.0f, 0}, {0.35f, 6.0f, 0.35f});
    b.lit.color = Color::FromBytes(0xF2, 0xF2, 0xEE);
    b.lit.Box({0, 7.6f, 0}, {9.0f, 4.4f, 0.3f});
    const Color ink = kBillboardInks[size_t(u(rng) * 5.99f)];
    const Color ink2 = kBillboardInks[size_t(u(rng) * 5.99f)];
    MeshBuilder& face = lit ? b.glow : b.lit;
    // Both sides are painted, because billboards are placed at a random yaw. The board is 0.3 m
    // thick, so a face centred at 0.17 stands just proud of it, and the white bar at 0.187 stands
    // proud of the face; equal depths would flicker.
    for (float z : {-0.17f, 0.17f}) {
        face.color = ink;
        face.Box({-1.6f, 7.6f, z}, {5.0f, 3.6f, 0.04f});
        face.color = ink2;
        face.Box({2.6f, 7.6f, z}, {2.8f, 3.6f, 0.04f});
        face.color = Color::FromBytes(0xFF, 0xFF, 0xFF);
        face.Box({-1.6f, 7.0f, z * 1.1f}, {3.6f, 0.5f, 0.04f});
    }
}

void Building(Builders& b, std::mt19937& rng, const Theme& th, float maxHeight) {
    std::uniform_real_distribution<float> u(0, 1);
    const float w = 10 + 12 * u(rng), d = 10 + 12 * u(rng);
    // Runs from 10 to 58 m before the cap. Multiplying two draws makes small values far more
    // likely, so tall buildings are rare among low ones.
    const float h = std::min(maxHeight, 10 + 40 * u(rng) * u(rng) + 8 * u(rng));
    const Color walls[] = {Color::FromBytes(0x8A, 0x8E, 0xA0), Color::FromBytes(0xC8, 0xA0, 0x80), Color::FromBytes(0x6A, 0x7A, 0x9A),
                           Color::FromBytes(0xA8, 0x6A, 0x5A), Color::FromBytes(0x5A, 0x5A, 0x6A), Color::FromBytes(0xD0, 0xC8, 0xB8)};
    Color wall = walls[size_t(u(rng) * 5.99f)];
    if (th.name == "neon") wall = Shade(wall, 0.35f);
    b.lit.color = wall;
    // The box reaches from 2 m below the origin up to h. The buried part keeps the downhill side
    // closed on sloping ground.
    b.lit.Box({0, h * 0.5f - 1.0f, 0}, {w, h + 2.0f, d});
    b.lit.color = Shade(wall, 0.7f);
    b.lit.Box({w * 0.15f, h + 1.0f, -d * 0.1f}, {w * 0.35f, 2.0f, d * 0.3f});
    // Windows: a ribbon of glass round every floor, lit on most floors, dark on some.
    for (float y = 3.0f; y < h - 1.5f; y += 3.6f) {
        // One draw decides a whole floor, so its ribbon is lit or dark all the way round. Floors
        // start at 3 m and repeat every 3.6 m up to 1.5 m below the roof: a 20 m building gets
        // five.
        const bool lit = u(rng) < 0.7f;
        MeshBuilder& m = lit ? b.glow : b.lit;
        m.color = lit ? th.glow : Shade(wall, 0.4f);
        // Sides 0 and 1 are the walls facing -z and +z, sides 2 and 3 those facing -x and +x. The
        // panel sits 0.05 m outside the wall so the two don't fight for the same depth, and is 1.6
        // m shorter than the wall, leaving 0.8 m bare at each corner.
        for (int side = 0; side < 4; ++side) {
            const bool alongX = side < 2;
            const float sign = side % 2 ? 1.0f : -1.0f;
            const float span = alongX ? w : d, off = (alongX ? d : w) * 0.5f + 0.05f;
            const Vec3 at = alongX ? Vec3(0, y, sign * off) : Vec3(sign * off, y, 0);
            const Vec3 normal = alongX ? Vec3(0, 0, sign) : Vec3(sign, 0, 0);
            m.Panel(at, normal, {0, 1, 0}, span - 1.6f, 1.7f);
        }
    }
}

// Rows climb along +z, so the front is at -z and the caller's yaw must turn that side to the road.
// The length runs along local x.
void Stand(Builders& b, std::mt19937& rng, float length) {
    std::uniform_real_distribution<float> u(0, 1);
    for (int step = 0; step < 5; ++step) {
        b.lit.color = step % 2 ? Color::FromBytes(0xC8, 0xC8, 0xD0) : Color::FromBytes(0xA8, 0xAC, 0xB8);
        // Each step is a solid block from the ground to 1.2 + 1.8 * step, so nothing is open
        // underneath: step 4 has its centre at 4.2 and height 8.4, which puts its top at 8.4 m.
        b.lit.Box({0, 0.6f + 0.9f * float(step), 1.6f * float(step)}, {length, 1.2f + 1.8f * float(step), 1.6f});
        // The crowd: dots of colour on every step.
        for (float x = -length * 0.5f + 0.6f; x < length * 0.5f - 0.4f; x += 0.9f) {
            if (u(rng) < 0.25f) continue;
            b.lit.color = kBillboardInks[size_t(u(rng) * 5.99f)];
            // The figures stand on their step's top, sunk 5 cm into it. On the last step they
            // reach 9.05 m, which clears the roof's underside at 10.05 m; more steps would need a
            // higher roof.
            b.lit.Box({x, 1.5f + 1.8f * float(step), 1.6f * float(step) - 0.2f}, {0.5f, 0.7f, 0.4f});
        }
    }
    b.lit.color = Color::FromBytes(0xE0, 0x30, 0x30);
    b.lit.Box({0, 10.2f, 4.0f}, {length + 1, 0.3f, 9.0f});
    b.lit.color = Color::FromBytes(0x5A, 0x5E, 0x66);
    for (float x : {-length * 0.5f, length * 0.5f}) b.lit.Box({x, 5.0f, 7.6f}, {0.4f, 10.2f, 0.4f});
}

// ---- ground -------------------------------------------------------------------------------------

struct GroundRule {
    // The one rule for the height and colour of the ground. It keeps references to the theme and
    // the survey, so it must not outlive them.
    const Theme& th;
    const TrackSurvey& track;
    uint32_t seed;
    float baseY, seaY;
    Vec2 centre;
    float radius;  // terrain reaches this far from the centre

    // Starts from the level of the nearest road sample, adds the relief of the theme's ground
    // type, then lowers the rim. Needs at least one sample. Callers that also need the road
    // distance can take it through `roadDistance` and avoid a second search.
    float Height(float x, float z, float* roadDistance = nullptr) const {
        size_t ni = 0;
        const float d = track.DistanceToRoad(x, z, &ni, 420.0f);
        if (roadDistance) *roadDistance = d;
        // Follows the nearest road's level up to 150 m away and fades to the track's mean by 420
        // m, halfway at 285 m. Past 420 m the nearest sample no longer matters, which hides jumps
        // where the nearest stretch changes; keep this limit and the one given to the search
        // together.
        const float g = glm::mix(track.samples[ni].groundY, baseY, Smooth(150, 420, d));
        // Kept 1.4 m below the road's ground level, so the coarse terrain triangles don't poke
        // through the road surface; the verges bridge the step.
        const float nearY = g - 1.4f;
        // Zero within 18 m of the road and full from 170 m, so hills and dunes cannot rise into
        // the track.
        const float w = Smooth(18, 170, d);
        const float n = Fbm(x, z, 260, seed);
        float h = nearY;
        switch (th.ground) {
            // The noise term spans -0.35 to 1.25, so a hillHeight of 40 gives hollows down to 14 m
            // and hills up to 50 m around the base level.
            case Theme::Ground::Hills: h = nearY + w * th.hillHeight * (n * 1.6f - 0.35f); break;
            case Theme::Ground::Dunes: {
                // Parallel ridges from a sine across x and z; adding the noise to its phase bends
                // them so they don't run dead straight.
                const float dune = 0.5f + 0.5f * std::sin(x * 0.018f + z * 0.011f + n * 6.0f);
                h = nearY + w * th.hillHeight * (0.25f + 0.75f * dune) * n * 1.3f;
                break;
            }
            case Theme::Ground::Coast: {
                const float land = nearY + w * th.hillHeight * (n * 1.5f - 0.3f);
                // Sea needs both distance and low noise: it begins 110 m from the road and is
                // complete at 360 m, while noise above 0.8 leaves headlands standing. At 235 m
                // with noise under 0.62 the ground is halfway between the land's height and the
                // sea floor.
                const float shore = Smooth(110, 360, d) * (1.0f - Smooth(0.62f, 0.8f, Fbm(x, z, 500, seed + 5)));
                h = glm::mix(land, seaY - 14.0f, shore);
                break;
            }
            case Theme::Ground::City: h = nearY; break;
        }
        // The edge of the terrain sinks to the far plane.
        const float r = glm::length(Vec2(x, z) - centre);
        // On land this equals the level of the far plane that BuildGround lays outside, so the rim
        // meets it without a step. On a coast it is the sea floor, hidden under the water.
        const float floorY = th.ground == Theme::Ground::Coast ? seaY - 14.0f : baseY - 2.5f;
        return glm::mix(h, floorY, Smooth(radius * 0.8f, radius, r));
    }

    // Takes the height and road distance the caller already has instead of working them out again.
    // The shifted coordinates and separate seed keep the colour patches from following the shapes
    // of the hills.
    Color Paint(float x, float z, float h, float d) const {
        const float n = Fbm(x + 500, z - 300, 90, seed + 11);
        Color c = Mix(th.groundA, th.groundB, n);
        switch (th.ground) {
            case Theme::Ground::Coast:
                if (h < seaY + 2.5f) c = th.verge;  // beaches
                break;
            case Theme::Ground::City: {
                // Blocks: asphalt squares with parks between them.
                const int bx = int(std::floor(x / 70)), bz = int(std::floor(z / 70));
                // All points of a 70 m block hash the same cell, so the block has one colour;
                // about 35 in 100 come out as parks.
                c = Hash(bx, bz, seed) < 0.35f ? th.groundB : th.groundA;
                break;
            }
            case Theme::Ground::Hills:
                if (th.name == "neon") {
                    const float gx = std::fabs(std::fmod(std::fabs(x), 60.0f) - 30.0f), gz = std::fabs(std::fmod(std::fabs(z), 60.0f) - 30.0f);
                    if (std::max(gx, gz) > 28.5f) c = Color::FromBytes(0x6A, 0x2A, 0xC8);  // the glowing grid of the plain
                }
                break;
            default: break;
        }
        // Pure verge colour up to 8 m from the road, fading into the ground by 30 m, so the
        // terrain matches the strips BuildVerges lays over it.
        if (d < 30) c = Mix(th.verge, c, Smooth(8, 30, d));
        return c;
    }
};

// Makes one object with its own mesh and material. Shadow casting is set on the material and on
// the renderer alike. The object is returned so callers can add a draw distance or a far mesh.
GameObject* Renderer(const std::string& name, Transform* parent, const MeshBuilder& b, bool lit, bool fog, bool shadows,
                     float specular = 0, int queue = Material::kQueueGeometry) {
    GameObject* go = GameObject::Create(name, parent);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = b.Build(name.c_str());
    auto mat = std::make_shared<Material>(Color::White());
    mat->lit = lit;
    mat->fog = fog;
    mat->specular = specular;
    mat->castShadows = shadows;
    mat->renderQueue = queue;
    r->material = mat;
    r->castShadows = shadows;
    return go;
}

void BuildGround(const GroundRule& g, Transform* parent) {
    // 72 cells and 73 grid points a side. kCells must stay even: the far mesh walks in steps of
    // two, and with an odd count its last cell would read past the chunk, and in the last row past
    // the grid.
    constexpr int kChunks = 4, kCells = 18;  // per chunk side
    const float size = g.radius * 2;
    const float cell = size / float(kChunks * kCells);
    const int n = kChunks * kCells + 1;
    // Heights and road distances are worked out once per grid point, because each costs a road
    // search and several noise lookups. Chunks share the points on their borders, so neighbours at
    // the same detail meet exactly.
    std::vector<float> hs(size_t(n * n)), ds(size_t(n * n));
    auto X = [&](int i) { return g.centre.x - g.radius + cell * float(i); };
    auto Z = [&](int j) { return g.centre.y - g.radius + cell * float(j); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) hs[size_t(j * n + i)] = g.Height(X(i), Z(j), &ds[size_t(j * n + i)]);
    auto P = [&](int a, int c) { return Vec3(X(a), hs[size_t(c * n + a)], Z(c)); };
    // The cells of one chunk, `step` grid points wide. Far off a chunk is drawn with cells twice
    // the size; a skirt hangs from its edges into the ground, so where its straight edge passes
    // over or under the finer neighbour's there is ground colour and not a crack.
    auto chunkMesh = [&](int cx, int cz, int step) {
        MeshBuilder b;
        const int i0 = cx * kCells, i1 = i0 + kCells, j0 = cz * kCells, j1 = j0 + kCells;
        const Vec3 down(0, -cell * 0.5f, 0);
        for (int j = j0; j < j1; j += step)
            for (int i = i0; i < i1; i += step) {
                const Vec3 p00 = P(i, j), p10 = P(i + step, j), p01 = P(i, j + step), p11 = P(i + step, j + step);
                const float h = (p00.y + p10.y + p01.y + p11.y) * 0.25f;
                // The smallest road distance of three corners colours the cell, so one that
                // touches the roadside with any of these counts as near and takes the verge
                // colour.
                const float d = std::min({ds[size_t(j * n + i)], ds[size_t(j * n + i + step)], ds[size_t((j + step) * n + i)]});
                const float half = cell * 0.5f * float(step);
                const Color c = g.Paint(p00.x + half, p00.z + half, h, d);
                b.color = c;
                // Up-facing (clockwise from above in a left-handed frame).
                b.Triangle(p00, p01, p11);
                // The second triangle is slightly darker, which gives the flat-coloured cells a
                // faceted look.
                b.color = Shade(c, 0.96f);
                b.Triangle(p00, p11, p10);
                // Skirts are for the coarse mesh only; full-detail chunks match along their
                // borders and need none.
                if (step == 1) continue;
                // Skirt faces look out of the chunk (the camera is outside a far chunk).
                b.color = Shade(c, 0.9f);
                // Only cells on the chunk's border get a skirt, one test per side, so a corner
                // cell gets two. The corner order differs per side to keep each face turned
                // outwards.
                if (j == j0) b.Quad(p00, p10, p10 + down, p00 + down);
                if (j + step == j1) b.Quad(p11, p01, p01 + down, p11 + down);
                if (i == i0) b.Quad(p01, p00, p00 + down, p01 + down);
                if (i + step == i1) b.Quad(p10, p11, p11 + down, p10 + down);
            }
        return b;
    };
    for (int cz = 0; cz < kChunks; ++cz)
        for (int cx = 0; cx < kChunks; ++cx) {
            const std::string name = "Ground" + std::to_string(cz * kChunks + cx);
            GameObject* go = Renderer(name, parent, chunkMesh(cx, cz, 1), true, true, false, 0, Material::kQueueGround);
            auto* r = go->GetComponent<MeshRenderer>();
            // Uses every second point of the same grid, so the shape stays close to the near mesh
            // when the renderer switches at the far distance.
            r->farMesh = chunkMesh(cx, cz, 2).Build((name + "Far").c_str());
            r->farMeshDistance = kGroundFarDistance;
        }
    // The far plane beyond the terrain: land, or the sea to the horizon.
    MeshBuilder far;
    const bool sea = g.th.ground == Theme::Ground::Coast;
    far.color = sea ? g.th.water : Shade(g.th.groundA, 0.95f);
    // Must match the floor that GroundRule::Height sinks the rim to on land; change both together.
    const float y = sea ? g.seaY : g.baseY - 2.5f, R = 9000;
    const Vec3 c(g.centre.x, y, g.centre.y);
    const Vec3 outer[4] = {c + Vec3(-R, 0, -R), c + Vec3(-R, 0, R), c + Vec3(R, 0, R), c + Vec3(R, 0, -R)};
    if (sea) {
        // The sea runs in under the terrain: it is the water of the shore too.
        far.Quad(outer[0], outer[1], outer[2], outer[3]);
    } else {
        // Land only from a little inside the terrain's edge outwards: under the terrain it would
        // cover most of the picture, unseen, and every one of those pixels would still be tested.
        const float h = g.radius - 2 * cell;
        const Vec3 inner[4] = {c + Vec3(-h, 0, -h), c + Vec3(-h, 0, h), c + Vec3(h, 0, h), c + Vec3(h, 0, -h)};
        // Both corner lists go round in the same order, so quad k joins side k of the outer square
        // to side k of the hole, and the modulo closes the frame at the last one.
        for (int k = 0; k < 4; ++k) far.Quad(outer[k], outer[(k + 1) % 4], inner[(k + 1) % 4], inner[k]);
    }
    // Only water gets a highlight. The background queue is the one the horizon and clouds use too.
    Renderer(sea ? "Sea" : "FarGround", parent, far, true, true, false, sea ? 0.6f : 0.0f, Material::kQueueBackground);
}

// Verges: a strip beside the road from its edge down to the ground, where the road lies on it.
void BuildVerges(const GroundRule& g, Transform* parent) {
    // Splitting by 250 m of track lets distant stretches be dropped by the draw distance set at
    // the end, instead of one mesh for the whole course.
    std::map<int, MeshBuilder> chunks;  // per 250 m of track
    const auto& s = g.track.samples;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const auto& a = s[i];
        const auto& c = s[i + 1];
        MeshBuilder& b = chunks[int(a.distance / 250.0f)];
        // A segment is left out if either end is raised, so no strip hangs from a deck down to the
        // ground.
        if (a.raised || c.raised) continue;
        for (float side : {-1.0f, 1.0f}) {
            // From the road's edge (banked curves lift one edge and drop the other) outwards.
            auto edge = [&](const TrackSurvey::Sample& m, float out) {
                const Vec3 e = m.position + m.right * (side * m.halfWidth);
                // The road's right vector is flattened first, so on a banked curve the strip runs
                // level outwards from the tilted edge instead of continuing the bank.
                Vec3 flat(m.right.x, 0, m.right.z);
                flat = math::SafeNormalize(flat) * side;
                const Vec3 p = e + flat * out;
                // Starts 6 cm under the road's edge to avoid fighting with its surface and falls 2
                // cm per metre: 4 m out it is 0.14 m below the edge.
                return Vec3(p.x, e.y - 0.06f - out * 0.02f, p.z);
            };
            auto outer = [&](const TrackSurvey::Sample& m) {
                const Vec3 e = edge(m, 14.0f);
                // The outer line, 14 m out, follows the terrain where that is lower, but stays at
                // least 0.4 m below the strip's own slope, so the verge falls away from the road
                // even beside a rise.
                return Vec3(e.x, std::min(e.y - 0.4f, g.Height(e.x, e.z)), e.z);
            };
            const Vec3 a0 = edge(a, 0.0f), c0 = edge(c, 0.0f), a1 = edge(a, 4.0f), c1 = edge(c, 4.0f), a2 = outer(a), c2 = outer(c);
            // The brightness changes every three samples, giving faint bands across the grass that
            // help to show speed.
            b.color = Shade(g.th.verge, (i / 3) % 2 ? 1.0f : 0.94f);
            // Left and right mirror each other, so the corner order has to flip to keep both
            // strips facing up.
            if (side > 0) {
                b.Quad(a0, c0, c1, a1);
                b.color = Mix(g.th.verge, g.th.groundA, 0.5f);
                b.Quad(a1, c1, c2, a2);
            } else {
                b.Quad(a0, a1, c1, c0);
                b.color = Mix(g.th.verge, g.th.groundA, 0.5f);
                b.Quad(a1, a2, c2, c1);
            }
        }
    }
    for (auto& [key, b] : chunks) Renderer("Verges", parent, b, true, true, false)->GetComponent<MeshRenderer>()->drawDistance = 800;
}

void BuildHorizon(const GroundRule& g, std::mt19937& rng, Transform* parent) {
    std::uniform_real_distribution<float> u(0, 1);
    MeshBuilder b, lights;
    // Rings are built around the level of the far plane or the sea, so their feet go below
    // whichever surface is there.
    const Vec3 c(g.centre.x, g.th.ground == Theme::Ground::Coast ? g.seaY : g.baseY - 2.5f, g.centre.y);
    // One face each, the one towards the middle: the camera never leaves the ring.
    auto inward = [&](MeshBuilder& m, const Vec3& p, const Vec3& q, const Vec3& r) {
        // The cross product points to the side a triangle is seen from. If that is not the side of
        // the centre, two corners are swapped, so callers may give corners in either direction.
        if (glm::dot(glm::cross(q - p, r - p), c - p) > 0) m.Triangle(p, q, r);
        else m.Triangle(p, r, q);
    };
    auto inwardQuad = [&](MeshBuilder& m, const Vec3& p, const Vec3& q, const Vec3& r, const Vec3& t) {
        inward(m, p, q, r);
        inward(m, p, r, t);
    };
    // Places `count` shapes round a circle of radius R with heights between minH and maxH. The
    // jittered start and end angles vary the widths and let neighbours overlap, so the outline is
    // not a regular saw.
    auto ring = [&](float R, int count, const Color& col, float minH, float maxH, int style) {
        for (int k = 0; k < count; ++k) {
            const float a0 = 2 * kPi * (float(k) + u(rng) * 0.3f) / float(count);
            const float a1 = 2 * kPi * (float(k) + 1.0f + u(rng) * 0.6f) / float(count);
            const Vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
            const float h = minH + (maxH - minH) * u(rng);
            // Feet start 30 m below the base level, so no lower edge shows above the ground.
            const Vec3 p0 = c + d0 * R + Vec3(0, -30, 0), p1 = c + d1 * R + Vec3(0, -30, 0);
            b.color = Shade(col, 0.9f + 0.2f * u(rng));
            if (style == 0) {  // peaks
                const Vec3 top = c + (d0 + d1) * (0.5f * R) + Vec3(0, h, 0);
                inward(b, p0, top, p1);
            } else if (style == 1) {  // mesas: flat tops
                // The top corners sit at 20% and 80% of the width, which leaves a flat top between
                // two sloping flanks.
                const Vec3 t0 = c + glm::mix(d0, d1, 0.2f) * R + Vec3(0, h, 0), t1 = c + glm::mix(d0, d1, 0.8f) * R + Vec3(0, h, 0);
                inwardQuad(b, p0, t0, t1, p1);
            } else if (style == 2) {  // towers of a skyline
                // Scales the drawn height by 0.5 to 1.5 for a ragged skyline. The + 30 in the next
                // line cancels the sunken foot, so `top` is measured from the base level.
                const float top = h * (0.5f + u(rng));
                const Vec3 t0 = p0 + Vec3(0, top + 30, 0), t1 = p1 + Vec3(0, top + 30, 0);
                inwardQuad(b, p0, t0, t1, p1);
                lights.color = g.th.glow;
                // Six tries per tower, each skipped 40% of the time, put lit windows between 20%
                // and 95% of its height.
                for (int w = 0; w < 6; ++w) {
                    if (u(rng) < 0.4f) continue;
                    const float fy = 0.2f + 0.75f * u(rng), fx = 0.15f + 0.7f * u(rng);
                    // Moved 2 m towards the centre, so the window stands in front of the tower's
                    // wall and not in the same plane.
                    const Vec3 p = glm::mix(p0, p1, fx) + Vec3(0, 30 + top * fy, 0) - glm::normalize(d0 + d1) * 2.0f;
                    const Vec3 side = glm::normalize(d1 - d0) * 3.0f, up(0, 3.0f, 0);
                    inwardQuad(lights, p - side, p - side + up, p + side + up, p + side);
                }
            } else {  // islands: low humps on the sea
                // Over half of the positions stay empty, leaving open sea between the islands. The
                // draws above have been made by then, so skipping doesn't save them.
                if (u(rng) < 0.55f) continue;
                const Vec3 top = c + (d0 + d1) * (0.5f * R) + Vec3(0, h * 0.5f, 0);
                const Vec3 q0 = c + d0 * R + Vec3(0, -2, 0), q1 = c + d1 * R + Vec3(0, -2, 0);
                inward(b, q0, top, q1);
            }
        }
    };
    // The near ring stands 700 m outside the terrain's radius and the far one another 900 m behind
    // it. The far ring is taller, so it shows above the near one.
    const float R = g.radius + 700;
    switch (g.th.horizon) {
        case Theme::Horizon::Mountains:
            ring(R + 900, 40, g.th.horizonFar, 260, 520, 0);
            ring(R, 56, g.th.horizonNear, 120, 300, 0);
            break;
        case Theme::Horizon::Mesas:
            ring(R + 900, 30, g.th.horizonFar, 160, 320, 1);
            ring(R, 44, g.th.horizonNear, 90, 210, 1);
            break;
        case Theme::Horizon::Skyline:
            ring(R + 900, 70, g.th.horizonFar, 120, 300, 2);
            ring(R, 90, g.th.horizonNear, 60, 200, 2);
            break;
        case Theme::Horizon::Islands:
            ring(R + 900, 36, g.th.horizonFar, 120, 260, 3);
            ring(R, 30, g.th.horizonNear, 60, 140, 3);
            break;
    }
    // Drawn without light or fog, so the theme's near and far colours appear as given and have to
    // carry the haze themselves.
    Renderer("Horizon", parent, b, false, false, false, 0, Material::kQueueBackground);
    if (!lights.empty()) Renderer("HorizonLights", parent, lights, false, false, false, 0, Material::kQueueBackground);
}

void BuildClouds(const GroundRule& g, std::mt19937& rng, Transform* parent) {
    if (g.th.clouds <= 0) return;
    std::uniform_real_distribution<float> u(0, 1);
    MeshBuilder b;
    for (int k = 0; k < g.th.clouds; ++k) {
        const float a = 2 * kPi * u(rng), r = g.radius * (0.4f + 0.9f * u(rng));
        const Vec3 at(g.centre.x + std::cos(a) * r, g.baseY + 260 + 180 * u(rng), g.centre.y + std::sin(a) * r);
        const int puffs = 3 + int(u(rng) * 4);
        const float s = 40 + 50 * u(rng);
        for (int p = 0; p < puffs; ++p) {
            // Puffs line up along x at 0.7 * s apart, less than a puff's reach, so they merge into
            // one cloud: four puffs of s = 60 sit at -84, -42, 0 and 42 m, with small random
            // shifts in height and depth.
            const Vec3 off((float(p) - float(puffs) * 0.5f) * s * 0.7f, u(rng) * s * 0.2f, (u(rng) - 0.5f) * s * 0.6f);
            b.color = Mix(g.th.cloud, g.th.skyHorizon, 0.15f * u(rng));
            b.Blob(at + off, Vec3(s * (0.7f + 0.4f * u(rng)), s * 0.35f, s * 0.6f), 5);
        }
    }
    Renderer("Clouds", parent, b, false, false, false, 0, Material::kQueueBackground);
}

}  // namespace

// Answers from the same rule as the drawn terrain without building anything, so the radius and the
// other GroundRule values here must stay equal to those in Build. The mesh is straight between
// grid points, so the two agree exactly only at those points. Each call rescans all samples for
// the base and sea levels, which is costly in a tight loop.
float SceneryBuilder::GroundHeight(const LevelTheme& theme, const TrackSurvey& track, uint32_t seed, float x, float z) {
    const Vec3 mid = (track.boundsMin + track.boundsMax) * 0.5f;
    const float radius = std::max(track.boundsMax.x - track.boundsMin.x, track.boundsMax.z - track.boundsMin.z) * 0.5f + 900;
    GroundRule g{theme, track, seed, BaseY(track), SeaY(track), Vec2(mid.x, mid.z), radius};
    return g.Height(x, z);
}

// Always returns a root object under `parent`; with fewer than two samples it stays empty. The
// terrain reaches 900 m past the longer side of the track's bounds. Props are gathered in builders
// per area first, and turned into objects only at the very end, when no more shapes will be added.
GameObject* SceneryBuilder::Build(const LevelTheme& th, const TrackSurvey& track, uint32_t seed, Transform* parent) {
    GameObject* root = GameObject::Create("Scenery", parent);
    if (track.samples.size() < 2) return root;
    Transform* rt = &root->transform();
    const Vec3 mid = (track.boundsMin + track.boundsMax) * 0.5f;
    const float radius = std::max(track.boundsMax.x - track.boundsMin.x, track.boundsMax.z - track.boundsMin.z) * 0.5f + 900;
    GroundRule g{th, track, seed, BaseY(track), SeaY(track), Vec2(mid.x, mid.z), radius};
    // Multiplying by an odd number maps different seeds to different generator states, wrapping on
    // overflow.
    std::mt19937 rng(seed * 2654435761u + 7u);
    std::uniform_real_distribution<float> u(0, 1);

    // Ground and verges take no random numbers; horizon and clouds use the generator before the
    // props do, so reordering these calls changes the layout a seed gives.
    BuildGround(g, rt);
    BuildVerges(g, rt);
    BuildHorizon(g, rng, rt);
    BuildClouds(g, rng, rt);

    // Props, merged per area: small enough that the areas out of view or far off are skipped.
    std::map<std::pair<int, int>, Builders> areas;
    float totalWeight = 0;
    for (const auto& [kind, w] : th.props) totalWeight += w;
    // Draws a kind in proportion to its weight by walking the list and subtracting. With weights 3
    // and 1, a draw of 3.2 passes the first, leaving 0.2, and lands in the second. The last entry
    // is the fallback for rounding at the top end. Needs a non-empty list.
    auto pick = [&]() {
        float r = u(rng) * totalWeight;
        for (const auto& [kind, w] : th.props) {
            if (r < w) return kind;
            r -= w;
        }
        return th.props.back().first;
    };
    // Creates the area on first use. floor keeps areas equal in size across zero: x = -10 belongs
    // to area -1, where a cast would put it in area 0 with x = 10.
    auto areaAt = [&](const Vec3& p) -> Builders& {
        return areas[{int(std::floor(p.x / kArea)), int(std::floor(p.z / kArea))}];
    };
    // Small props go into smaller areas of their own, which a low preset draws only near.
    std::map<std::pair<int, int>, Builders> details;
    auto detailAt = [&](const Vec3& p) -> Builders& {
        return details[{int(std::floor(p.x / kDetailArea)), int(std::floor(p.z / kDetailArea))}];
    };
    auto small = [](Theme::Prop kind) {
        return kind == Theme::Prop::Bush || kind == Theme::Prop::Flowers || kind == Theme::Prop::Rock || kind == Theme::Prop::Cactus ||
               kind == Theme::Prop::Lamp || kind == Theme::Prop::NeonPost;
    };
    auto put = [&](Theme::Prop kind, const Vec3& p, float yaw, float radiusNeeded) {
        // Checks against the whole track, not just the stretch the spot was measured from, since
        // another bend may pass close by. A refused spot returns before the prop's own random
        // draws.
        if (track.DistanceToRoad(p.x, p.z) < kClearance + radiusNeeded) return false;
        const float y = g.Height(p.x, p.z);
        if (th.ground == Theme::Ground::Coast && y < g.seaY + 0.5f) return false;  // not in the sea
        // The choice of map decides how the prop is merged and whether its mesh is later marked as
        // small detail.
        Builders& b = small(kind) ? detailAt(p) : areaAt(p);
        Place(b, Vec3(p.x, y, p.z), yaw);
        switch (kind) {
            case Theme::Prop::Tree: Tree(b, rng, th); break;
            case Theme::Prop::Palm: Palm(b, rng); break;
            case Theme::Prop::Bush: Bush(b, rng); break;
            case Theme::Prop::Flowers: Flowers(b, rng); break;
            case Theme::Prop::Hut: Hut(b, rng); break;
            case Theme::Prop::Rock: Rock(b, rng, th); break;
            case Theme::Prop::Cactus: Cactus(b, rng); break;
            case Theme::Prop::Lamp: Lamp(b, th); break;
            case Theme::Prop::NeonPost: NeonPost(b, rng); break;
            case Theme::Prop::Billboard: Billboard(b, rng, th.name == "neon" || th.name == "dusk"); break;
            case Theme::Prop::Building: Building(b, rng, th, 60); break;
        }
        return true;
    };
    if (!th.props.empty()) {
        for (float side : {-1.0f, 1.0f}) {
            // Steps are 0.5 to 1.5 times propSpacing, which must be above 0 or the loop would not
            // advance.
            for (float d = 20; d < track.length; d += th.propSpacing * (0.5f + u(rng))) {
                const TrackSurvey::Sample& s = track.At(d);
                // In a loop the road's position and right vector turn with it, so they are no
                // guide to a place on the ground.
                if (s.loop) continue;
                const Theme::Prop kind = pick();
                const bool lineSide = kind == Theme::Prop::Lamp || kind == Theme::Prop::NeonPost;
                const bool big = kind == Theme::Prop::Building;
                // Distance beyond the clearance strip. Posts stand at a fixed 3.5 m, buildings 22
                // to 82 m out, and the rest 8 to 78 m, where the product of two draws crowds them
                // towards the road.
                const float off = lineSide ? 3.5f : big ? 22.0f + 60.0f * u(rng) : 8.0f + 70.0f * u(rng) * u(rng);
                Vec3 dir = s.right;
                // Only the level part of the right vector is used, so banking doesn't shorten the
                // offset.
                dir.y = 0;
                dir = math::SafeNormalize(dir);
                const Vec3 p = s.position + dir * (side * (s.halfWidth + SceneryBuilder::kClearance + off));
                // Roadside posts face the road; others turn at random.
                const float yaw = lineSide ? std::atan2(dir.x, dir.z) * 180.0f / kPi + (side > 0 ? 0.0f : 180.0f) : 360.0f * u(rng);
                // The last value is the room the prop needs around its centre. A building is at
                // most 22 m square, half a diagonal of 15.6 m, so 16 holds for any yaw.
                put(kind, p, yaw, big ? 16.0f : kind == Theme::Prop::Billboard ? 5.0f : 2.5f);
            }
            // A farther band of big scenery fills the middle distance.
            for (float d = 30; d < track.length; d += 110 * (0.5f + u(rng))) {
                const TrackSurvey::Sample& s = track.At(d);
                Vec3 dir = s.right;
                dir.y = 0;
                dir = math::SafeNormalize(dir);
                const float off = 90 + 160 * u(rng);
                const Vec3 p = s.position + dir * (side * (s.halfWidth + off));
                const Theme::Prop kind = th.ground == Theme::Ground::City || th.name == "neon" ? Theme::Prop::Building : pick();
                // Posts are made to stand at the road's edge, so when one is drawn for this far
                // band the spot stays empty.
                if (kind == Theme::Prop::Lamp || kind == Theme::Prop::NeonPost) continue;
                put(kind, p, 360.0f * u(rng), kind == Theme::Prop::Building ? 16.0f : 3.0f);
            }
        }
    }
    // Hoardings in sponsor colours along the roadside, off the raised stretches.
    {
        int n = 0;
        for (float d = 60; d < track.length - 40; d += 38 + 20 * u(rng)) {
            const TrackSurvey::Sample& s = track.At(d);
            if (s.raised || s.loop) continue;
            Vec3 dir = s.right;
            dir.y = 0;
            dir = math::SafeNormalize(dir);
            // The side alternates per hoarding placed, as n is counted only after the raised and
            // loop stretches are skipped. The ink below uses n after the increment, so it moves
            // one colour on each time.
            const float side = (n++ % 2) ? 1.0f : -1.0f;
            const Vec3 p = s.position + dir * (side * (s.halfWidth + 4.5f));
            if (track.DistanceToRoad(p.x, p.z) < 3.5f) continue;
            Builders& b = areaAt(p);
            // A quarter turn from the road's direction lays the 6 m board along local z across the
            // line of travel, with its broad faces towards approaching and departing cars. Its
            // inner end is 1.5 m from the road's edge.
            Place(b, Vec3(p.x, s.position.y - 0.3f, p.z), std::atan2(s.direction.x, s.direction.z) * 180.0f / kPi + 90.0f);
            b.lit.color = Color::FromBytes(0x3A, 0x3A, 0x42);
            for (float x : {-2.6f, 2.6f}) b.lit.Box({0, 0.6f, x}, {0.15f, 1.2f, 0.15f});
            b.glow.color = kHoardingInks[size_t(n) % 9];
            b.glow.Box({0, 1.6f, 0}, {0.12f, 1.3f, 6.0f});
            b.glow.color = Color::FromBytes(0xFA, 0xFA, 0xFA);
            // Slightly thicker than the board, so the white bar stands out by 1 cm on both faces.
            b.glow.Box({0, 1.6f, -1.2f}, {0.14f, 0.5f, 2.4f});
        }
    }
    // Flags in every colour along the start straight and the run to the finish, on both sides.
    std::vector<float> flagAt;
    // The two runs meet at half the track's length at most, so a short course gets no doubled
    // flags. At 1000 m they cover 20 to 220 and 700 to 980; at 400 m they stop and start at 200.
    for (float d = 20; d < std::min(track.length * 0.5f, 220.0f); d += 9) flagAt.push_back(d);
    for (float d = std::max(track.length * 0.5f, track.length - 300); d < track.length - 20; d += 9) flagAt.push_back(d);
    for (float d : flagAt) {
        const TrackSurvey::Sample& s = track.At(d);
        if (s.raised) continue;
        Vec3 dir = s.right;
        dir.y = 0;
        dir = math::SafeNormalize(dir);
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 p = s.position + dir * (side * (s.halfWidth + 2.2f));
            Builders& b = detailAt(p);
            // Same turn as for the roadside posts, so the cloth at local -z hangs towards the road
            // and ends 0.75 m short of its edge.
            Place(b, Vec3(p.x, s.position.y - 0.4f, p.z), std::atan2(dir.x, dir.z) * 180.0f / kPi + (side > 0 ? 0.0f : 180.0f));
            b.lit.color = Color::FromBytes(0xD8, 0xD8, 0xDC);
            b.lit.Box({0, 3.0f, 0}, {0.12f, 6.0f, 0.12f});
            // Every 9 m takes the next ink, and the right side runs four ahead, so the flags of a
            // pair differ in colour.
            b.glow.color = kHoardingInks[size_t(int(d / 9) + (side > 0 ? 4 : 0)) % 9];
            b.glow.Box({0, 5.1f, -0.75f}, {0.05f, 1.6f, 1.4f});
        }
    }
    // Stands beside the start straight just past the start gate, facing the road.
    {
        const TrackSurvey::Sample& s = track.At(80);
        Vec3 dir = s.right;
        dir.y = 0;
        dir = math::SafeNormalize(dir);
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 p = s.position + dir * (side * (s.halfWidth + SceneryBuilder::kClearance + 1.5f));
            Builders& b = areaAt(p);
            const float yaw = std::atan2(dir.x, dir.z) * 180.0f / kPi + (side > 0 ? 0.0f : 180.0f);
            // Set 0.6 m below the road's level at that point, which buries the foot of the front
            // row; the height comes from the road and not from the terrain.
            Place(b, Vec3(p.x, s.position.y - 0.6f, p.z), yaw);
            Stand(b, rng, 36);
        }
    }
    // Far props are not drawn: by then the haze has all but hidden them.
    int k = 0;
    for (auto& [key, b] : areas) {
        // Empty builders are skipped, so an area with only lit shapes makes one object. Lit props
        // cast shadows; glowing ones don't and ignore light, but still take fog so they fade with
        // distance.
        if (!b.lit.empty()) Renderer("Props" + std::to_string(k), rt, b.lit, true, true, true)->GetComponent<MeshRenderer>()->drawDistance = kPropsDrawDistance;
        if (!b.glow.empty()) Renderer("Lights" + std::to_string(k), rt, b.glow, false, true, false)->GetComponent<MeshRenderer>()->drawDistance = kLightsDrawDistance;
        ++k;
    }
    k = 0;
    for (auto& [key, b] : details) {
        // Same split as for the large props, lit first and then glow, with the two objects of an
        // area sharing a number.
        for (const bool glow : {false, true}) {
            const MeshBuilder& m = glow ? b.glow : b.lit;
            if (m.empty()) continue;
            auto* r = Renderer((glow ? "DetailLights" : "Details") + std::to_string(k), rt, m, !glow, true, !glow)->GetComponent<MeshRenderer>();
            r->drawDistance = glow ? kLightsDrawDistance : kPropsDrawDistance;
            // Marks the mesh as one that a low preset may cut off nearer than its draw distance.
            r->smallDetail = true;
        }
        ++k;
    }
    return root;
}

}  // namespace nl
