// Frame time of a race-sized scene at 540×960: 6 cars (body, cabin, 4 wheels, two trails, a nitro
// flame each), a 2 km road in 50 m pieces over a 4 km ground, 40 obstacles, fog, a sun, the HUD
// text, and the camera following the leading car. One benchmark per quality preset (0 low, 1
// medium, 2 high with shadows). Counters: median and 95th-percentile frame time in ms, measured
// around engine frame + render + present (glFinish included, so software GL is fully counted).
// Run it under a display, e.g.:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/render_bench

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/device/DeviceInfo.h"
#include "platform/headless/Harness.h"
#include "platform/render/Camera.h"
#include "platform/render/ChromaticAberration.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/UiDrawList.h"

using namespace nl;

namespace {

constexpr int kW = 540, kH = 960;
constexpr float kRoadLength = 2000.0f;

// The road's centre line: gentle curves over 2 km.
Vec3 RoadPoint(float z) { return Vec3(std::sin(z * 0.004f) * 60.0f + std::sin(z * 0.013f) * 12.0f, 0, z); }

// Each call makes a material of its own, while the mesh is a shared pointer that many objects can
// use. The renderer is returned so callers can reach its object or swap its material.
MeshRenderer* AddMesh(GameObject* go, std::shared_ptr<Mesh> mesh, const Color& c) {
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = std::make_shared<Material>(c);
    return r;
}

struct RaceScene {
    std::vector<GameObject*> cars;
    Camera* camera = nullptr;

    RaceScene() {
        RenderSettings::SetFog(true);
        RenderSettings::SetFogColor(Color(0.7f, 0.78f, 0.88f));
        RenderSettings::SetFogDensity(0.006f);
        auto* sun = GameObject::Create("Sun");
        sun->transform().SetEulerAngles(Vec3(50, -30, 0));
        sun->AddComponent<Light>();
        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camera = camGo->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::Skybox;
        camera->farClipPlane = 1500;
        GameObject::Create("Volume")->AddComponent<ChromaticAberration>()->intensity = 0.3f;

        // The ground sits 5 cm below the road's height of 0; at equal height the two surfaces
        // would fight in the depth buffer and flicker.
        AddMesh(GameObject::Create("Ground"), Mesh::Plane(4000, 4000, 40), Color(0.3f, 0.5f, 0.25f))
            ->gameObject().transform().SetPosition(Vec3(0, -0.05f, 1000));
        for (float z0 = 0; z0 < kRoadLength; z0 += 50.0f) {
            std::vector<Vec3> line;
            // Both ends are included: z0 = 0 gives z = 0, 2, ... 50, or 26 points, and the next
            // piece begins at 50 again, so neighbours meet without a gap.
            for (float z = z0; z <= z0 + 50.0f + 0.01f; z += 2.0f) line.push_back(RoadPoint(z));
            AddMesh(GameObject::Create("Road"), Mesh::Ribbon(line, 14.0f), Color(0.32f, 0.32f, 0.34f));
        }
        auto box = Mesh::Box(Vec3(1)), cyl = Mesh::Cylinder(0.5f, 1.0f, 16);
        for (int i = 0; i < 40; ++i) {
            const float z = 60.0f + float(i) * 48.0f;
            auto* ob = GameObject::Create("Obstacle");
            // i % 5 - 2 runs from -2 to 2, giving offsets of -5 to 5 m. The last obstacle stands
            // at z = 60 + 39 * 48 = 1932, before the road ends.
            ob->transform().SetPosition(RoadPoint(z) + Vec3(float(i % 5 - 2) * 2.5f, 1.0f, 0));
            ob->transform().SetLocalScale(i % 2 ? Vec3(2, 2, 2) : Vec3(1.2f, 2.0f, 1.2f));
            AddMesh(ob, i % 2 ? box : cyl, Color(0.9f, 0.5f, 0.1f));
        }
        auto wheel = Mesh::Cylinder(0.35f, 0.3f, 16);
        const Color bodies[6] = {Color(0.9f, 0.1f, 0.1f), Color(0.1f, 0.3f, 0.9f), Color(0.95f, 0.8f, 0.1f),
                                 Color(0.1f, 0.7f, 0.3f), Color(0.8f, 0.2f, 0.8f), Color(0.95f, 0.95f, 0.95f)};
        auto shared = std::make_shared<Material>(Color::White());
        for (int i = 0; i < 6; ++i) {
            auto* car = GameObject::Create("Car");
            auto* body = AddMesh(car, box, Color::White());
            // This takes the place of the material AddMesh just made. All six cars point to it, so
            // the colour goes in a per-renderer override; setting it on the material would repaint
            // every car.
            body->material = shared;
            body->SetColorOverride("_Color", bodies[i]);
            car->transform().SetLocalScale(Vec3(1));
            auto* shell = GameObject::Create("Body", &car->transform());
            shell->transform().SetLocalScale(Vec3(2.0f, 0.8f, 4.2f));
            shell->transform().SetLocalPosition(Vec3(0, 0.5f, 0));
            AddMesh(shell, box, bodies[i]);
            auto* cabin = GameObject::Create("Cabin", &car->transform());
            cabin->transform().SetLocalScale(Vec3(1.6f, 0.6f, 2.0f));
            cabin->transform().SetLocalPosition(Vec3(0, 1.2f, -0.3f));
            AddMesh(cabin, box, Color(0.15f, 0.15f, 0.2f));
            for (int w = 0; w < 4; ++w) {
                auto* wh = GameObject::Create("Wheel", &car->transform());
                // w % 2 picks the side and w < 2 the front pair: w = 0 gives (-1, 0.35, 1.4) and w
                // = 3 gives (1, 0.35, -1.4).
                wh->transform().SetLocalPosition(Vec3(w % 2 ? 1.0f : -1.0f, 0.35f, w < 2 ? 1.4f : -1.4f));
                wh->transform().SetLocalEulerAngles(Vec3(0, 0, 90));
                AddMesh(wh, wheel, Color(0.1f, 0.1f, 0.1f));
            }
            for (int t = 0; t < 2; ++t) {
                auto* tr = GameObject::Create("Trail", &car->transform());
                tr->transform().SetLocalPosition(Vec3(t ? 0.8f : -0.8f, 0.3f, -2.1f));
                auto* trail = tr->AddComponent<TrailRenderer>();
                trail->startColor = Color(1, 1, 1, 0.6f);
            }
            auto* fx = GameObject::Create("nitrogenFX", &car->transform());
            fx->transform().SetLocalPosition(Vec3(0, 0.4f, -2.2f));
            fx->transform().SetLocalEulerAngles(Vec3(0, 180, 0));
            auto* ps = fx->AddComponent<ParticleSystem>();
            ps->emissionRate = 80;
            ps->startLifetime = 0.4f;
            ps->startSpeed = 6;
            ps->startColor = Color(0.3f, 0.6f, 1.0f, 0.9f);
            cars.push_back(car);
        }
    }

    // Cars run along the road at slightly different speeds; the camera follows the first.
    void Place(float t) {
        for (size_t i = 0; i < cars.size(); ++i) {
            // fmod keeps z below 1900, so the look-ahead to z + 2 stays on the road. Car 0 starts
            // at 20 with speed 40 and car 5 at 60 with speed 45, so the others stay ahead of car 0
            // until one wraps; 260 frames take car 5 only to about 255.
            const float z = std::fmod(20.0f + t * (40.0f + float(i)) + float(i) * 8.0f, kRoadLength - 100.0f);
            // The cast to int comes before the subtraction: i is unsigned, so 0 - 1 would wrap to
            // a huge number. The lanes are -3.5, 0 and 3.5.
            const Vec3 p = RoadPoint(z) + Vec3(float(int(i % 3) - 1) * 3.5f, 0.0f, 0.0f);
            cars[i]->transform().SetPosition(p);
            cars[i]->transform().SetForward(RoadPoint(z + 2.0f) - RoadPoint(z));
        }
        const Transform& lead = cars[0]->transform();
        // This follows the loop because it reads car 0's new position and direction. The camera
        // moves first, since LookAt aims from where it stands.
        camera->transform().SetPosition(lead.position() - lead.forward() * 9.0f + Vec3(0, 4.0f, 0));
        camera->transform().LookAt(lead.position() + lead.forward() * 6.0f);
    }
};

void BM_RaceFrame(benchmark::State& state) {
    // The static opens the window once for all presets. A failed open is remembered too, so later
    // presets are skipped the same way.
    static bool open = DesktopWindow::Open(DesktopWindow::Options{kW, kH, "Nitro Loop bench", false, false, false});
    if (!open) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Harness h;
    DeviceInfo::SetQualityLevel(int(state.range(0)));
    // With vertical sync on, Present could wait for the display, and the times would show its
    // refresh rate instead of the frame's cost.
    DeviceInfo::SetVSyncCount(0);
    RaceScene scene;
    float t = 0;
    for (int i = 0; i < 60; ++i) {  // warm up: trails and particles fill, GPU objects upload
        scene.Place(t += 1.0f / 60.0f);
        h.Step(1);
    }
    std::vector<double> ms;
    TextStyle hud;
    hud.fontSize = 40;
    for (auto _ : state) {
        // The timed span includes Place and the HUD text. glFinish must precede the second clock
        // reading: it waits until the GL commands are done, where otherwise their submission alone
        // might be counted.
        const auto start = std::chrono::steady_clock::now();
        scene.Place(t += 1.0f / 60.0f);
        Engine::Frame(1.0f / 60.0f);
        UiDrawList::DrawText("<b>1</b>/6   <size=28>213 km/h</size>", Rect{20, kH - 80, 500, 60}, hud);
        Renderer::RenderFrame(kW, kH);
        DesktopWindow::Present();
        glFinish();
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        ms.push_back(elapsed * 1000.0);
    }
    // With NL_SCREENSHOT_DIR set, the last picture of each preset is kept for a look.
    if (const char* dir = std::getenv("NL_SCREENSHOT_DIR")) {
        // After Present the back buffer's contents can't be relied on, so the picture is drawn
        // again. t stays put, so the cars don't move.
        UiDrawList::DrawText("<b>1</b>/6   <size=28>213 km/h</size>", Rect{20, kH - 80, 500, 60}, hud);
        Renderer::RenderFrame(kW, kH);
        Renderer::Screenshot(std::string(dir) + "/render_bench_q" + std::to_string(state.range(0)) + ".png", kW, kH);
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        // With 200 sorted samples the median is element 100 and the 95th percentile element 190.
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
        state.counters["draw_calls"] = Renderer::stats().drawCalls;
        state.counters["particles"] = Renderer::stats().particles;
    }
    // These settings are global and would otherwise carry over into the next preset.
    DeviceInfo::ResetOverrides();
    RenderSettings::Reset();
}
// UseManualTime reports the values given to SetIterationTime; the fixed count gives each preset
// equally many samples.
BENCHMARK(BM_RaceFrame)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
