#include "world/RepairStationLook.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace nl {

NL_REGISTER_COMPONENT(RepairStationLook, "RepairStationLook");

namespace {

Color Hex(unsigned rgb) {
    return Color(float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f);
}

void Box(MeshBuilder& b, const Vec3& centre, const Vec3& size, unsigned rgb) {
    b.color = Hex(rgb);
    b.Box(centre, size);
}

void Place(MeshBuilder& b, const Vec3& at, float yawDegrees = 0) {
    b.transform = glm::rotate(glm::translate(Mat4(1.0f), at), glm::radians(yawDegrees), Vec3(0, 1, 0));
}

GameObject* Renderer(const std::string& name, Transform* parent, const MeshBuilder& b, bool lit, float specular = 0) {
    GameObject* go = GameObject::Create(name, parent);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = b.Build(name.c_str());
    auto mat = std::make_shared<Material>(Color::White());
    mat->lit = lit;
    mat->fog = false;
    mat->specular = specular;
    r->material = mat;
    return go;
}

void Floor(MeshBuilder& b) {
    // Tiles of two greys, a little darker toward the walls; the bay floor is concrete.
    for (int x = -8; x < 6; ++x)
        for (int z = -8; z < 6; ++z) {
            const bool dark = ((x + z) & 1) != 0;
            b.color = dark ? Hex(0x3A4150) : Hex(0x4A5264);
            b.Quad({float(x), 0, float(z)}, {float(x), 0, float(z + 1)}, {float(x + 1), 0, float(z + 1)}, {float(x + 1), 0, float(z)});
        }
    b.color = Hex(0x5C6170);
    b.Quad({6, 0, -4}, {6, 0, 4}, {13, 0, 4}, {13, 0, -4});
    // The drive lane from the gate to the display spot and on into the bay: painted edges.
    for (float x : {-1.6f, 1.6f}) Box(b, {x, 0.005f, -5}, {0.12f, 0.01f, 6}, 0xF2C230);
    for (float z : {-1.6f, 1.6f}) Box(b, {4.2f, 0.005f, z}, {3.6f, 0.01f, 0.12f}, 0xF2C230);
}

void DisplayRing(MeshBuilder& lit, MeshBuilder& glow) {
    // A dark plinth flush with the floor and a glowing ring round it.
    lit.color = Hex(0x232833);
    lit.Prism({0, 0, 0}, 3.1f, 3.1f, 0.02f, 24);
    glow.color = Hex(0x37D6FF);
    constexpr int kSegments = 40;
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 6.2831853f * float(i) / kSegments, a1 = 6.2831853f * float(i + 1) / kSegments;
        const Vec3 o0(std::cos(a0), 0.03f, std::sin(a0)), o1(std::cos(a1), 0.03f, std::sin(a1));
        glow.Quad(o0 * Vec3(3.1f, 1, 3.1f), o1 * Vec3(3.1f, 1, 3.1f), o1 * Vec3(3.3f, 1, 3.3f), o0 * Vec3(3.3f, 1, 3.3f));
    }
}

void Walls(MeshBuilder& b) {
    // Back wall (z = -8) with the entrance gate between x -3 and 3.
    Box(b, {-5.5f, 3, -8.1f}, {5, 6, 0.2f}, 0x7A4A3A);
    Box(b, {4.5f, 3, -8.1f}, {3, 6, 0.2f}, 0x7A4A3A);
    Box(b, {0, 5, -8.1f}, {6, 2, 0.2f}, 0x7A4A3A);
    // Brick courses: lighter bands.
    for (float y = 0.6f; y < 6; y += 0.8f) {
        Box(b, {-5.5f, y, -7.99f}, {5, 0.06f, 0.02f}, 0x8E5A48);
        Box(b, {4.5f, y, -7.99f}, {3, 0.06f, 0.02f}, 0x8E5A48);
    }
    // The gate's frame and the evening outside it.
    Box(b, {-3.1f, 2, -8.1f}, {0.2f, 4, 0.3f}, 0x2B2F3A);
    Box(b, {3.1f, 2, -8.1f}, {0.2f, 4, 0.3f}, 0x2B2F3A);
    Box(b, {0, 4.05f, -8.1f}, {6.4f, 0.2f, 0.3f}, 0x2B2F3A);
    // Left wall (x = -8) and the front wall behind the camera close the hall.
    Box(b, {-8.1f, 3, -1}, {0.2f, 6, 14}, 0x6E4436);
    Box(b, {-1, 3, 6.1f}, {14, 6, 0.2f}, 0x6E4436);
    // Bay wall (x = 6): a 6 m wide, 3.7 m high opening round z = 0.
    Box(b, {6.1f, 3, -5.5f}, {0.2f, 6, 5}, 0x3F5D7A);
    Box(b, {6.1f, 3, 4.5f}, {0.2f, 6, 3}, 0x3F5D7A);
    Box(b, {6.1f, 4.85f, 0}, {0.2f, 2.3f, 6}, 0x3F5D7A);
    // Hazard stripes round the opening.
    for (int i = 0; i < 12; ++i) {
        const float y = 0.15f + 0.3f * float(i);
        const unsigned c = (i & 1) ? 0x1C1C1C : 0xF2C230;
        Box(b, {5.98f, y, -3.1f}, {0.06f, 0.3f, 0.2f}, c);
        Box(b, {5.98f, y, 3.1f}, {0.06f, 0.3f, 0.2f}, c);
    }
    for (int i = 0; i < 21; ++i) Box(b, {5.98f, 3.8f, -3.0f + 0.3f * float(i)}, {0.06f, 0.2f, 0.3f}, (i & 1) ? 0x1C1C1C : 0xF2C230);
    // The bay: side walls, back wall and the lift.
    Box(b, {9.5f, 3, -4.1f}, {7, 6, 0.2f}, 0x4C6C8C);
    Box(b, {9.5f, 3, 4.1f}, {7, 6, 0.2f}, 0x4C6C8C);
    Box(b, {13.1f, 3, 0}, {0.2f, 6, 8}, 0x567899);
    for (float z : {-2.2f, 2.2f}) {
        Box(b, {9.5f, 1.4f, z}, {0.35f, 2.8f, 0.35f}, 0xF2B705);
        Box(b, {9.5f, 0.25f, z * 0.6f}, {3.4f, 0.12f, 0.3f}, 0xD99A00);
    }
    // Ceilings with beams.
    Box(b, {-1, 6.05f, -1}, {14, 0.1f, 14}, 0x2A2E38);
    Box(b, {9.5f, 6.05f, 0}, {7, 0.1f, 8}, 0x2A2E38);
    for (float x = -6; x < 6; x += 3) Box(b, {x, 5.8f, -1}, {0.3f, 0.4f, 14}, 0x1E222B);
}

void LightStrips(MeshBuilder& glow) {
    glow.color = Hex(0xFFF4D8);
    for (float x = -4.5f; x < 6; x += 3)
        for (float z : {-5.0f, -1.0f, 3.0f}) glow.Box({x, 5.7f, z}, {0.5f, 0.08f, 2.6f});
    glow.color = Hex(0xDFF6FF);
    glow.Box({9.5f, 5.8f, 0}, {4, 0.08f, 0.6f});
    // The neon sign over the bay: a speed chevron and bars.
    glow.color = Hex(0xFF4FA3);
    for (int i = 0; i < 3; ++i) glow.Box({5.95f, 5.2f, -1.6f + 1.2f * float(i)}, {0.05f, 0.14f, 0.9f});
    glow.color = Hex(0x37D6FF);
    glow.Box({5.95f, 4.55f, 0}, {0.05f, 0.1f, 4.2f});
    // The sunset through the gate.
    glow.color = Hex(0xFF9A52);
    glow.Box({0, 1.2f, -9.5f}, {6, 2.4f, 0.1f});
    glow.color = Hex(0xFF6F61);
    glow.Box({0, 3.0f, -9.5f}, {6, 1.2f, 0.1f});
}

void Tyres(MeshBuilder& b, const Vec3& at, int count) {
    for (int i = 0; i < count; ++i) {
        Place(b, at + Vec3(0, 0.16f + 0.3f * float(i), 0), 90);
        b.transform = glm::rotate(b.transform, glm::radians(90.0f), Vec3(0, 0, 1));
        b.color = Hex(0x15171C);
        b.PrismX({0, 0, 0}, 0.36f, 0.28f, 12);
        b.color = Hex(0x8A8F99);
        b.PrismX({0, 0, 0}, 0.2f, 0.3f, 8);
    }
    b.transform = Mat4(1.0f);
}

void Props(MeshBuilder& b) {
    // Tool wall along the back: a pegboard with tools and a red tool cabinet.
    Box(b, {-5.2f, 2.4f, -7.95f}, {3.6f, 1.6f, 0.05f}, 0xC9A46B);
    for (int i = 0; i < 7; ++i) {
        Box(b, {-6.6f + 0.45f * float(i), 2.5f, -7.9f}, {0.08f, 0.7f - 0.05f * float(i % 3), 0.05f}, 0x9AA3AE);
        Box(b, {-6.6f + 0.45f * float(i), 2.9f, -7.9f}, {0.22f, 0.1f, 0.05f}, 0xE04848);
    }
    Box(b, {-5.6f, 0.55f, -7.4f}, {1.6f, 1.1f, 0.8f}, 0xD6332E);
    for (int i = 0; i < 4; ++i) Box(b, {-5.6f, 0.25f + 0.24f * float(i), -6.99f}, {1.3f, 0.04f, 0.02f}, 0xE8E8E8);
    Box(b, {-3.9f, 0.5f, -7.5f}, {1.2f, 1.0f, 0.7f}, 0x2F6FD1);
    // Workbench on the left with a vice and a laptop glow.
    Box(b, {-7.4f, 0.95f, -3}, {1.0f, 0.1f, 3.2f}, 0x8B5A2B);
    for (float z : {-4.4f, -1.6f}) Box(b, {-7.4f, 0.45f, z}, {0.9f, 0.9f, 0.1f}, 0x5A3A1C);
    Box(b, {-7.4f, 1.1f, -3.6f}, {0.3f, 0.2f, 0.3f}, 0x505866);
    // Tyre stacks and oil drums.
    Tyres(b, {4.6f, 0, -6.8f}, 4);
    Tyres(b, {3.7f, 0, -7.1f}, 3);
    Tyres(b, {-6.9f, 0, 2.6f}, 5);
    for (const Vec3& at : {Vec3(-6.8f, 0, -6.2f), Vec3(-6.1f, 0, -6.7f)}) {
        b.color = Hex(0x2E8B57);
        b.Prism(at, 0.32f, 0.32f, 0.95f, 10);
        b.color = Hex(0x246B44);
        b.Prism(at + Vec3(0, 0.3f, 0), 0.33f, 0.33f, 0.05f, 10);
    }
    // Posters of racing cars on the left wall, and a banner over the gate.
    Box(b, {-7.98f, 3.1f, 0.5f}, {0.02f, 1.3f, 1.0f}, 0x1F2A44);
    Box(b, {-7.96f, 3.1f, 0.5f}, {0.02f, 0.3f, 0.8f}, 0xE84A3C);
    Box(b, {-7.98f, 3.1f, -1.4f}, {0.02f, 1.3f, 1.0f}, 0x1F2A44);
    Box(b, {-7.96f, 3.0f, -1.4f}, {0.02f, 0.3f, 0.8f}, 0x46A0FF);
    Box(b, {0, 4.6f, -7.95f}, {4.6f, 0.6f, 0.05f}, 0x11131A);
    // Traffic cones by the lane.
    for (const Vec3& at : {Vec3(2.6f, 0, -3.6f), Vec3(3.1f, 0, -4.2f), Vec3(-3.8f, 0, -3.4f)}) {
        b.color = Hex(0xFF7A1A);
        b.Prism(at, 0.2f, 0.03f, 0.6f, 8);
        b.color = Hex(0xF5F5F5);
        b.Prism(at + Vec3(0, 0.25f, 0), 0.12f, 0.09f, 0.1f, 8, false);
    }
}

}  // namespace

void RepairStationLook::Awake() {
    // Indoors: no fog, a warm ambient from above and a cooler bounce from the floor.
    RenderSettings::SetFog(false);
    RenderSettings::SetAmbientLight(Color(0.52f, 0.5f, 0.48f));
    RenderSettings::SetAmbientGround(Color(0.26f, 0.28f, 0.34f));
    MeshBuilder lit, glow;
    Floor(lit);
    DisplayRing(lit, glow);
    Walls(lit);
    Props(lit);
    LightStrips(glow);
    Renderer("Workshop", &transform(), lit, true, 0.15f);
    Renderer("WorkshopLights", &transform(), glow, false);
}

}  // namespace nl
