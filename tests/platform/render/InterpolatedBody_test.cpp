// Bodies are drawn between physics steps: a body moving at constant speed under 50 Hz physics is
// drawn at evenly spaced positions in 60 Hz frames, while its raw pose stands still every fifth
// frame; particles kept in its space go with it; a teleport is drawn at once; the simulation itself
// is untouched.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/headless/Harness.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/InterpolatedBody.h"
#include "platform/render/ParticleSystem.h"

namespace nl {
namespace {

struct Mover {
    GameObject* go;
    Rigidbody* rb;
    InterpolatedBody* drawn;
};

Mover MakeMover(float speed) {
    GameObject* go = GameObject::Create("Car");
    go->AddComponent<BoxCollider>()->size = Vec3(2, 1, 4);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(1200);
    rb->SetVelocity(Vec3(0, 0, speed));
    auto* d = go->AddComponent<InterpolatedBody>();
    return {go, rb, d};
}

TEST(InterpolatedBody, ConstantSpeedIsDrawnEvenlyAt60FramesOver50HzPhysics) {
    Harness h;
    const float speed = 30.0f;
    Mover m = MakeMover(speed);
    h.Step(10);  // settle into the step rhythm
    std::vector<float> drawn, raw;
    for (int f = 0; f < 60; ++f) {
        h.Step(1);
        drawn.push_back(m.drawn->drawnPosition().z);
        raw.push_back(m.go->transform().position().z);
    }
    int rawStills = 0;
    for (size_t i = 1; i < drawn.size(); ++i) {
        EXPECT_NEAR(drawn[i] - drawn[i - 1], speed / 60.0f, 2e-3f) << "frame " << i;
        if (raw[i] == raw[i - 1]) ++rawStills;
    }
    // The raw pose repeats on every fifth frame (10 frames out of 60 have no physics step).
    EXPECT_GE(rawStills, 9);
    // Drawn one step behind the simulation, never ahead of it.
    EXPECT_LE(drawn.back(), raw.back() + 1e-4f);
    EXPECT_GE(drawn.back(), raw.back() - speed * 0.02f - 1e-3f);
}

TEST(InterpolatedBody, ParticlesInTheBodysSpaceAreDrawnEvenlyWithIt) {
    Harness h;
    const float speed = 30.0f;
    Mover m = MakeMover(speed);
    GameObject* exhaust = GameObject::Create("Exhaust", &m.go->transform());
    exhaust->transform().SetLocalPosition({0.4f, 0.3f, -2.1f});
    auto* flames = exhaust->AddComponent<ParticleSystem>();
    flames->simulationSpace = ParticleSimulationSpace::Local;
    flames->startSpeed = 0;  // the flame stays at the exhaust
    flames->startLifetime = 10;
    flames->emissionRate = 0;
    flames->Emit(1);
    EXPECT_EQ(InterpolatedBody::Above(*flames), m.drawn);
    EXPECT_EQ(InterpolatedBody::Above(*m.go->GetComponent<BoxCollider>()), m.drawn);
    EXPECT_EQ(InterpolatedBody::Above(*GameObject::Create("Smoke")->AddComponent<ParticleSystem>()), nullptr);
    h.Step(10);
    ASSERT_EQ(flames->particleCount(), 1);
    std::vector<float> drawn;
    for (int f = 0; f < 30; ++f) {
        h.Step(1);
        const Vec3 world = flames->WorldPosition(flames->particles().front());
        const Vec3 at = Vec3(InterpolatedBody::Above(*flames)->DrawDelta() * Vec4(world, 1.0f));
        EXPECT_NEAR(at.z - m.drawn->drawnPosition().z, -2.1f, 1e-3f) << "frame " << f;
        drawn.push_back(at.z);
    }
    for (size_t i = 1; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i] - drawn[i - 1], speed / 60.0f, 2e-3f) << "frame " << i;
}

TEST(InterpolatedBody, TeleportsAreDrawnAtOnceAndTheBodyIsNotMoved) {
    Harness h;
    Mover m = MakeMover(10.0f);
    h.Step(5);
    // Moved by game code between steps (a rebirth from a timer): the next picture shows it there.
    m.rb->MovePosition(Vec3(0, 0, 500));
    EXPECT_NEAR(m.drawn->drawnPosition().z, 500.0f, 1e-4f);
    h.Step(1);
    EXPECT_GT(m.drawn->drawnPosition().z, 499.0f);
    // Drawing never writes the transform: the rotation delta at rest is the identity.
    const Mat4 delta = m.drawn->DrawDelta();
    EXPECT_NEAR(delta[0][0], 1.0f, 1e-5f);
    EXPECT_NEAR(delta[1][1], 1.0f, 1e-5f);
}

TEST(InterpolatedBody, SameRunWithAndWithoutInterpolationEndsAtTheSamePose) {
    auto run = [](bool interpolate) {
        Harness h;
        GameObject* go = GameObject::Create("Car");
        go->AddComponent<BoxCollider>()->size = Vec3(2, 1, 4);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(1000);
        rb->SetVelocity(Vec3(3, 8, 20));
        if (interpolate) go->AddComponent<InterpolatedBody>();
        h.Step(90);
        return go->transform().position();
    };
    const Vec3 a = run(false), b = run(true);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

}  // namespace
}  // namespace nl
