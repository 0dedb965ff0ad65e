// Wheel colliders made from a car model's wheel meshes, and wheel meshes kept on their colliders.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/headless/Harness.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleWheel.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "race/CarUtility.h"
#include "race/WheelsController.h"

namespace nl {
namespace {

// A car model: body plus "WheelsMesh" with four wheels, each a tyre mesh (0.7 m across) on its
// first child and a hub cap mesh off-centre on the second.
GameObject* CarModel() {
    auto* car = GameObject::Create("car");
    // Moved and turned a quarter, so that mixing up world space and car space gives wrong numbers
    // in the tests.
    car->transform().SetPositionAndRotation({10, 0, 5}, math::AngleAxis(90, math::kUp));
    auto* mesh = GameObject::Create("WheelsMesh", &car->transform());
    const char* names[] = {"FL", "FR", "BL", "BR"};
    const Vec3 at[] = {{-0.8f, 0.35f, 1.3f}, {0.8f, 0.35f, 1.3f}, {-0.8f, 0.35f, -1.3f}, {0.8f, 0.35f, -1.3f}};
    for (int i = 0; i < 4; ++i) {
        auto* wheel = GameObject::Create(names[i], &mesh->transform());
        wheel->transform().SetLocalPosition(at[i]);
        auto* tyre = GameObject::Create("tyre", &wheel->transform());
        tyre->AddComponent<MeshRenderer>()->mesh = Mesh::Cylinder(0.35f, 0.7f);
        // The cylinder stands along y. Rolled about z, the tyre is 0.7 wide along x and keeps its
        // radius of 0.35 in the y-z plane.
        tyre->transform().SetLocalRotation(math::AngleAxis(90, math::kForward));  // axle along x
        auto* cap = GameObject::Create("cap", &wheel->transform());
        // Odd indexes are the right-hand wheels, so each cap sits on the outer side: x 0.35 to
        // 0.45 on FR and BR, mirrored on FL and BL.
        cap->transform().SetLocalPosition({i % 2 ? 0.4f : -0.4f, 0, 0});
        cap->AddComponent<MeshRenderer>()->mesh = Mesh::Box({0.1f, 0.2f, 0.2f});
    }
    return car;
}

TEST(CarUtility, CreateWheelsBuildsOneColliderPerWheelMesh) {
    Harness h;
    auto* car = CarModel();
    ASSERT_TRUE(CarUtility::CreateWheels(*car));
    Transform* holder = car->transform().Find("WheelColliders");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->childCount(), 4);
    Transform* fr = holder->Find("FR");
    ASSERT_NE(fr, nullptr);
    auto* wc = fr->gameObject().GetComponent<WheelCollider>();
    ASSERT_NE(wc, nullptr);
    // Tyre (x −0.35..0.35 about the wheel) and cap (x 0.35..0.45) together: centre x 0.05 out.
    Vec3 local = car->transform().InverseTransformPoint(fr->position());
    // The wheel's own 0.8 plus the 0.05 from the lopsided bounds. Going back to car space takes
    // out the model's position and turn.
    EXPECT_NEAR(local.x, 0.85f, 1e-3f);
    EXPECT_NEAR(local.y, 0.35f, 1e-3f);
    EXPECT_NEAR(local.z, 1.3f, 1e-3f);
    // The collider is aligned with the car and must not pick up the tyre's 90° roll.
    EXPECT_LT(math::Angle(fr->rotation(), car->transform().rotation()), 0.01f);
    // Half the height of the joint bounds; half their width of 0.8 would give 0.4.
    EXPECT_NEAR(wc->radius, 0.35f, 1e-3f);
    // CreateWheels sets this tuning, and the values are pinned exactly, so a deliberate change
    // there has to be repeated here.
    EXPECT_EQ(wc->mass, 1000);
    EXPECT_EQ(wc->wheelDampingRate, 1);
    EXPECT_EQ(wc->suspensionDistance, 0.3f);
    EXPECT_EQ(wc->forceAppPointDistance, 0);
    EXPECT_EQ(wc->suspensionSpring.spring, 50000);
    EXPECT_EQ(wc->suspensionSpring.damper, 10000);
    EXPECT_EQ(wc->suspensionSpring.targetPosition, 0.5f);
    EXPECT_EQ(wc->forwardFriction.extremumSlip, 0.4f);
    EXPECT_EQ(wc->forwardFriction.asymptoteSlip, 0.8f);
    EXPECT_EQ(wc->forwardFriction.asymptoteValue, 0.5f);
    EXPECT_EQ(wc->sidewaysFriction.extremumSlip, 0.2f);
    EXPECT_EQ(wc->sidewaysFriction.asymptoteSlip, 0.5f);
    EXPECT_EQ(wc->sidewaysFriction.asymptoteValue, 0.75f);
    EXPECT_EQ(wc->sidewaysFriction.stiffness, 3);
    auto* part = fr->gameObject().GetComponent<VehicleWheel>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->wheelModel.get(), car->transform().Find("WheelsMesh/FR"));
    // Again: the same four objects are updated, none added.
    ASSERT_TRUE(CarUtility::CreateWheels(*car));
    EXPECT_EQ(holder->childCount(), 4);
    // `holder` and `fr` were found before the second call and still serve here because the call
    // updates the objects in place.
    EXPECT_EQ(fr->gameObject().GetComponents<WheelCollider>().size(), 1u);
}

TEST(CarUtility, ModelWithoutWheelMeshesIsReported) {
    Harness h;
    LogCapture log;
    auto* car = GameObject::Create("car");
    EXPECT_FALSE(CarUtility::CreateWheels(*car));
    EXPECT_TRUE(log.Contains("创建失败,未找到车轮模型"));
    // A failure leaves the model as it was, without an empty WheelColliders child.
    EXPECT_EQ(car->transform().childCount(), 0);
}

TEST(WheelsController, MeshesFollowEnabledCollidersAndStopBrakesAll) {
    Harness h;
    auto* car = CarModel();
    ASSERT_TRUE(CarUtility::CreateWheels(*car));
    auto* body = car->AddComponent<BoxCollider>();
    body->size = {1.8f, 0.6f, 4};
    // The box spans y 0.7 to 1.3 and so starts where the tyres end (0.35 + 0.35), which keeps the
    // body off the wheels.
    body->center = {0, 1, 0};
    body->Rebuild();
    // Without gravity the car stays up, and the test adds no ground, so no wheel touches anything;
    // the suspension check below depends on that.
    car->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* wc = car->AddComponent<WheelsController>();
    Transform* holder = car->transform().Find("WheelColliders");
    auto collider = [&](const char* n) { return holder->Find(n)->gameObject().GetComponent<WheelCollider>(); };
    auto mesh = [&](const char* n) { return car->transform().Find(std::string("WheelsMesh/") + n); };
    wc->fl_WheelTr = mesh("FL");
    wc->fr_WheelTr = mesh("FR");
    wc->bl_WheelTr = mesh("BL");
    wc->br_WheelTr = mesh("BR");
    wc->fl_WheelCollider = collider("FL");
    wc->fr_WheelCollider = collider("FR");
    wc->bl_WheelCollider = collider("BL");
    wc->br_WheelCollider = collider("BR");
    wc->SetSeetAngle(15);
    EXPECT_EQ(collider("FL")->steerAngle, 15);
    EXPECT_EQ(collider("FR")->steerAngle, 15);
    EXPECT_EQ(collider("BL")->steerAngle, 0);
    collider("BR")->SetEnabled(false);
    // Taken before the steps, because the controller must leave the mesh of a switched-off
    // collider where it is.
    Vec3 brBefore = mesh("BR")->position();
    h.Step(3);
    // In the air the suspension hangs fully out: the mesh sits 0.3 m below the collider's top,
    // turned by the steering.
    Vec3 p;
    Quat q;
    collider("FL")->GetWorldPose(p, q);
    EXPECT_LT(glm::length(mesh("FL")->position() - p), 1e-3f);
    // 0.3 is the suspensionDistance that CreateWheels set; the collider's object itself stays at
    // the top of that travel.
    EXPECT_NEAR(glm::length(mesh("FL")->position() - holder->Find("FL")->position()), 0.3f, 1e-3f);
    // The angle is signed about the up axis, so steering to the wrong side would read -15 and
    // fail.
    EXPECT_NEAR(math::SignedAngle(car->transform().right(), mesh("FL")->rotation() * math::kRight, math::kUp), 15, 0.5f);
    EXPECT_EQ(mesh("BR")->position(), brBefore);  // its collider is off
    wc->StopWheel();
    // BR is included: its collider is off, yet StopWheel still has to clear its drive and set its
    // brake.
    for (const char* n : {"FL", "FR", "BL", "BR"}) {
        EXPECT_EQ(collider(n)->motorTorque, 0);
        EXPECT_EQ(collider(n)->brakeTorque, 10000);
    }
}

}  // namespace
}  // namespace nl
