/*
 * Tests particle systems and trails by stepping a headless harness at 60 frames per second and
 * counting what is alive, without looking at pixels. Emission, ageing and trail points advance
 * with the harness steps, while Emit adds particles immediately. Quality level and headless mode
 * are global, so the tests that change them put them back at the end. The last two tests cover
 * running without drawing, where effects keep their timing and the UI list is still emptied.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/device/DeviceInfo.h"
#include "platform/headless/Harness.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/UiDrawList.h"

namespace nl {
namespace {

TEST(ParticleSystemTest, EmitsAtRateAgesOutAndRespectsTheBudget) {
    Harness h;
    DeviceInfo::SetQualityLevel(2);
    auto* go = GameObject::Create("fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->emissionRate = 60;
    ps->startLifetime = 0.5f;
    h.RunFor(1.0f);
    // Half a second of particles at 60/s are alive at any moment.
    EXPECT_NEAR(ps->particleCount(), 30, 2);
    ps->Stop();
    // Longer than the 0.5 s lifetime, so the last particle emitted before Stop has aged out too.
    h.RunFor(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    // Lifts the system's own limit to 5000, which leaves the preset's budget as the limit under
    // test.
    ps->maxParticles = 5000;
    ps->Play();
    ps->Emit(5000);
    EXPECT_EQ(ps->particleCount(), QualitySettings::Preset(2).particleBudget);
    DeviceInfo::SetQualityLevel(0);  // a lower preset trims the live particles at once
    h.Step(1);
    EXPECT_LE(ps->particleCount(), QualitySettings::Preset(0).particleBudget);
    DeviceInfo::ResetOverrides();
}

TEST(ParticleSystemTest, WorldSpaceParticlesStayBehindLocalOnesFollow) {
    Harness h;
    auto* go = GameObject::Create("fx");
    auto* world = go->AddComponent<ParticleSystem>();
    auto* local = go->AddComponent<ParticleSystem>();
    local->simulationSpace = ParticleSimulationSpace::Local;
    for (auto* ps : {world, local}) {
        ps->emissionRate = 0;
        // With no speed of their own, the particles can change place only through their object.
        // Both are emitted at the origin before it moves.
        ps->startSpeed = 0;
        ps->Emit(1);
    }
    go->transform().SetPosition(Vec3(100, 0, 0));
    h.Step(1);
    EXPECT_NEAR(world->WorldPosition(world->particles()[0]).x, 0, 1e-4);
    EXPECT_NEAR(local->WorldPosition(local->particles()[0]).x, 100, 1e-4);
}

TEST(ParticleSystemTest, SpeedLinesStartOnTheRingAndFadeIn) {
    Harness h;
    auto* go = GameObject::Create("fx");
    // The half turn about y makes forward point to -z, and the axis of emission runs through x =
    // 0, y = 2.
    go->transform().SetPositionAndRotation(Vec3(0, 2, 30), math::Euler(0, 180, 0));  // facing back along -z
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->simulationSpace = ParticleSimulationSpace::Local;
    ps->emissionRate = 0;
    ps->coneAngle = 0;
    ps->startSpeed = 50;
    ps->startLifetime = 1;
    ps->startColor = Color(1, 1, 1, 0.5f);
    ps->ring = {4, 9};
    ps->fadeIn = 0.3f;
    ps->Emit(200);
    float nearest = 1e9f, farthest = 0;
    for (const Particle& p : ps->particles()) {
        const Vec3 at = ps->WorldPosition(p);
        // Distance from the axis, hence the 2 taken off y. No step has run yet, so z is still that
        // of the emitter.
        const float r = glm::length(Vec2(at.x, at.y - 2));
        nearest = std::min(nearest, r);
        farthest = std::max(farthest, r);
        EXPECT_NEAR(at.z, 30, 1e-3f);
    }
    // Round the axis, never on it: the middle of the view stays clear.
    EXPECT_GE(nearest, 4 - 1e-3f);
    EXPECT_LE(farthest, 9 + 1e-3f);
    // The ring is 5 wide from 4 to 9; a spread above 3 shows that the particles fill it instead of
    // sharing one radius.
    EXPECT_GT(farthest - nearest, 3);
    h.Step(6);  // 0.1 s: a third of the way in
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(ps->WorldPosition(p).z, 30 - 50 * p.age, 0.05f);  // rushing back at its speed
    // At an age of 0.1 s the bound is 0.5 * 0.9 * (0.1 / 0.3) + 0.01 = 0.16, well under the
    // starting alpha of 0.5. The next check makes sure the particle is already faintly visible.
    EXPECT_LT(p.color.a, 0.5f * 0.9f * (p.age / 0.3f) + 0.01f);
    EXPECT_GT(p.color.a, 0.05f);
}

TEST(TrailRendererTest, KeepsPointsForItsTimeAndStopsWhenNotEmitting) {
    Harness h;
    auto* go = GameObject::Create("car");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    for (int i = 0; i < 60; ++i) {
        go->transform().SetPosition(Vec3(0, 0, float(i)));
        h.Step(1);
    }
    // 0.5 s at 60 frames per second, one point per metre moved.
    EXPECT_NEAR(trail->positionCount(), 31, 2);
    trail->emitting = false;
    // Existing points keep ageing after emission stops, and 0.6 s outlasts the trail's 0.5 s.
    h.RunFor(0.6f);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST(TrailRendererTest, RingOfPointsStaysInOrderAndStopsGrowingOnceLevelled) {
    Harness h;
    auto* go = GameObject::Create("car");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.25f;
    size_t capacity = 0;
    for (int i = 0; i < 300; ++i) {
        go->transform().SetPosition(Vec3(0, 0, float(i)));
        h.Step(1);
        // A trail of 0.25 s spans about 15 frames, so by frame 100 points have long been expiring
        // as new ones arrive and the capacity should have settled.
        if (i == 100) capacity = trail->points().capacity();
    }
    const auto& pts = trail->points();
    ASSERT_GE(pts.size(), 10u);
    EXPECT_EQ(pts.capacity(), capacity);  // points came and went in the same memory
    // The object moves exactly 1 per frame, so neighbours must differ by 1 from oldest to newest.
    // A gap or a wrong order where the ring wraps would show here. Whole numbers this small are
    // exact in a float.
    for (size_t i = 1; i < pts.size(); ++i) EXPECT_EQ(pts[i].position.z, pts[i - 1].position.z + 1) << i;
    EXPECT_EQ(pts.back().position.z, 299);
}

TEST(HeadlessTest, ParticlesAndTrailsAreSkippedButEffectsKeepTheirClock) {
    Harness h;
    Engine::SetHeadless(true);
    auto* go = GameObject::Create("fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 0.5f;
    ps->Play();
    auto* trail = go->AddComponent<TrailRenderer>();
    // 20 steps are a third of a second, short of the 0.5 s duration, so the effect is still
    // playing. The 0.3 s that follow take it past the end.
    for (int i = 0; i < 20; ++i) {
        go->transform().SetPosition(Vec3(0, 0, float(i)));
        h.Step(1);
    }
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(trail->positionCount(), 0);
    h.RunFor(0.3f);
    EXPECT_FALSE(ps->isPlaying());  // stopped after its duration, as with a window

    // A burst (a rebirth flash) is counted until the next step, within the budget, and nothing
    // is kept to draw.
    ps->maxParticles = 30;
    ps->Emit(20);
    ps->Emit(20);
    // 20 + 20 is cut to the limit of 30.
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_TRUE(ps->particles().empty());
    h.Step(1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    ps->Emit(5);
    // Passing true clears the burst at once, without waiting for a step.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    // The flag is global and would otherwise carry over into later tests.
    Engine::SetHeadless(false);
}

TEST(NullRendererTest, FramesWithoutContextOnlyEmptyTheUiList) {
    Harness h;
    ASSERT_TRUE(Renderer::isNull());
    // Puts something in the list, so that finding it empty after the frame means something.
    UiDrawList::DrawRect(Rect{0, 0, 5, 5}, Color::Red());
    Renderer::RenderFrame(540, 960);
    EXPECT_TRUE(UiDrawList::vertices().empty());
    // Without a context there is no picture to save, and the call reports that by returning false.
    EXPECT_FALSE(Renderer::Screenshot("/tmp/never.png", 540, 960));
}

}  // namespace
}  // namespace nl
