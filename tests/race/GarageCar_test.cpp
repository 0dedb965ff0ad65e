// The car on show in the garage: a race model stripped of its driving parts, rolled from point to
// point with its wheels spinning.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/headless/Harness.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehiclePhysics.h"
#include "platform/tween/DOTween.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/DistanceCounter.h"
#include "race/GarageCar.h"
#include "world/CarModelBuilder.h"

namespace nl {
namespace {

GarageCar* ShowCar(Harness& h) {
    CarRecipe recipe;
    GameObject* model = CarModelBuilder::Build(recipe);
    model->GetComponent<CarRace>()->GarageCar();
    auto* car = model->AddComponent<GarageCar>();
    // Placed on show in the same frame: the parts that go at its end must not hold the body back.
    model->transform().SetPosition({0, 0.6f, -14});
    h.Step();
    return car;
}

int SpinTweens() {
    // Pausing answers how many tweens carry the id; they play on at once.
    const int n = DOTween::Pause(GarageCar::kWheelRotationId);
    DOTween::Play(GarageCar::kWheelRotationId);
    return n;
}

TEST(GarageCar, ShowsTheRaceModelWithoutItsDrivingParts) {
    Harness h;
    GarageCar* car = ShowCar(h);
    CarRace* race = car->gameObject().GetComponent<CarRace>();
    CarMover* body = race->carMover.get();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->gameObject().GetComponent<VehiclePhysics>(), nullptr);
    EXPECT_EQ(body->gameObject().GetComponent<Rigidbody>(), nullptr);
    EXPECT_FALSE(race->sPath->gameObject().activeSelf());
    EXPECT_FALSE(body->transform().Find("disCounter")->gameObject().activeSelf());
    EXPECT_FALSE(body->transform().Find("WheelColliders")->gameObject().activeSelf());
    EXPECT_LT(glm::distance(body->transform().position(), Vec3(0, 0.6f, -14)), 1e-4f);
    // The four wheel meshes, in order.
    Transform* mesh = body->transform().Find("WheelsMesh");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(car->wheels[size_t(i)].get(), mesh->GetChild(i));
}

TEST(GarageCar, DrivesToItsTargetWithSpinningWheelsThatStopOnArrival) {
    Harness h;
    GarageCar* car = ShowCar(h);
    bool arrived = false;
    car->MoveTo({0, 0, 10}, [&] { arrived = true; });
    h.RunFor(0.25f);
    // A quarter of a second of spin: about 90° about the wheel's own x axis.
    const Quat q = car->wheels[0]->localRotation();
    EXPECT_NEAR(math::Angle(q, math::Identity()), 90.0f, 12.0f);
    EXPECT_FALSE(arrived);
    h.RunFor(1.9f);
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(glm::distance(car->transform().position(), Vec3(0, 0, 10)), 0.0f, 1e-3f);
    EXPECT_FALSE(DOTween::IsTweening(GarageCar::kWheelRotationId));
    for (const auto& w : car->wheels) EXPECT_LT(math::Angle(w->localRotation(), math::Identity()), 0.01f);
}

TEST(GarageCar, TwoMovesInARowAddSpinTweensThatOneStopKillsById) {
    Harness h;
    GarageCar* car = ShowCar(h);
    car->MoveTo({0, 0, 10});
    h.Step();
    car->MoveTo({5, 0, 10});
    EXPECT_EQ(SpinTweens(), 8);
    car->StopWheelRotation();
    EXPECT_EQ(SpinTweens(), 0);
    for (const auto& w : car->wheels) EXPECT_LT(math::Angle(w->localRotation(), math::Identity()), 0.01f);
}

TEST(GarageCar, LeavingKillsTheMoveAndTheSpin) {
    Harness h;
    GarageCar* car = ShowCar(h);
    car->MoveTo({0, 0, 10});
    h.Step();
    car->gameObject().SetActive(false);
    EXPECT_EQ(SpinTweens(), 0);
    const Vec3 at = car->transform().position();
    h.RunFor(1.0f);
    EXPECT_EQ(car->transform().position(), at);
}

TEST(GarageCar, SetLayerReachesEveryDescendant) {
    Harness h;
    GarageCar* car = ShowCar(h);
    car->SetLayer(9);
    std::vector<Transform*> stack{&car->transform()};
    int seen = 0;
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        EXPECT_EQ(t->gameObject().layer(), 9) << t->gameObject().name();
        ++seen;
        for (int i = 0; i < t->childCount(); ++i) stack.push_back(t->GetChild(i));
    }
    EXPECT_GT(seen, 20);
}

}  // namespace
}  // namespace nl
