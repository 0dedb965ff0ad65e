// Platform components written in a prefab file come alive as authored: the renderer builds its
// primitive and material, the audio source loads its clip by address and starts on its own.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace nl {
namespace {

// Values are picked so that each check below differs from a plain pass-through: a size is halved
// into bounds, hex colours become fractions and numbers become enum values. The Radio child names
// a clip that does not exist on purpose.
const char* kCar = R"({"name": "Car", "components": [
  {"type": "MeshRenderer", "fields": {"primitive": "Box", "size": [2, 1.4, 4.2], "color": "#FF0000", "cullmode": 0}},
  {"type": "AudioSource", "fields": {"clip": "Assets/QR7740/Sounds/engine_player.wav", "loop": true,
                                     "playOnAwake": true, "volume": 0.5}},
  {"type": "ParticleSystem", "fields": {"emissionRate": 30, "startColor": "#3399FFCC", "simulationSpace": 0}}],
  "children": [{"name": "Cam", "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "clearFlags": 1}}]},
               {"name": "Radio", "components": [{"type": "AudioSource", "fields": {"clip": "Assets/none.wav", "playOnAwake": true}}]}]})";

TEST(AuthoredComponentsTest, PrefabRendererAudioParticlesAndCamera) {
    Harness h;
    test::ContentFixture fx;
    // 8000 samples at 8000 Hz in one channel make one second of sound, with a peak of 5000, well
    // inside int16_t.
    std::vector<int16_t> hum(8000);
    for (size_t i = 0; i < hum.size(); ++i) hum[i] = int16_t(5000 * std::sin(double(i) * 0.1));
    fx.Add("Assets/QR7740/Sounds/engine_player.wav", "Sounds/engine_player.wav", "AudioClip", AudioClip::EncodeWav(hum, 1, 8000));
    fx.Add("Car", "Car.prefab", "GameObject", kCar);
    ASSERT_TRUE(fx.Open());
    // Set up before the prefab is requested, so the warning about the missing clip cannot slip by.
    LogCapture log;
    ContentHandle handle = ContentStore::InstantiateAsync("Car");
    AudioSource* engine = nullptr;
    // Loading is asynchronous, so the loop steps the engine and lets real time pass, for at least
    // three seconds before giving up. It ends early once the engine sound plays and the missing
    // clip is reported, in whichever order they come.
    for (int i = 0; i < 3000; ++i) {
        h.Step();
        if (auto go = handle.Result<GameObject>()) engine = go->GetComponent<AudioSource>();
        if (engine && engine->isPlaying() && log.Contains("Assets/none.wav")) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->isPlaying());
    // The clip is named after its file, without folder or extension.
    EXPECT_EQ(engine->clip->name(), "engine_player");
    EXPECT_TRUE(engine->loop);
    EXPECT_FLOAT_EQ(engine->volume, 0.5f);
    EXPECT_TRUE(log.Contains("no clip at \"Assets/none.wav\""));  // a missing clip is a warning, not a crash

    GameObject* car = handle.Result<GameObject>().get();
    auto* body = car->GetComponent<MeshRenderer>();
    ASSERT_TRUE(body->mesh);
    // The box is centred on its origin: a length of 4.2 reaches 2.1 forward.
    EXPECT_NEAR(body->mesh->boundsMax().z, 2.1f, 1e-4);
    EXPECT_EQ(body->material->color, Color(1, 0, 0));
    EXPECT_EQ(body->material->cullMode, CullMode::Off);
    auto* ps = car->GetComponent<ParticleSystem>();
    EXPECT_EQ(ps->simulationSpace, ParticleSimulationSpace::Local);
    EXPECT_GT(ps->particleCount(), 0);
    // The last two hex digits are the alpha: CC is 204, and 204 / 255 = 0.8.
    EXPECT_NEAR(ps->startColor.a, 0.8f, 0.01f);
    auto* cam = car->transform().Find("Cam")->gameObject().GetComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Skybox);
    // The content store is reached through static calls, so it is reset for the tests that follow.
    ContentStore::Reset();
}

}  // namespace
}  // namespace nl
