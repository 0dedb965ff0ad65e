// Physics components as prefab and scene files write them.
#include <gtest/gtest.h>

#include "platform/content/ComponentRegistry.h"
#include "platform/headless/Harness.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehiclePhysics.h"
#include "platform/physics/WheelCollider.h"

namespace nl {
namespace {

// Reads `fields` into `c` the way the loader does; returns the first check error.
std::string ReadFields(Component& c, const char* type, const nlohmann::json& fields) {
    // Every failure comes back as text and success as an empty string, so a test compares with ""
    // and a failing one prints the reason.
    const auto* entry = ComponentRegistry::Find(type);
    if (!entry) return "not registered";
    std::vector<FieldReference> refs;
    for (auto& [key, value] : fields.items()) {
        const auto* f = entry->FindField(key);
        if (!f) return "no field " + key;
        // Each value is checked before it is read, so a refused one never reaches the component.
        // Fields earlier in the object have been read by then and keep their new values.
        if (std::string e = f->check(value, refs); !e.empty()) return key + ": " + e;
        // The resolver finds nothing, so these tests cover plain values and not links to other
        // objects.
        f->read(c, value, [](const std::string&) { return nullptr; });
    }
    return "";
}

TEST(PhysicsFields, WheelColliderAndVehicleSettingsReadFromFiles) {
    Harness h;
    auto* go = GameObject::Create("car");
    auto* wc = go->AddComponent<WheelCollider>();
    auto j = nlohmann::json::parse(R"({"radius": 0.4, "suspensionSpring": {"spring": 50000, "damper": 10000},
        "sidewaysFriction": {"extremumSlip": 0.2, "asymptoteValue": 0.75, "stiffness": 3}})");
    ASSERT_EQ(ReadFields(*wc, "WheelCollider", j), "");
    EXPECT_EQ(wc->radius, 0.4f);
    EXPECT_EQ(wc->suspensionSpring.spring, 50000);
    EXPECT_EQ(wc->suspensionSpring.targetPosition, 0.5f);  // left out: default
    EXPECT_EQ(wc->sidewaysFriction.stiffness, 3);
    // The file left forwardFriction out, so this writes the default back. Exact equality works
    // because both sides widen the same float.
    EXPECT_EQ(ComponentRegistry::WriteFields(*wc)["forwardFriction"]["asymptoteSlip"], 0.8f);
    // A wrong kind is refused with the field named.
    auto bad = nlohmann::json::parse(R"({"suspensionSpring": {"spring": "stiff"}})");
    // The search is case-sensitive and "suspensionSpring" has a capital S, so the match must come
    // from the check's own message about the inner field.
    EXPECT_NE(ReadFields(*wc, "WheelCollider", bad).find("spring"), std::string::npos);

    auto* rb = go->AddComponent<Rigidbody>();
    ASSERT_EQ(ReadFields(*rb, "Rigidbody", nlohmann::json::parse(R"({"mass": 900, "isKinematic": true})")), "");
    EXPECT_EQ(rb->mass(), 900);
    EXPECT_TRUE(rb->isKinematic());
    auto* vp = go->AddComponent<VehiclePhysics>();
    ASSERT_EQ(ReadFields(*vp, "VehiclePhysics",
                         nlohmann::json::parse(R"({"settings": {"maxSpeedLimit": 320, "gearRatios": [2, 1]}})")),
              "");
    EXPECT_EQ(vp->settings.maxSpeedLimit, 320);
    // Two entries means the list takes the file's length, with no default ratios left behind.
    EXPECT_EQ(vp->settings.gearRatios.size(), 2u);
    auto* box = go->AddComponent<BoxCollider>();
    ASSERT_EQ(ReadFields(*box, "BoxCollider", nlohmann::json::parse(R"({"isTrigger": true, "size": [2, 1, 4]})")), "");
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, Vec3(2, 1, 4));
}

}  // namespace
}  // namespace nl
