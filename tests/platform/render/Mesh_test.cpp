/*
 * Checks the geometry and the maths that drawing rests on, without drawing anything. Generated
 * meshes are measured by their winding and bounds, and faulty index data must be dropped. Material
 * overrides must stay with one renderer while the material is shared, and a point projected to the
 * screen must come back to the same place in the world.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/headless/Harness.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace nl {
namespace {

// Every triangle of the primitives winds clockwise seen from outside (the renderer culls the
// other side), and the bounds match the asked size.
TEST(MeshTest, PrimitivesFaceOutwardsWithTheirSize) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        // The expected extent, not the arguments: a cylinder of radius 0.5 and height 2 measures 1
        // by 2 by 1, and a plane has no height.
        Vec3 size;
    } cases[] = {
        {"box", Mesh::Box(Vec3(2, 1.4f, 4.2f)), Vec3(2, 1.4f, 4.2f)},
        {"cylinder", Mesh::Cylinder(0.5f, 2, 16), Vec3(1, 2, 1)},
        {"sphere", Mesh::Sphere(1, 16, 8), Vec3(2, 2, 2)},
        {"plane", Mesh::Plane(10, 20, 4), Vec3(10, 0, 20)},
    };
    for (const auto& c : cases) {
        const auto& v = c.mesh->vertices();
        const auto& idx = c.mesh->indices();
        ASSERT_GT(c.mesh->triangleCount(), 0) << c.name;
        const Vec3 centre = (c.mesh->boundsMin() + c.mesh->boundsMax()) * 0.5f;
        for (size_t i = 0; i < idx.size(); i += 3) {
            const Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, d = v[idx[i + 2]].position;
            // Points to the side from which the triangle is seen clockwise in left-handed axes.
            // For corners (0,0,0), (0,0,1) and (1,0,0) it is (0,1,0), so that triangle faces up.
            const Vec3 face = glm::cross(b - a, d - a);
            // A triangle collapsed to a line or a point, as can occur at a sphere's pole, has no
            // direction to test.
            if (glm::length(face) < 1e-7f) continue;
            // In these convex shapes the way from the centre to a triangle leads outwards. A
            // plane's centre lies in the plane itself, where the product would be 0, so straight
            // up is used.
            const Vec3 outward = c.name == std::string("plane") ? Vec3(0, 1, 0) : (a + b + d) / 3.0f - centre;
            EXPECT_GT(glm::dot(face, outward), 0.0f) << c.name << " triangle " << i / 3;
        }
        const Vec3 size = c.mesh->boundsMax() - c.mesh->boundsMin();
        EXPECT_NEAR(size.x, c.size.x, 1e-3) << c.name;
        EXPECT_NEAR(size.y, c.size.y, 1e-3) << c.name;
        EXPECT_NEAR(size.z, c.size.z, 1e-3) << c.name;
    }
}

TEST(MeshTest, RunTimeDataDropsBrokenTrianglesAndRibbonFollowsTheLine) {
    Mesh m;
    m.SetData({MeshVertex{}, MeshVertex{}, MeshVertex{}}, {0, 1, 2, 0, 1, 7, 2});
    EXPECT_EQ(m.triangleCount(), 1);  // index 7 is out of range, the trailing index is incomplete
    // Two vertices for each of the three points make 6, and two triangles for each of the two
    // stretches make 4. A width of 8 puts the first edge at x = -4.
    const auto road = Mesh::Ribbon({Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(10, 0, 20)}, 8.0f);
    EXPECT_EQ(road->vertices().size(), 6u);
    EXPECT_EQ(road->triangleCount(), 4);
    for (const auto& v : road->vertices()) EXPECT_GT(v.normal.y, 0.99f);
    EXPECT_NEAR(road->vertices()[0].position.x, -4, 1e-4);
}

TEST(MaterialTest, OverridesStayOnTheirRenderer) {
    Harness h;
    auto shared = std::make_shared<Material>(Color::White());
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
    // Both renderers hold the same object, so a write into the material itself would show in `b`
    // and in `shared`.
    a->material = b->material = shared;
    a->SetColorOverride("_Color", Color::Red());
    a->SetFloatOverride("_cullmode", 0);
    EXPECT_EQ(a->EffectiveMaterial().color, Color::Red());
    EXPECT_EQ(a->EffectiveMaterial().cullMode, CullMode::Off);
    EXPECT_EQ(b->EffectiveMaterial().color, Color::White());
    EXPECT_EQ(shared->cullMode, CullMode::Back);
    // The overridden number can also be read back by name, in step with the cullMode it sets.
    EXPECT_EQ(*a->EffectiveMaterial().GetFloat("_cullmode"), 0.0f);
    a->ClearOverrides();
    EXPECT_EQ(a->EffectiveMaterial().color, Color::White());
}

TEST(CameraTest, ScreenPointsRoundTrip) {
    Harness h;
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->transform().SetPosition(Vec3(1, 2, 3));
    cam->transform().SetEulerAngles(Vec3(10, 30, 0));
    const Vec3 world(4, 1, 20);
    const Vec3 s = cam->WorldToScreenPoint(world, 540, 960);
    // z is the depth in front of the camera. ScreenToWorldPoint needs it to find the distance
    // along the view ray.
    EXPECT_GT(s.z, 0);
    const Vec3 back = cam->ScreenToWorldPoint(s, 540, 960);
    EXPECT_NEAR(glm::length(back - world), 0, 1e-3);
    // Straight ahead lands in the middle of the screen.
    const Vec3 mid = cam->WorldToScreenPoint(cam->transform().position() + cam->transform().forward() * 5.0f, 540, 960);
    // Half of 540 by 960 is 270 by 480. The 5 units of distance do not matter on the view axis.
    EXPECT_NEAR(mid.x, 270, 1e-2);
    EXPECT_NEAR(mid.y, 480, 1e-2);
}

}  // namespace
}  // namespace nl
