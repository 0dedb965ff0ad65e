/*
 * Holds the table of built-in looks and hands them out by name or by level number. The table is
 * built on the first lookup and then shared read-only, so Find and ForLevel return entries that
 * live until the program ends. LevelBuilder picks one entry for a level, colours the road and
 * scenery from it and calls ApplyRenderSettings. LevelLook keeps just the entry's name and looks
 * it up again later, so names must stay unique.
 */
#include "world/LevelTheme.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace nl {

namespace {

// Each cast keeps the low byte of the shifted value: 0x2E6FD8 gives red 0x2E, green 0x6F (from
// 0x2E6F) and blue 0xD8. Anything above bit 23 is dropped.
Color Hex(uint32_t rgb) { return Color::FromBytes(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)); }

// The order of the blocks matters: ForLevel indexes this list, so inserting or moving a theme
// changes the look of levels whose recipe names no known theme. Each block starts from a fresh
// LevelTheme, so a field left out takes the class default and not the previous theme's value;
// coast, for one, leaves sunSize, sunGlow and propSpacing alone.
std::vector<LevelTheme> MakeThemes() {
    using P = LevelTheme::Prop;
    std::vector<LevelTheme> all;
    {
        LevelTheme t;
        // LevelLook::RaceMusic compares against this exact name to choose the track without a
        // suffix.
        t.name = "coast";
        t.skyTop = Hex(0x2E6FD8);
        t.skyHorizon = Hex(0xBFE3F7);
        t.sunDisc = Hex(0xFFF6D8);
        t.sunAngles = {42, -35};
        t.light = Color(1.15f, 1.08f, 0.95f);
        t.ambientSky = Hex(0x8FAFD8);
        t.ambientGround = Hex(0x5E7A45);
        // Same value as skyHorizon, so geometry lost in the fog takes the colour the sky has at
        // the horizon.
        t.fog = Hex(0xBFE3F7);
        t.fogDensity = 0.0011f;
        t.ground = LevelTheme::Ground::Coast;
        t.groundA = Hex(0x58A83A);
        t.groundB = Hex(0x8CC24A);
        t.verge = Hex(0xE8D48C);
        t.water = Hex(0x1C8FC8);
        t.hillHeight = 28;
        t.horizon = LevelTheme::Horizon::Islands;
        t.horizonNear = Hex(0x4F8F5A);
        t.horizonFar = Hex(0x9CC3D8);
        t.clouds = 16;
        t.cloud = Hex(0xFFFFFF);
        t.props = {{P::Palm, 4}, {P::Tree, 2}, {P::Bush, 1}, {P::Flowers, 2}, {P::Hut, 1.2f}, {P::Rock, 1}, {P::Billboard, 0.4f}};
        t.road = Hex(0x3C4048);
        t.roadEdge = Hex(0x2A2D33);
        t.paint = Hex(0xF4F4F0);
        t.kerbA = Hex(0xE02828);
        t.kerbB = Hex(0xF6F6F6);
        t.rail = Hex(0xC8CCD2);
        t.support = Hex(0xB8B0A4);
        t.deadly = LevelTheme::Deadly::Barrier;
        t.pushable = LevelTheme::Pushable::Cone;
        t.glow = Hex(0xFFE27A);
        all.push_back(t);
    }
    {
        LevelTheme t;
        // RaceMusic appends the name, giving "000_game_bg_canyon" here. A rename changes the track
        // asked for, and recipes still using the old name fall back to ForLevel.
        t.name = "canyon";
        t.skyTop = Hex(0x1E62D8);
        t.skyHorizon = Hex(0xF6C68A);
        t.sunDisc = Hex(0xFFF0C0);
        t.sunSize = 3.5f;
        t.sunAngles = {28, 40};
        t.light = Color(1.25f, 1.0f, 0.78f);
        t.ambientSky = Hex(0x9AA6C0);
        t.ambientGround = Hex(0x9A5A32);
        t.fog = Hex(0xF4C892);
        t.fogDensity = 0.0012f;
        t.ground = LevelTheme::Ground::Dunes;
        t.groundA = Hex(0xD98A3E);
        t.groundB = Hex(0xE8B060);
        t.verge = Hex(0xC4703A);
        t.water = Hex(0x3A7AB8);
        t.hillHeight = 22;
        t.horizon = LevelTheme::Horizon::Mesas;
        t.horizonNear = Hex(0xB5502E);
        t.horizonFar = Hex(0xD88A64);
        t.clouds = 6;
        t.cloud = Hex(0xFFF4E6);
        t.props = {{P::Cactus, 4}, {P::Rock, 3}, {P::Flowers, 1.5f}, {P::Hut, 0.8f}, {P::Billboard, 0.6f}};
        t.propSpacing = 16;
        t.road = Hex(0x4A4440);
        t.roadEdge = Hex(0x35302C);
        t.paint = Hex(0xF6D24A);
        t.kerbA = Hex(0xE02828);
        t.kerbB = Hex(0xF6F6F6);
        t.rail = Hex(0x8A6A50);
        t.support = Hex(0xA86A44);
        t.deadly = LevelTheme::Deadly::Barrel;
        t.pushable = LevelTheme::Pushable::Crate;
        t.glow = Hex(0xFFD25A);
        all.push_back(t);
    }
    {
        LevelTheme t;
        t.name = "dusk";
        t.skyTop = Hex(0x3A2E78);
        t.skyHorizon = Hex(0xF49A78);
        t.sunDisc = Hex(0xFFB070);
        t.sunSize = 5;
        t.sunGlow = 0.6f;
        // LevelBuilder passes these to math::Euler as the first two angles of the sun light, in
        // degrees; the small first one gives the low sun.
        t.sunAngles = {9, -60};
        t.light = Color(1.1f, 0.72f, 0.55f);
        t.ambientSky = Hex(0x7A6AA8);
        t.ambientGround = Hex(0x4A3A48);
        t.fog = Hex(0xD88A8A);
        t.fogDensity = 0.0013f;
        t.ground = LevelTheme::Ground::City;
        t.groundA = Hex(0x4A4E58);
        t.groundB = Hex(0x3C6A48);
        t.verge = Hex(0x8A8C92);
        t.water = Hex(0x2A4A78);
        t.hillHeight = 0;
        t.horizon = LevelTheme::Horizon::Skyline;
        t.horizonNear = Hex(0x3A3050);
        t.horizonFar = Hex(0x8A5A7A);
        t.clouds = 10;
        t.cloud = Hex(0xF8A8A0);
        t.props = {{P::Building, 5}, {P::Lamp, 3}, {P::Tree, 1}, {P::Billboard, 1}};
        t.propSpacing = 12;
        t.road = Hex(0x423F4C);  // lit by a low sun: paler than by day to show its grain
        t.roadEdge = Hex(0x25252B);
        t.paint = Hex(0xF4F4F0);
        t.kerbA = Hex(0xE02828);
        t.kerbB = Hex(0xF6F6F6);
        t.rail = Hex(0xB0B4C0);
        t.support = Hex(0x7C7A84);
        t.deadly = LevelTheme::Deadly::Barrier;
        t.pushable = LevelTheme::Pushable::Box;
        t.glow = Hex(0xFFD27A);
        all.push_back(t);
    }
    {
        LevelTheme t;
        t.name = "neon";
        t.skyTop = Hex(0x060A24);
        t.skyHorizon = Hex(0x3A1E6A);
        t.sunDisc = Hex(0xE8ECFF);
        t.sunSize = 2.2f;
        t.sunGlow = 0.15f;
        t.stars = 1;
        t.sunAngles = {35, 150};
        t.light = Color(0.55f, 0.6f, 0.9f);
        t.ambientSky = Hex(0x4A3A8A);
        t.ambientGround = Hex(0x1A1230);
        t.fog = Hex(0x4A2A88);
        t.fogDensity = 0.0012f;
        t.ground = LevelTheme::Ground::Hills;
        t.groundA = Hex(0x0C1C2E);
        t.groundB = Hex(0x10283E);
        t.verge = Hex(0x182A48);
        t.water = Hex(0x102040);
        t.hillHeight = 26;
        t.horizon = LevelTheme::Horizon::Skyline;
        t.horizonNear = Hex(0x140C2C);
        t.horizonFar = Hex(0x2A1A54);
        t.clouds = 0;
        t.cloud = Hex(0x6A5AA0);
        t.props = {{P::NeonPost, 4}, {P::Billboard, 2}, {P::Building, 2}, {P::Rock, 1}};
        t.propSpacing = 13;
        t.road = Hex(0x24202E);
        t.roadEdge = Hex(0x18151F);
        t.paint = Hex(0x3AF0FF);
        t.kerbA = Hex(0xFF2ABF);
        t.kerbB = Hex(0x3AF0FF);
        t.rail = Hex(0xFF3AD0);
        t.support = Hex(0x3A3458);
        t.deadly = LevelTheme::Deadly::SpikedBlock;
        t.pushable = LevelTheme::Pushable::Box;
        t.glow = Hex(0x3AF0FF);
        all.push_back(t);
    }
    return all;
}

// The function-local static is filled once, on first use, so lookups don't depend on the
// initialisation order of other globals. It never changes afterwards, which keeps pointers into it
// valid.
const std::vector<LevelTheme>& Themes() {
    static const std::vector<LevelTheme> all = MakeThemes();
    return all;
}

}  // namespace

// The match is exact and case-sensitive, and an empty or unknown name gives null, which callers
// must check. The table keeps ownership of the result.
const LevelTheme* LevelTheme::Find(const std::string& name) {
    for (const LevelTheme& t : Themes())
        if (t.name == name) return &t;
    return nullptr;
}

// Levels count from 1 and cycle through the table. With four themes, level 1 gives index 0
// (coast), level 4 index 3 (neon) and level 5 index 0 again; zero and negative levels are raised
// to 1 and get coast too. The table must not be empty, since its size is the divisor.
const LevelTheme& LevelTheme::ForLevel(int level) {
    const auto& all = Themes();
    const int n = int(all.size());
    return all[size_t((((std::max(1, level) - 1) % n) + n) % n)];
}

std::vector<std::string> LevelTheme::Names() {
    std::vector<std::string> names;
    for (const LevelTheme& t : Themes()) names.push_back(t.name);
    return names;
}

// Fog, ambient light and sky are global render settings, so they replace whatever the previous
// level or theme set. Just the two sky gradient colours belong to the camera.
void LevelTheme::ApplyRenderSettings(Camera* camera) const {
    RenderSettings::SetFog(true);
    RenderSettings::SetFogExponential(true);
    RenderSettings::SetFogColor(fog);
    RenderSettings::SetFogDensity(fogDensity);
    RenderSettings::SetAmbientLight(ambientSky);
    RenderSettings::SetAmbientGround(ambientGround);
    RenderSettings::Sky sky;
    sky.sunColor = sunDisc;
    sky.sunSize = sunSize;
    sky.sunGlow = sunGlow;
    sky.stars = stars;
    // Shares the colour of the far horizon scenery, so the sky below the horizon line blends with
    // it.
    sky.belowHorizon = horizonFar;
    sky.groundToHorizon = true;  // the far ground or the sea
    RenderSettings::SetSky(sky);
    // A null camera skips the gradient alone; the global settings above are already in place by
    // then.
    if (camera) {
        camera->skyTopColor = skyTop;
        camera->skyHorizonColor = skyHorizon;
    }
}

}  // namespace nl
