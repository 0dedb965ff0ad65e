// Draws a race under a real OpenGL context (Xvfb + Mesa's software GL in CI) with a hover racer
// beside the player's car, as the chase camera sees it, and checks the picture: the hover racer's
// paint and its glowing thrusters where it stands, the player's red car, and the rank label
// drawn over the hover racer. The picture is saved under the test's artifact folder.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../RaceWorld.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiDrawList.h"
#include "race/AICarRace.h"
#include "race/DistanceCounter.h"
#include "race/HoverRacers.h"
#include "race/RaceAttribute.h"
#include "support/DisplayTest.h"

NL_DISPLAY_TEST_LSAN_SUPPRESSIONS()

namespace nl {
namespace {

constexpr int kW = 540, kH = 960;

std::filesystem::path ArtifactDir() { return test::ArtifactDir("nl_hover_display_tests"); }

using test::Picture;

class HoverPicture : public nl::testing::RaceWorld {
protected:
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (the test script runs this under xvfb-run)";
        DesktopWindow::Options o;
        o.width = kW;
        o.height = kH;
        o.resizable = false;
        ASSERT_TRUE(DesktopWindow::Open(o)) << "a DISPLAY is set but no GL 3.3 window could be opened";
    }
    void SetUp() override {
        if (!DesktopWindow::isOpen()) GTEST_SKIP();
        DeviceInfo::SetScreenSize(kW, kH);
    }
};

TEST_F(HoverPicture, AHoverRacerBesideThePlayersCar) {
    // Cyan hull, pale cyan glow.
    Build(0, {}, {TrackRecipe::HoverRacer{"#1EC8E6", "#7CF9FF", 0.5f}});
    auto* group = GameObject::FindObjectOfType<HoverRacers>();
    ASSERT_NE(group, nullptr);
    AICarRace* hover = group->racers[0].get();
    ctrl()->GameStart();
    h.Step(90);
    // Bring the hover racer level with the player's car, 3.4 m to its right and a length ahead, racing on.
    Transform& car = player()->transform();
    hover->rb->MovePosition(car.position() + car.right() * 3.4f + car.forward() * 7.0f - car.up() * 0.3f);
    hover->rb->MoveRotation(car.rotation());
    hover->rb->SetVelocity(player()->body()->velocity());
    h.Step(6);
    UiDrawList::Clear();  // the labels of earlier frames were never drawn
    h.Step(1);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Renderer::RenderFrame(kW, kH);
    Picture p;
    p.w = kW;
    p.h = kH;
    ASSERT_TRUE(Renderer::ReadPixels(kW, kH, p.rgba));
    std::error_code ec;
    std::filesystem::create_directories(ArtifactDir(), ec);
    const std::string path = (ArtifactDir() / "hover_beside_player.png").string();
    ASSERT_TRUE(Renderer::Screenshot(path, kW, kH)) << path;

    const Vec3 hoverAt = cam->WorldToScreenPoint(hover->GetBody()->position() + hover->transform().up() * 0.3f, kW, kH);
    const Vec3 carAt = cam->WorldToScreenPoint(car.position(), kW, kH);
    const Vec3 labelAt = cam->WorldToScreenPoint(hover->disCounter->transform().position(), kW, kH);
    ASSERT_GT(hoverAt.z, 0);
    ASSERT_GT(hoverAt.x, 0);
    ASSERT_LT(hoverAt.x, kW);
    EXPECT_GT(hoverAt.x, carAt.x + 40) << "the hover racer stands to the car's right";

    // The hull's cyan: green and blue alike, both well over red (the sky's blue has far less green).
    const auto cyan = [](const Color& c) { return c.g > c.r + 0.3f && c.b > c.r + 0.3f && std::abs(c.g - c.b) < 0.18f; };
    // The player's car: red over green and blue.
    const auto red = [](const Color& c) { return c.r > c.g + 0.25f && c.r > c.b + 0.25f; };
    // The label's white text.
    const auto white = [](const Color& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    // The glow: very bright cyan (unlit, emissive).
    const auto glow = [](const Color& c) { return c.g > 0.85f && c.b > 0.85f && c.r > 0.3f && c.r < 0.75f; };
    EXPECT_GT(p.Count(hoverAt.x, hoverAt.y, 30, cyan), 150) << "hover hull at " << hoverAt.x << "," << hoverAt.y;
    EXPECT_GT(p.Count(hoverAt.x, hoverAt.y, 40, glow), 3) << "glowing thrusters";
    EXPECT_GT(p.Count(carAt.x, carAt.y, 40, red), 150) << "player's car at " << carAt.x << "," << carAt.y;
    EXPECT_EQ(hover->disCounter->text, "2nd");
    EXPECT_GT(p.Count(labelAt.x, labelAt.y, 25, white), 20) << "rank label at " << labelAt.x << "," << labelAt.y;
    // Away from it (the sky high above, the road below the car): none of the hull's cyan.
    EXPECT_LT(p.Count(kW / 2.0f, kH - 40.0f, 30, cyan), 20);
    EXPECT_LT(p.Count(kW / 2.0f, 60.0f, 30, cyan), 20);
}

}  // namespace
}  // namespace nl
