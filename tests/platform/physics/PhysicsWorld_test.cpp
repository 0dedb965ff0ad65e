// The physics world on Bullet: bodies, contacts, triggers, queries and collision settings.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/headless/Harness.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace nl {
namespace {

// Writes every contact and trigger callback its object hears, in order.
class Recorder : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    std::vector<Collision> enters;
    float positionAtEnter = 0;
    void OnCollisionEnter(const Collision& c) override {
        enters.push_back(c);
        positionAtEnter = transform().position().y;
        Add("enter " + Other(c));
    }
    void OnCollisionExit(const Collision& c) override { Add("exit " + Other(c)); }
    void OnTriggerEnter(Collider& other) override { Add("trigger-enter " + other.name()); }
    void OnTriggerExit(Collider& other) override { Add("trigger-exit " + other.name()); }

private:
    static std::string Other(const Collision& c) { return c.gameObject() ? c.gameObject()->name() : "?"; }
    void Add(const std::string& s) {
        if (log) log->push_back(name() + ": " + s);
    }
};

GameObject* Floor(float y = 0, int layer = 0, const char* name = "floor") {
    auto* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform().SetPosition({0, y - 0.5f, 0});
    go->AddComponent<BoxCollider>()->size = {40, 1, 40};
    go->GetComponent<BoxCollider>()->Rebuild();
    return go;
}

GameObject* Box(const char* name, Vec3 pos, float mass = 1, Vec3 size = {1, 1, 1}) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition(pos);
    auto* col = go->AddComponent<BoxCollider>();
    col->size = size;
    col->Rebuild();
    go->AddComponent<Rigidbody>()->SetMass(mass);
    return go;
}

GameObject* StaticBox(const char* name, Vec3 pos, int layer = 0, bool trigger = false, Vec3 size = {1, 1, 1}) {
    auto* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform().SetPosition(pos);
    auto* col = go->AddComponent<BoxCollider>();
    col->size = size;
    col->isTrigger = trigger;
    col->Rebuild();
    return go;
}

TEST(PhysicsWorld, BoxFallsAndRestsOnTheFloor) {
    Harness h;
    Floor();
    auto* box = Box("box", {0, 5, 0});
    h.RunFor(3);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(glm::length(box->GetComponent<Rigidbody>()->velocity()), 0.05f);
    // A teleport by game code moves the body, and it falls again from there.
    box->transform().SetPosition({3, 4, 0});
    h.Step(1);
    EXPECT_GT(box->transform().position().y, 3.9f);
    EXPECT_NEAR(box->transform().position().x, 3, 1e-3f);
    h.RunFor(3);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
    EXPECT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
}

TEST(PhysicsWorld, ForcesImpulsesAndKinematicBodies) {
    Harness h;
    Physics::SetGravity({0, 0, 0});
    auto* a = Box("a", {0, 0, 0}, 2);
    auto* rb = a->GetComponent<Rigidbody>();
    rb->AddForce({0, 0, 10}, ForceMode::Impulse);  // 10 N·s on 2 kg
    h.Step(1);
    EXPECT_NEAR(rb->velocity().z, 5, 1e-3f);
    rb->AddForce({4, 0, 0}, ForceMode::VelocityChange);
    h.Step(1);
    EXPECT_NEAR(rb->velocity().x, 4, 1e-3f);
    // A force off the centre also turns the body.
    rb->AddForceAtPosition({0, 0, 10}, rb->worldCenterOfMass() + Vec3(1, 0, 0), ForceMode::Impulse);
    h.Step(1);
    EXPECT_GT(std::abs(rb->angularVelocity().y), 0.1f);
    // Kinematic: game code moves it, physics does not.
    rb->SetIsKinematic(true);
    a->transform().SetPosition({10, 0, 0});
    h.Step(10);
    EXPECT_NEAR(a->transform().position().x, 10, 1e-4f);
    EXPECT_EQ(rb->velocity(), Vec3(0));
}

TEST(PhysicsWorld, ContactCallbacksCarryPointNormalOtherAndVelocity) {
    Harness h;
    std::vector<std::string> log;
    Floor();
    auto* box = Box("box", {0, 3, 0});
    auto* rec = box->AddComponent<Recorder>();
    rec->log = &log;
    auto* floorRec = GameObject::Find("floor")->AddComponent<Recorder>();
    floorRec->log = &log;
    h.RunUntil([&] { return !rec->enters.empty(); }, 200);
    ASSERT_EQ(rec->enters.size(), 1u);
    const Collision& c = rec->enters[0];
    EXPECT_EQ(c.gameObject(), GameObject::Find("floor"));
    EXPECT_EQ(c.rigidbody.get(), nullptr);                 // the floor is static
    EXPECT_NEAR(c.normal.y, 1, 1e-3f);                      // from the floor toward the box
    EXPECT_NEAR(c.point.y, 0, 0.15f);
    EXPECT_LT(c.relativeVelocity.y, -5);                    // falling about 7 m/s at impact
    EXPECT_EQ(c.thisCollider.get(), box->GetComponent<BoxCollider>());
    // The floor hears the same contact from its side.
    ASSERT_EQ(floorRec->enters.size(), 1u);
    EXPECT_NEAR(floorRec->enters[0].normal.y, -1, 1e-3f);
    EXPECT_EQ(floorRec->enters[0].rigidbody.get(), box->GetComponent<Rigidbody>());
    // Callbacks come after the step: the box already stands on the floor when it hears it.
    EXPECT_LT(rec->positionAtEnter, 0.8f);
    // Resting gives no further enters; lifting it away gives one exit on each side.
    h.RunFor(1);
    EXPECT_EQ(rec->enters.size(), 1u);
    box->GetComponent<Rigidbody>()->SetVelocity({0, 8, 0});
    h.RunFor(0.3f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "box: exit floor"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "floor: exit box"), 1);
}

TEST(PhysicsWorld, TriggersReportEnterThenExitAndPushNothing) {
    Harness h;
    std::vector<std::string> log;
    Physics::SetGravity({0, 0, 0});
    auto* zone = StaticBox("zone", {0, 0, 10}, 0, true, {4, 4, 1});
    zone->AddComponent<Recorder>()->log = &log;
    auto* ball = GameObject::Create("ball");
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* rb = ball->AddComponent<Rigidbody>();
    ball->AddComponent<Recorder>()->log = &log;
    rb->SetVelocity({0, 0, 10});
    h.RunFor(2);
    std::vector<std::string> expected{"zone: trigger-enter ball", "ball: trigger-enter zone",
                                      "zone: trigger-exit ball", "ball: trigger-exit zone"};
    EXPECT_EQ(log, expected);
    EXPECT_NEAR(rb->velocity().z, 10, 1e-3f);  // passed straight through
    EXPECT_GT(ball->transform().position().z, 15);
}

TEST(PhysicsWorld, RaycastHonoursLayerMasksTriggersAndDistance) {
    Harness h;
    StaticBox("near", {0, 0, 5}, 3);
    StaticBox("far", {0, 0, 10}, 6);
    StaticBox("sensor", {0, 0, 2}, 6, true);
    RaycastHit hit;
    struct Row {
        const char* what;
        uint32_t mask;
        bool triggers;
        float maxDistance;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    const Row rows[] = {
        {"every layer: the nearest solid box", Physics::kAllLayers, false, 100, "near", 4.5f},
        {"road layer only (mask 64): the far box", 64, false, 100, "far", 9.5f},
        {"triggers asked for: the sensor first", Physics::kAllLayers, true, 100, "sensor", 1.5f},
        {"too short to reach anything", Physics::kAllLayers, false, 4, nullptr, 0},
        {"a layer nobody is on", 1u << 20, false, 100, nullptr, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        bool got = Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, r.maxDistance, r.mask, r.triggers);
        ASSERT_EQ(got, r.expected != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.collider->name(), r.expected);
        EXPECT_NEAR(hit.distance, r.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
        EXPECT_NEAR(hit.point.z, r.distance, 1e-3f);
    }
    // A moved static box is found where it now is.
    GameObject::Find("near")->transform().SetPosition({0, 0, 7});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

// The wheel rays skip a triangle when its planes say the ray surely misses it: that must never
// skip one Bullet's own triangle test hits — on rays through corners and along edges, just
// outside an edge, ending on the plane, far from the origin, on slivers — and it must skip the
// plainly missed ones, or it saves nothing.
TEST(PhysicsWorld, TrianglePlanesSkipOnlyWhatBulletMisses) {
    struct BulletRay : btTriangleRaycastCallback {
        bool hit = false;
        BulletRay(const btVector3& a, const btVector3& b) : btTriangleRaycastCallback(a, b) {}
        btScalar reportHit(const btVector3&, btScalar fraction, int, int) override {
            hit = true;
            return fraction;
        }
    };
    struct Case {
        const char* name;
        btVector3 corners[3];
    };
    const Case triangles[] = {
        {"road", {{0, 0, 0}, {6, 0, 0}, {0, 0.3f, 14}}},
        {"far road", {{4800, 120, -3900}, {4806, 120.2f, -3900}, {4800, 120.5f, -3886}}},
        {"wall", {{0, 0, 0}, {0, 3, 0}, {0, 0, 8}}},
        {"loop roof", {{0, 20, 0}, {0, 20, 6}, {5, 19.5f, 0}}},
        {"tiny", {{1, 1, 1}, {1.04f, 1, 1}, {1, 1.01f, 1.03f}}},
        {"sliver", {{0, 0, 0}, {10, 0, 0}, {20, 0, 1e-4f}}},
    };
    int checked = 0, skipped = 0, hits = 0;
    for (const Case& c : triangles) {
        const PhysicsWorld::Mesh::Planes planes = PhysicsWorld::Mesh::Planes::Of(c.corners);
        const btVector3 n = (c.corners[1] - c.corners[0]).cross(c.corners[2] - c.corners[0]).normalized();
        // Points to aim at: the corners, the edges' middles and thirds, the centre, and points
        // pushed out of each edge by growing distances.
        std::vector<btVector3> aims;
        const btVector3 centre = (c.corners[0] + c.corners[1] + c.corners[2]) / 3;
        aims.push_back(centre);
        for (int i = 0; i < 3; ++i) {
            const btVector3& a = c.corners[i];
            const btVector3& b = c.corners[(i + 1) % 3];
            aims.push_back(a);
            for (btScalar t : {btScalar(0.5), btScalar(1) / 3}) {
                const btVector3 onEdge = a + (b - a) * t;
                aims.push_back(onEdge);
                const btVector3 out = (onEdge - centre).normalized();
                for (btScalar d : {1e-6f, 1e-5f, 1e-4f, 1e-3f, 5e-3f, 0.02f, 0.3f, 3.0f}) aims.push_back(onEdge + out * d);
            }
        }
        for (const btVector3& aim : aims) {
            // Rays through the point: square to the plane and slanted, from either side; rays
            // that stop short of the plane, end on it, or run along it.
            const btVector3 slant = (n + (c.corners[1] - c.corners[0]).normalized() * 0.7f).normalized();
            const std::pair<btVector3, btVector3> rays[] = {
                {aim + n * 1.5f, aim - n * 1.5f},   {aim - n * 1.5f, aim + n * 1.5f},
                {aim + slant * 2, aim - slant * 2}, {aim + n * 1.5f, aim + n * 0.004f},
                {aim + n * 1.5f, aim + n * 0.5f},   {aim + n * 1.5f, aim},
                {aim - n * 1e-3f - slant.cross(n) * 3, aim - n * 1e-3f + slant.cross(n) * 3},
                {aim + n * 0.2f - slant.cross(n) * 3, aim + n * 0.2f + slant.cross(n) * 3},
            };
            for (const auto& [from, to] : rays) {
                BulletRay bullet(from, to);
                btVector3 corners[3] = {c.corners[0], c.corners[1], c.corners[2]};
                bullet.processTriangle(corners, 0, 0);
                const bool misses = planes.Misses(from, to);
                ++checked;
                skipped += misses;
                hits += bullet.hit;
                EXPECT_FALSE(misses && bullet.hit) << c.name << ": skipped a triangle Bullet hits, ray (" << from.x()
                                                   << ", " << from.y() << ", " << from.z() << ") to (" << to.x()
                                                   << ", " << to.y() << ", " << to.z() << ")";
            }
        }
    }
    EXPECT_GT(hits, checked / 8);
    EXPECT_GT(skipped, checked / 4);
}

TEST(PhysicsWorld, OverlapSphereFillsTheCallersBufferOnceEach) {
    Harness h;
    StaticBox("a", {1, 0, 0}, 6);
    StaticBox("b", {-1, 0, 0}, 6);
    StaticBox("c", {0, 0, 1}, 10);
    StaticBox("trigger", {0, 0, -1}, 10, true);
    StaticBox("faraway", {20, 0, 0}, 6);
    // A body of two colliders: both are reported, each once.
    auto* car = Box("car", {0, 1.2f, 0});
    car->GetComponent<Rigidbody>()->SetUseGravity(false);
    auto* roof = GameObject::Create("roof", &car->transform());
    roof->transform().SetLocalPosition({0, 1, 0});
    roof->AddComponent<BoxCollider>();
    std::array<Collider*, 8> buf{};
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.5f, buf), 5);  // a, b, c, car, roof
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.5f, buf, 64), 2);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.5f, buf, 1024, true), 2);  // c and the trigger
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.5f, std::span(buf).first(3)), 3);  // capped
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.2f, buf), 0);
    std::vector<std::string> names;
    int n = Physics::OverlapSphere({0, 0, 0}, 2.5f, buf);
    for (int i = 0; i < n; ++i) names.push_back(buf[size_t(i)]->name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "car", "roof"}));
}

TEST(PhysicsWorld, LayerMatrixLetsBodiesPassAndRestoresAtOnce) {
    Harness h;
    Floor(0, 6);
    auto* box = Box("box", {0, 0.5f, 0});
    box->SetLayer(10);
    h.RunFor(0.5f);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
    Physics::IgnoreLayerCollision(10, 6);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(6, 10));
    h.RunFor(0.3f);
    EXPECT_LT(box->transform().position().y, 0.2f);  // sinking through the floor
    Physics::IgnoreLayerCollision(6, 10, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 6));
    box->transform().SetPosition({0, 2, 0});
    box->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    h.RunFor(1.5f);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
}

TEST(PhysicsWorld, IgnoreAndRestoreOneColliderPair) {
    Harness h;
    Physics::SetGravity({0, 0, 0});
    auto* wall = StaticBox("wall", {0, 0, 5}, 15, false, {6, 6, 0.5f});
    auto* other = StaticBox("other", {0, 0, 12}, 15, false, {6, 6, 0.5f});
    auto* car = Box("car", {0, 0, 0});
    auto* carCol = car->GetComponent<BoxCollider>();
    auto* rb = car->GetComponent<Rigidbody>();
    Physics::IgnoreCollision(*carCol, *wall->GetComponent<BoxCollider>());
    EXPECT_TRUE(Physics::GetIgnoreCollision(*wall->GetComponent<BoxCollider>(), *carCol));
    rb->SetVelocity({0, 0, 10});
    h.RunFor(1.2f);
    EXPECT_GT(car->transform().position().z, 8);   // through the ignored wall
    EXPECT_LT(car->transform().position().z, 11.5f);  // stopped by the other one
    // Restored: the wall stops the car again (while the pair was already overlapping too).
    Physics::IgnoreCollision(*carCol, *wall->GetComponent<BoxCollider>(), false);
    car->transform().SetPosition({0, 0, 0});
    rb->SetVelocity({0, 0, 10});
    h.RunFor(1.2f);
    EXPECT_LT(car->transform().position().z, 5);
    (void)other;
}

TEST(PhysicsWorld, FastBodiesDoNotTunnel) {
    Harness h;
    Physics::SetGravity({0, 0, 0});
    StaticBox("wall", {0, 0, 30}, 0, false, {10, 10, 0.1f});
    // A thin road made of triangles below a body falling at 400 km/h.
    auto* road = GameObject::Create("road");
    road->AddComponent<MeshCollider>()->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                                {0, 2, 1, 0, 3, 2});
    road->transform().SetPosition({0, -20, 50});
    // The same sheet turned 25° about its x axis and moved: the sweep meets it in its own space.
    auto* tilted = GameObject::Create("tilted");
    tilted->AddComponent<MeshCollider>()->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                                  {0, 2, 1, 0, 3, 2});
    tilted->transform().SetPositionAndRotation({40, -20, 50}, math::AngleAxis(25, math::kRight));
    auto* a = Box("a", {0, 0, 0}, 1200, {2, 1, 4});
    auto* b = Box("b", {0, 0, 50}, 1200, {2, 1, 4});
    auto* c = Box("c", {40, 0, 50}, 1200, {2, 1, 4});
    // A crate far smaller than its step at that speed, at a thin wall of its own.
    StaticBox("crate wall", {80, 0, 30}, 0, false, {10, 10, 0.1f});
    auto* d = Box("d", {80, 0, 0}, 20, {0.4f, 0.4f, 0.4f});
    const float v = 400.0f / 3.6f;
    a->GetComponent<Rigidbody>()->SetVelocity({0, 0, v});
    d->GetComponent<Rigidbody>()->SetVelocity({0, 0, v});
    b->GetComponent<Rigidbody>()->SetVelocity({0, -v, 0});
    c->GetComponent<Rigidbody>()->SetVelocity({0, -v, 0});
    h.RunFor(1);
    EXPECT_LT(a->transform().position().z, 30);
    EXPECT_LT(d->transform().position().z, 30);
    EXPECT_GT(b->transform().position().y, -20);
    const Vec3 up = tilted->transform().up();
    EXPECT_GT(glm::dot(c->transform().position() - tilted->transform().position(), up), 0);  // above the sheet
}

TEST(PhysicsWorld, BodiesDieWithTheirComponentsAndResetClearsSettings) {
    {
        Harness h;
        Floor();
        Box("box", {0, 2, 0});
        Physics::IgnoreLayerCollision(3, 4);
        h.Step(5);
        EXPECT_EQ(PhysicsWorld::Get().ObjectCount(), 2);
        auto* box = GameObject::Find("box");
        box->GetComponent<Rigidbody>()->SetIsKinematic(false);
        Destroy(box);
        h.Step(1);
        EXPECT_EQ(PhysicsWorld::Get().ObjectCount(), 1);
    }
    EXPECT_EQ(PhysicsWorld::Get().ObjectCount(), 0);
    Harness h;
    h.Step(1);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));
}

TEST(PhysicsWorld, DisablingABodyLeavesItsCollidersStatic) {
    Harness h;
    Floor();
    auto* box = Box("box", {0, 3, 0});
    auto* rb = box->GetComponent<Rigidbody>();
    h.Step(10);
    float y = box->transform().position().y;
    box->SetActive(false);
    box->SetActive(true);
    h.Step(10);
    EXPECT_LT(box->transform().position().y, y);  // still falling after reactivation
    Destroy(rb);
    h.Step(1);
    float frozen = box->transform().position().y;
    h.Step(30);
    EXPECT_EQ(box->transform().position().y, frozen);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->name(), "box");
    EXPECT_EQ(hit.rigidbody.get(), nullptr);
}

}  // namespace
}  // namespace nl
