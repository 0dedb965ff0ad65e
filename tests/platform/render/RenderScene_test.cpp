// Draws a small race scene under a real OpenGL context (Xvfb + Mesa's software GL in CI) and
// checks the picture: fog fills the far background, the car-sized box is lit by the sun, the
// particles and the UI text leave pixels where they should.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/device/DeviceInfo.h"
#include "platform/input/Input.h"
#include "platform/headless/Harness.h"
#include "platform/render/Camera.h"
#include "platform/render/ChromaticAberration.h"
#include "platform/render/Font.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/UiDrawList.h"
#include "support/DisplayTest.h"

NL_DISPLAY_TEST_LSAN_SUPPRESSIONS()

namespace nl {
namespace {

constexpr int kW = 540, kH = 960;
const Color kFog(0.85f, 0.55f, 0.35f);   // warm dusk fog, far from the sky and road colours
const Color kSky(0.20f, 0.35f, 0.80f);
const Color kBody(0.9f, 0.1f, 0.1f);

using test::Picture;

using test::Near;

std::string OutDir() {
    if (const char* d = std::getenv("NL_SCREENSHOT_DIR")) return d;
    return std::filesystem::temp_directory_path().string();
}

class RenderSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (the test script runs this under xvfb-run)";
        DesktopWindow::Options o;
        o.width = kW;
        o.height = kH;
        o.resizable = false;
        o.gles = std::getenv("NL_GLES") != nullptr;  // the same pictures through OpenGL ES 3.0
        ASSERT_TRUE(DesktopWindow::Open(o)) << "a DISPLAY is set but no GL window could be opened";
    }
    // The window stays open until the process ends: closing it unloads the GL driver, whose
    // leak reports (below) could then no longer be told apart from ours.

    void SetUp() override {
        if (!DesktopWindow::isOpen()) GTEST_SKIP();
        DeviceInfo::SetQualityLevel(2);
        RenderSettings::Reset();
        RenderSettings::SetFog(true);
        RenderSettings::SetFogColor(kFog);
        RenderSettings::SetFogDensity(0.012f);

        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform().SetPosition(Vec3(0, 3.5f, -9));
        camGo->transform().SetEulerAngles(Vec3(12, 0, 0));
        cam = camGo->AddComponent<Camera>();
        cam->backgroundColor = kSky;
        cam->farClipPlane = 2500;

        auto* sun = GameObject::Create("Sun");
        sun->transform().SetEulerAngles(Vec3(50, -30, 0));
        light = sun->AddComponent<Light>();

        auto* ground = GameObject::Create("Ground");
        auto* gr = ground->AddComponent<MeshRenderer>();
        gr->mesh = Mesh::Plane(4000, 4000, 40);
        gr->material = std::make_shared<Material>(Color(0.25f, 0.45f, 0.2f));
        ground->transform().SetPosition(Vec3(0, -0.02f, 1900));

        // A road strip built at run time along a gentle S-curve.
        std::vector<Vec3> line;
        for (int i = 0; i <= 200; ++i) line.emplace_back(std::sin(float(i) * 0.02f) * 12.0f, 0, float(i) * 10.0f - 20.0f);
        auto* road = GameObject::Create("Road");
        auto* rr = road->AddComponent<MeshRenderer>();
        rr->mesh = Mesh::Ribbon(line, 12.0f);
        rr->material = std::make_shared<Material>(Color(0.3f, 0.3f, 0.32f));

        auto* car = GameObject::Create("Car");
        car->transform().SetPosition(Vec3(0, 0.7f, 6));
        car->transform().SetEulerAngles(Vec3(0, 20, 0));
        box = car->AddComponent<MeshRenderer>();
        box->mesh = Mesh::Box(Vec3(2.0f, 1.4f, 4.2f));
        box->material = std::make_shared<Material>(Color::White());
        box->SetColorOverride("_Color", kBody);  // the body colour of this car only

        auto* fx = GameObject::Create("Exhaust", &car->transform());
        fx->transform().SetLocalPosition(Vec3(0, 0.8f, 0));
        fx->transform().SetLocalEulerAngles(Vec3(-90, 0, 0));
        particles = fx->AddComponent<ParticleSystem>();
        particles->startColor = Color(1.0f, 0.9f, 0.2f, 1.0f);
        particles->endColor = Color(1.0f, 0.9f, 0.2f, 0.6f);
        particles->startSpeed = 2.0f;
        particles->startSize = 0.6f;
        particles->emissionRate = 120;
        particles->startLifetime = 1.0f;
        particles->coneAngle = 10;
        h.Step(30);  // let the particles stream up
    }

    void TearDown() override { RenderSettings::Reset(); DeviceInfo::ResetOverrides(); }

    Picture Draw(const std::string& uiText = "") {
        if (!uiText.empty()) {
            TextStyle st;
            st.fontSize = 56;
            st.color = Color::White();
            UiDrawList::DrawText(uiText, Rect{30, kH - 130, 480, 100}, st);
        }
        Renderer::RenderFrame(kW, kH);
        Picture p;
        p.w = kW;
        p.h = kH;
        EXPECT_TRUE(Renderer::ReadPixels(kW, kH, p.rgba));
        return p;
    }

    Vec2 Screen(const Vec3& world) const {
        const Vec3 s = cam->WorldToScreenPoint(world, kW, kH);
        return Vec2(s.x, s.y);
    }

    Harness h;
    Camera* cam = nullptr;
    Light* light = nullptr;
    MeshRenderer* box = nullptr;
    ParticleSystem* particles = nullptr;
};

TEST_F(RenderSceneTest, FogLitBoxParticlesAndText) {
    const Picture pic = Draw("NITRO <color=#FFFF00>1</color>");
    const std::string path = OutDir() + "/nl_render_scene.png";
    ASSERT_TRUE(Renderer::Screenshot(path, kW, kH));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);

    // Far background: just below the horizon the ground is 1 km away and all fog.
    const int horizon = int(Screen(Vec3(0, 0, 1500)).y);
    ASSERT_GT(horizon, 500);
    ASSERT_LT(horizon, kH - 150);
    int fogged = 0, total = 0;
    for (int y = horizon - 12; y < horizon - 2; ++y) {
        for (int x = 0; x < kW; x += 3, ++total) fogged += Near(pic.At(x, y), kFog, 0.06f) ? 1 : 0;
    }
    EXPECT_GT(fogged, total * 9 / 10) << "fog pixels " << fogged << " of " << total;
    // Above the horizon the clear colour stays.
    EXPECT_TRUE(Near(pic.At(kW / 2, horizon + 60), kSky, 0.05f));

    // The lit box: its top and side are bright red, far above what ambient light alone gives.
    const Vec2 top = Screen(Vec3(0.3f, 1.4f, 5.0f));
    const Color lit = pic.At(int(top.x), int(top.y));
    EXPECT_GT(lit.r, 0.6f);
    EXPECT_LT(lit.g, 0.25f);
    light->SetEnabled(false);
    const Picture dark = Draw();
    light->SetEnabled(true);
    const Color unlit = dark.At(int(top.x), int(top.y));
    EXPECT_GT(lit.r - unlit.r, 0.25f) << "lit " << lit.r << " unlit " << unlit.r;

    // The text: white glyph pixels inside its box, none in the sky beside it.
    int textPixels = 0, besidePixels = 0;
    for (int y = kH - 130; y < kH - 30; ++y) {
        for (int x = 30; x < 250; ++x) textPixels += Near(pic.At(x, y), Color::White(), 0.1f) ? 1 : 0;
        for (int x = 300; x < 520; ++x) besidePixels += Near(pic.At(x, y), Color::White(), 0.1f) ? 1 : 0;
    }
    EXPECT_GT(textPixels, 800);
    EXPECT_EQ(besidePixels, 0);
    int yellow = 0;  // the rich-text "1" in yellow
    for (int y = kH - 130; y < kH - 30; ++y)
        for (int x = 200; x < 330; ++x) yellow += Near(pic.At(x, y), Color(1, 1, 0), 0.12f) ? 1 : 0;
    EXPECT_GT(yellow, 60);

    // Particles: the yellow plume above the car disappears once cleared.
    const Vec2 plume = Screen(Vec3(0, 2.6f, 6.0f));
    auto plumeYellow = [&](const Picture& p) {
        int n = 0;
        for (int y = int(plume.y) - 15; y < int(plume.y) + 15; ++y)
            for (int x = int(plume.x) - 15; x < int(plume.x) + 15; ++x) {
                const Color c = p.At(x, y);
                n += (c.r > 0.8f && c.g > 0.7f && c.b < 0.6f) ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(plumeYellow(pic), 50);
    EXPECT_GT(Renderer::stats().particles + particles->particleCount(), 0);
    particles->Stop(true);
    EXPECT_EQ(plumeYellow(Draw()), 0);
}

TEST_F(RenderSceneTest, AStretchedParticleDrawsAStreakAlongItsMotion) {
    particles->Stop(true);
    // One speed line in the sky, moving across the view: a streak 4 m long and 0.15 m wide.
    auto* go = GameObject::Create("Lines");
    go->transform().SetPositionAndRotation(Vec3(0, 9, 12), math::Euler(0, 90, 0));  // facing +x
    auto* line = go->AddComponent<ParticleSystem>();
    line->simulationSpace = ParticleSimulationSpace::Local;
    line->emissionRate = 0;
    line->coneAngle = 0;
    line->startSpeed = 40;
    line->stretch = 0.1f;
    line->startSize = 0.15f;
    line->startLifetime = 10;
    line->startColor = line->endColor = Color::White();
    line->Emit(1);
    const Picture pic = Draw();
    int minX = kW, maxX = -1, minY = kH, maxY = -1;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (Near(pic.At(x, y), kSky, 0.15f)) continue;
            const Vec2 at = Screen(Vec3(0, 9, 12));
            if (std::abs(float(y) - at.y) > 60) continue;  // the scene below the sky
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    ASSERT_GE(maxX, 0) << "no streak drawn";
    const float long_ = Screen(Vec3(2, 9, 12)).x - Screen(Vec3(-2, 9, 12)).x;
    EXPECT_GT(float(maxX - minX), 0.3f * long_);  // its tail fades out
    EXPECT_LT(float(maxY - minY) * 6, float(maxX - minX)) << "a streak, not a dot";
}

TEST_F(RenderSceneTest, CullingMaskOverlayStackAndPostPass) {
    // The box moves to layer 8, which the main camera no longer draws; an overlay camera does.
    box->gameObject().SetLayer(8);
    cam->cullingMask = ~(1u << 8);
    const Vec2 c = Screen(Vec3(0.3f, 1.4f, 5.0f));
    EXPECT_LT(Draw().At(int(c.x), int(c.y)).r, 0.6f);

    auto* overGo = GameObject::Create("Overlay Camera", &cam->transform());
    auto* overlay = overGo->AddComponent<Camera>();
    overlay->renderType = CameraRenderType::Overlay;
    overlay->cullingMask = 1u << 8;
    cam->cameraStack.push_back(ObjRef<Camera>(overlay));
    EXPECT_GT(Draw().At(int(c.x), int(c.y)).r, 0.6f);
    EXPECT_EQ(Renderer::stats().cameras, 2);

    // Chromatic aberration splits the channels at the box edges; only presets with post-processing.
    auto* volume = GameObject::Create("Volume")->AddComponent<ChromaticAberration>();
    volume->intensity = 1.0f;
    Draw();
    EXPECT_TRUE(Renderer::stats().postPass);
    DeviceInfo::SetQualityLevel(0);
    Draw();
    EXPECT_FALSE(Renderer::stats().postPass);
    EXPECT_FALSE(Renderer::stats().shadowPass);
}

// On High a pillar standing still darkens the ground where its shadow falls, frame after frame
// while the camera drives on (the map of what stands still is redrawn beside the one in use);
// moved, its shadow goes with it at once, and taken away it leaves none behind.
TEST_F(RenderSceneTest, ShadowsOfWhatStandsStillFollowItWhenItMovesOrGoes) {
    box->gameObject().SetActive(false);
    particles->Stop(true);
    light->transform().SetEulerAngles(Vec3(55, 30, 0));
    auto* pillar = GameObject::Create("Pillar")->AddComponent<MeshRenderer>();
    pillar->mesh = Mesh::Box(Vec3(1, 8, 1));
    pillar->material = std::make_shared<Material>(Color(0.8f, 0.8f, 0.8f));
    const Vec3 dir = glm::normalize(light->transform().forward());
    // Where the sunlight past the pillar's middle, 2 m up, meets the ground.
    auto shadowOf = [&](const Vec3& base) { const Vec3 p = base + Vec3(0, 2.0f, 0); return p + dir * (-p.y / dir.y); };
    auto darkness = [&](const Vec3& ground) {
        const Picture p = Draw();
        const Vec2 at = Screen(ground);
        return p.At(int(at.x), int(at.y)).g;
    };
    pillar->transform().SetPosition(Vec3(-3, 4, 30));
    const Vec3 first = shadowOf(Vec3(-3, 0, 30)), second = shadowOf(Vec3(-9, 0, 30));
    pillar->gameObject().SetActive(false);
    const float litFirst = darkness(first), litSecond = darkness(second);
    pillar->gameObject().SetActive(true);
    EXPECT_LT(darkness(first), litFirst * 0.75f) << "no shadow under the pillar";
    EXPECT_TRUE(Renderer::stats().shadowPass);
    for (int i = 0; i < 12; ++i) {
        cam->transform().SetPosition(Vec3(0, 3.5f, -9.0f + float(i)));
        EXPECT_LT(darkness(first), litFirst * 0.75f) << "the shadow lost on frame " << i << " of the drive";
    }
    pillar->transform().SetPosition(Vec3(-9, 4, 30));
    EXPECT_GT(darkness(first), litFirst * 0.95f) << "the shadow stayed where the pillar was";
    EXPECT_LT(darkness(second), litSecond * 0.75f) << "no shadow where the pillar went";
    pillar->gameObject().SetActive(false);
    EXPECT_GT(darkness(second), litSecond * 0.95f) << "the shadow stayed after the pillar went";
}

// Far off a renderer draws its coarser far mesh, at the preset's scale of the distance; a fogged
// mesh wholly beyond the fog's depth is left out, unless it is ground, which closes the picture.
TEST_F(RenderSceneTest, FarMeshesAndMeshesLostInTheFog) {
    auto* tower = GameObject::Create("Tower")->AddComponent<MeshRenderer>();
    tower->mesh = Mesh::Box(Vec3(4, 30, 4));  // 12 triangles
    tower->farMesh = Mesh::Plane(4, 4);       // 2
    tower->farMeshDistance = 100;
    tower->material = std::make_shared<Material>(Color::White());
    auto drawnAt = [&](float z) {
        tower->transform().SetPosition(Vec3(0, 15, z));
        Draw();
        return Renderer::stats();
    };
    const int others = drawnAt(-500).triangles;  // behind the camera: not drawn
    struct Case {
        int quality;
        float z;
        int triangles, far;
    } cases[] = {
        {2, 60, 12, 0},   // near: the full mesh
        {2, 140, 2, 1},   // beyond 100 m
        {0, 80, 2, 1},    // Low scales the distance by 0.6: beyond 60 m
    };
    for (const Case& c : cases) {
        DeviceInfo::SetQualityLevel(c.quality);
        const RenderStats st = drawnAt(c.z);
        EXPECT_EQ(st.triangles - others, c.triangles) << "quality " << c.quality << " at " << c.z << " m";
        EXPECT_EQ(st.farMeshes, c.far) << "quality " << c.quality << " at " << c.z << " m";
    }
    // Squared-exponential fog of 0.012/m leaves under half a colour step past 2.5 / 0.012 = 208 m.
    DeviceInfo::SetQualityLevel(2);
    tower->farMesh = nullptr;
    const int drawnNear = drawnAt(170).meshesDrawn;
    EXPECT_EQ(drawnAt(260).meshesDrawn, drawnNear - 1);
    tower->material->renderQueue = Material::kQueueGround;
    EXPECT_EQ(drawnAt(260).meshesDrawn, drawnNear);
    tower->material->renderQueue = Material::kQueueGeometry;
    tower->material->fog = false;
    EXPECT_EQ(drawnAt(260).meshesDrawn, drawnNear);
}

// UI quads: clip rectangles cut, alpha blends over the picture, textures show their pixels.
TEST_F(RenderSceneTest, UiQuadsClipBlendAndTexture) {
    cam->gameObject().SetActive(false);  // a black picture under the UI
    UiDrawList::PushClipRect(Rect{100, 100, 50, 40});
    UiDrawList::DrawRect(Rect{0, 0, kW, kH}, Color::Red());
    UiDrawList::PopClipRect();
    UiDrawList::DrawRect(Rect{300, 100, 40, 40}, Color(1, 1, 1, 0.5f));
    auto tex = std::make_shared<Texture>(2, 1);
    tex->filterLinear = false;
    tex->SetPixel(0, 0, Color::Green());
    tex->SetPixel(1, 0, Color::Blue());
    UiDrawList::DrawImage(Rect{300, 300, 100, 50}, tex);
    const Picture p = Draw();
    EXPECT_TRUE(Near(p.At(120, 120), Color::Red(), 0.02f));
    EXPECT_TRUE(Near(p.At(99, 120), Color::Black(), 0.02f));
    EXPECT_TRUE(Near(p.At(120, 141), Color::Black(), 0.02f));
    EXPECT_TRUE(Near(p.At(320, 120), Color(0.5f, 0.5f, 0.5f), 0.03f));
    EXPECT_TRUE(Near(p.At(320, 320), Color::Green(), 0.02f));
    EXPECT_TRUE(Near(p.At(380, 320), Color::Blue(), 0.02f));
    EXPECT_EQ(Renderer::stats().cameras, 0);
}

// A picture read from a file lets its CPU copy go once the GPU has it, and a new GL context reads
// the file again; a glyph page keeps one alpha byte a pixel and still draws white letters. A
// texture changed in memory keeps its copy (there is no file to read the change back from).
TEST_F(RenderSceneTest, FileTexturesDropTheirCopyAndComeBackInANewContext) {
    cam->gameObject().SetActive(false);
    const std::string file = test::ArtifactDir("nl_render_display_tests") + "/green_blue.png";
    const uint8_t rgba[8] = {0, 255, 0, 255, 0, 0, 255, 255};
    ASSERT_NE(stbi_write_png(file.c_str(), 2, 1, 4, rgba, 8), 0);
    auto loaded = Texture::Load(file);
    ASSERT_TRUE(loaded);
    loaded->filterLinear = false;
    auto edited = Texture::Load(file);
    ASSERT_TRUE(edited);
    edited->filterLinear = false;
    edited->SetPixel(0, 0, Color::Red());
    Texture mask(4, 4, Texture::Format::Alpha8);
    EXPECT_EQ(mask.pixels().size(), 16u);
    auto draw = [&] {
        UiDrawList::DrawImage(Rect{300, 300, 100, 50}, loaded);
        UiDrawList::DrawImage(Rect{300, 100, 100, 50}, edited);
        const Picture p = Draw("Ag");
        EXPECT_TRUE(Near(p.At(320, 320), Color::Green(), 0.02f));
        EXPECT_TRUE(Near(p.At(380, 320), Color::Blue(), 0.02f));
        EXPECT_TRUE(Near(p.At(320, 120), Color::Red(), 0.02f));
        EXPECT_TRUE(Near(p.At(380, 120), Color::Blue(), 0.02f));
        int white = 0;  // the letters at the top left, white on black
        for (int y = kH - 130; y < kH - 30; ++y)
            for (int x = 30; x < 250; ++x) white += Near(p.At(x, y), Color::White(), 0.05f);
        EXPECT_GT(white, 300);
    };
    draw();
    EXPECT_TRUE(loaded->pixels().empty()) << "the GPU holds the file's picture";
    EXPECT_EQ(edited->pixels().size(), 8u) << "a changed picture keeps its copy";
    EXPECT_TRUE(Font::Default().page(0)->format() == Texture::Format::Alpha8);
    ASSERT_TRUE(DesktopWindow::RecreateContext());
    draw();
    EXPECT_TRUE(loaded->pixels().empty());
}

// A label drawn over a moving car from LateUpdate, in frames nobody drew (a test stepping the race,
// a frame the renderer skipped): the next picture shows it once, where it is now, not a trail of
// every place it had.
struct MovingLabel : Behaviour {
    float x = 40;
    void LateUpdate() override {
        x += 30;
        UiDrawList::DrawRect(Rect{x, 400, 20, 20}, Color::White());
    }
};

TEST_F(RenderSceneTest, AMovingLabelLeavesNoTrailThroughUndrawnFrames) {
    cam->gameObject().SetActive(false);  // a black picture under the UI
    auto* label = GameObject::Create("label")->AddComponent<MovingLabel>();
    h.Step(10);
    const Picture p = Draw();
    int white = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) white += Near(p.At(x, y), Color::White(), 0.05f);
    EXPECT_EQ(white, 20 * 20) << "the label of undrawn frames is still in the picture";
    EXPECT_TRUE(Near(p.At(int(label->x) + 10, 410), Color::White(), 0.05f));
}

struct FocusProbe : Behaviour {
    std::vector<std::string> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
};

// Window events as SDL delivers them: focus and minimising reach the components, a click reaches
// the pointer listeners in pixels from the bottom-left.
TEST_F(RenderSceneTest, WindowEventsBecomeFocusPauseAndPointerEvents) {
    auto* probe = GameObject::Create("probe")->AddComponent<FocusProbe>();
    Input::Reset();
    std::vector<PointerEvent> events;
    Input::AddPointerListener([&](const PointerEvent& e) { events.push_back(e); });
    auto push = [](Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    };
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    push(SDL_WINDOWEVENT_MINIMIZED);
    push(SDL_WINDOWEVENT_RESTORED);
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 100;
    click.button.y = 10;  // near the top of the window
    SDL_PushEvent(&click);
    click.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&click);
    EXPECT_TRUE(DesktopWindow::PumpEvents());
    Input::ProcessFrame();
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, PointerEventType::Down);
    EXPECT_NEAR(events[0].position.x, 100, 1);
    EXPECT_NEAR(events[0].position.y, kH - 11, 1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(DesktopWindow::PumpEvents());
    Input::Reset();
}

}  // namespace
}  // namespace nl
