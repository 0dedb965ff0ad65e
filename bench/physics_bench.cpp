// Physics step cost: six cars driving on a 2 km triangle-mesh road among 40 box obstacles,
// against the same road with six plain boxes sliding (no wheels, no vehicle logic) and with
// nothing moving. One Engine::Frame of 0.02 s runs exactly one physics step (FixedUpdate of the
// cars, wheel casts, Bullet, transform sync, contact events); each step is timed and the median
// reported as "median_us".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/headless/Harness.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehiclePhysics.h"
#include "platform/physics/WheelCollider.h"

using namespace nl;

namespace {

constexpr float kRoadLength = 2000;  // m
constexpr float kRoadWidth = 16;     // m
constexpr int kCars = 6;
constexpr int kObstacles = 40;

// Centre line of the road: a gentle S along +z.
Vec3 Centre(float z) { return Vec3(30.0f * std::sin(z / 150.0f), 0, z); }

// Steers toward the centre line 15 m ahead.
class Steer : public Behaviour {
public:
    float lane = 0;
    void FixedUpdate() override {
        auto* vp = GetComponent<VehiclePhysics>();
        Vec3 p = transform().position();
        if (p.z > kRoadLength - 100) {  // end of the road: back to the start, as on a lap
            transform().SetPosition(Centre(20) + Vec3(lane, 0.65f, 0));
            return;
        }
        Vec3 target = Centre(p.z + 15) + Vec3(lane, 0, 0);
        Vec3 local = transform().InverseTransformPoint(target);
        float len = glm::length(local);
        float angle = len > 1e-3f ? local.x / len * 40.0f : 0.0f;
        for (size_t i = 0; i < 2 && i < vp->wheels().size(); ++i) vp->wheels()[i]->steerAngle = angle;
    }
};

void BuildRoad() {
    std::vector<Vec3> v;
    std::vector<uint32_t> idx;
    const int segments = int(kRoadLength / 2);
    for (int i = 0; i <= segments; ++i) {
        float z = kRoadLength * float(i) / float(segments);
        Vec3 c = Centre(z);
        Vec3 d = glm::normalize(Centre(z + 1) - c);
        Vec3 right = glm::normalize(glm::cross(math::kUp, d));
        v.push_back(c - right * (kRoadWidth / 2));
        v.push_back(c + right * (kRoadWidth / 2));
        if (i > 0) {
            uint32_t a = uint32_t(2 * (i - 1));
            idx.insert(idx.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
        }
    }
    auto* road = GameObject::Create("road");
    road->SetLayer(6);
    road->AddComponent<MeshCollider>()->SetMesh(std::move(v), std::move(idx));
    // Obstacles along both edges of the lanes the cars take.
    for (int i = 0; i < kObstacles; ++i) {
        float z = 150.0f + 45.0f * float(i);
        auto* box = GameObject::Create("obstacle");
        box->SetTag("Obstacle");
        box->SetLayer(15);
        box->transform().SetPosition(Centre(z) + Vec3(i % 2 ? 5.0f : -5.0f, 0.6f, 0));
        box->AddComponent<BoxCollider>()->size = {1.2f, 1.2f, 1.2f};
        box->GetComponent<BoxCollider>()->Rebuild();
        box->AddComponent<Rigidbody>()->SetMass(60);
    }
}

VehiclePhysics* BuildCar(int i) {
    auto* car = GameObject::Create("car");
    car->SetTag("Car");
    car->SetLayer(10);
    Vec3 at = Centre(10.0f + 8.0f * float(i / 2)) + Vec3(i % 2 ? 2.5f : -2.5f, 0.65f, 0);
    car->transform().SetPosition(at);
    auto* body = car->AddComponent<BoxCollider>();
    body->size = {1.9f, 0.8f, 4.2f};
    body->center = {0, 0.15f, 0};
    body->Rebuild();
    car->AddComponent<Rigidbody>();
    auto* vp = car->AddComponent<VehiclePhysics>();
    auto* holder = GameObject::Create("WheelColliders", &car->transform());
    const Vec3 wheels[] = {{-0.85f, -0.1f, 1.35f}, {0.85f, -0.1f, 1.35f}, {-0.85f, -0.1f, -1.35f}, {0.85f, -0.1f, -1.35f}};
    for (const Vec3& w : wheels) {
        auto* go = GameObject::Create("wheel", &holder->transform());
        go->transform().SetLocalPosition(w);
        auto* wc = go->AddComponent<WheelCollider>();
        wc->mass = 1000;
        wc->wheelDampingRate = 1;
        wc->suspensionSpring = {50000, 10000, 0.5f};
        wc->sidewaysFriction = {0.2f, 1, 0.5f, 0.75f, 3};
    }
    vp->Initialize(i);
    vp->canControl = true;
    vp->StartEngine();
    vp->SetMaxSpeed(180.0f + 10.0f * float(i));
    vp->throttleInput = 1;
    car->AddComponent<Steer>()->lane = i % 2 ? 2.5f : -2.5f;
    return vp;
}

void BuildBox(int i) {
    auto* box = GameObject::Create("box");
    box->transform().SetPosition(Centre(10.0f + 8.0f * float(i / 2)) + Vec3(i % 2 ? 2.5f : -2.5f, 0.5f, 0));
    box->AddComponent<BoxCollider>()->size = {1.9f, 1.0f, 4.2f};
    box->GetComponent<BoxCollider>()->Rebuild();
    auto* rb = box->AddComponent<Rigidbody>();
    rb->SetMass(1200);
    rb->SetVelocity({0, 0, 30});
}

// Times `state` steps after `warmup` steps; reports the median and the mean.
void TimeSteps(benchmark::State& state, int warmup) {
    for (int i = 0; i < warmup; ++i) Engine::Frame(0.02f);
    std::vector<double> us;
    us.reserve(4096);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Engine::Frame(0.02f);
        auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us.empty() ? 0 : us[us.size() / 2];
    state.counters["p90_us"] = us.empty() ? 0 : us[us.size() * 9 / 10];
}

void BM_PhysicsStep_SixCars_2kmRoad_40Boxes(benchmark::State& state) {
    Harness h;
    BuildRoad();
    std::vector<VehiclePhysics*> cars;
    for (int i = 0; i < kCars; ++i) cars.push_back(BuildCar(i));
    TimeSteps(state, 100);
    float fastest = 0;
    for (auto* c : cars) fastest = std::max(fastest, c->speed());
    state.counters["top_kmh"] = fastest;
}
BENCHMARK(BM_PhysicsStep_SixCars_2kmRoad_40Boxes)->Iterations(3000);

void BM_PhysicsStep_SixSlidingBoxes_2kmRoad_40Boxes(benchmark::State& state) {
    Harness h;
    BuildRoad();
    for (int i = 0; i < kCars; ++i) BuildBox(i);
    TimeSteps(state, 100);
}
BENCHMARK(BM_PhysicsStep_SixSlidingBoxes_2kmRoad_40Boxes)->Iterations(3000);

void BM_PhysicsStep_RoadAndBoxesOnly(benchmark::State& state) {
    Harness h;
    BuildRoad();
    TimeSteps(state, 100);
}
BENCHMARK(BM_PhysicsStep_RoadAndBoxesOnly)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
