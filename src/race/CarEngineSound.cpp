/*
 * Gives one car its engine sound and mixes it every frame. Start finds the CarRace on the same
 * object and hangs looping AudioSources under it, silent at first. Update reads the speed through
 * CarRace's CarMover and writes the volumes, and for an opponent the pan too. Both work on
 * layers_, where an opponent uses slot 0 alone, and fade_ takes the sound down once the level is
 * completed or the repair station is on.
 */
#include "race/CarEngineSound.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "race/CarMover.h"
#include "race/DistanceCounter.h"
#include "race/CarRace.h"
#include "race/RaceSounds.h"

namespace nl {

namespace {
float Smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
}  // namespace

// The middle layer takes what the other two leave. At ratio 0.3, halfway from 0.1 to 0.5, low is
// 0.5, high is still 0 and mid is 0.5.
std::array<float, 3> CarEngineSound::LayerWeights(float ratio) {
    const float r = std::clamp(ratio, 0.0f, 1.0f);
    const float high = Smooth(0.45f, 0.9f, r);
    const float low = 1.0f - Smooth(0.1f, 0.5f, r);
    const float mid = std::max(0.0f, 1.0f - low - high);
    return {low, mid, high};
}

void CarEngineSound::Start() {
    car_ = ObjRef<CarRace>(GetComponent<CarRace>());
    const char* names[3] = {"engine_low", "engine_mid", "engine_high"};
    const int count = isPlayer ? 3 : 1;
    for (int i = 0; i < count; ++i) {
        // Adding 6 skips the word "engine", so "engine_low" names the object "Engine_low".
        GameObject* go = GameObject::Create(std::string("Engine") + (isPlayer ? names[i] + 6 : "Opponent"), &transform());
        auto* src = go->AddComponent<AudioSource>();
        src->clipAddress = std::string("Assets/QR7740/Sounds/") + (isPlayer ? names[i] : "engine_opponent") + ".wav";
        src->loop = true;
        src->volume = 0;
        src->Play();  // loads the clip first, then plays it
        layers_[size_t(i)] = ObjRef<AudioSource>(src);
    }
}

void CarEngineSound::Update() {
    const CarRace* car = car_.get();
    const CarMover* mover = car ? car->carMover.get() : nullptr;
    if (!mover) return;
    const GameManager* gm = GameManager::InstanceIfAny();
    const bool over = gm && (gm->currentState == IngameState::Ingame_CompletedLevel || gm->currentState == IngameState::Ingame_RepairStation);
    // Unscaled time lets the 1.5 s fade run on even if game time is slowed or stopped; any other
    // state sets it straight back to 1.
    fade_ = over ? std::max(0.0f, fade_ - Time::unscaledDeltaTime() / 1.5f) : 1.0f;
    const float master = RaceSounds::EffectsVolume() * fade_;
    const float ratio = mover->currentSpeed / std::max(1.0f, mover->maxSpeed);
    if (isPlayer) {
        // Idle on the grid a little quieter than on the move.
        const float level = master * (0.55f + 0.45f * Smooth(0.0f, 0.3f, ratio));
        const auto w = LayerWeights(ratio);
        for (size_t i = 0; i < 3; ++i)
            if (AudioSource* s = layers_[i].get()) s->volume = level * w[i];
        return;
    }
    AudioSource* s = layers_[0].get();
    const Camera* cam = Camera::main();
    if (!s || !cam) return;
    const Vec3 to = transform().position() - cam->transform().position();
    const float d = glm::length(to);
    // Falls off in a straight line: 22.5 m away gives 0.5.
    const float near = std::clamp(1.0f - d / kHearing, 0.0f, 1.0f);
    s->volume = master * near * (0.4f + 0.6f * Smooth(0.0f, 0.5f, ratio));
    // Beside the camera fully to one side; ahead or behind, nearer the middle.
    s->pan = std::clamp(glm::dot(to, cam->transform().right()) / std::max(d, 3.0f), -1.0f, 1.0f);
}

}  // namespace nl
