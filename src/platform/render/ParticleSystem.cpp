/*
 * Spawns, ages and retires particles on the CPU. Each Update runs one Simulate step: live
 * particles move and fade, expired ones go, the emission rate adds new ones through Emit, and the
 * result is trimmed to the current budget. New particles join at the back of the vector and
 * removal keeps the order, so the oldest stay in front. Without a window no particles are made:
 * only a burst count and the play clock are kept.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>

#include <cmath>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/QualitySettings.h"

namespace nl {
namespace {
std::vector<ParticleSystem*>& Registry() {
    static std::vector<ParticleSystem*> all;
    return all;
}
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Registry(); }

void ParticleSystem::Awake() {
    // Room for a steady run's particles when the system wakes (with its scene, as a rule), not in
    // its first frame of play.
    if (!Engine::headless()) ReserveFor(0);
}

bool ParticleSystem::headlessRun() { return Engine::headless(); }

// Grows storage ahead of need so that emitting seldom reallocates, and never asks for more than
// the particle cap.
void ParticleSystem::ReserveFor(int burst) {
    const size_t cap = size_t(std::max(0, EffectiveMaxParticles()));
    const size_t want = std::min(cap, particles_.size() + size_t(std::max(0, burst)));
    // The number alive in a steady run is rate times lifetime: 20 per second living 1.5 s makes
    // 30, plus one spare.
    const auto steady = size_t(std::ceil(std::max(0.0f, emissionRate) * std::max(0.01f, startLifetime))) + 1;
    if (std::max(want, std::min(cap, steady)) <= particles_.capacity()) return;
    // Room for the burst on top of the steady run, or double the old capacity if that is more. An
    // empty system with a steady count of 31 and a burst of 50 reserves 81, cap permitting.
    particles_.reserve(std::min(cap, std::max({want + steady, particles_.capacity() * 2})));
}

void ParticleSystem::OnEnable() {
    Registry().push_back(this);
    // Once played, a system that is disabled and enabled again does not restart by itself; its
    // playing state carries over.
    if (playOnAwake && !playedOnce_) Play();
}
void ParticleSystem::OnDisable() { std::erase(Registry(), this); }

void ParticleSystem::Play() {
    // Calling Play on a running system does not extend it; the clock restarts only from a stopped
    // state.
    if (!playing_) playTime_ = 0;
    playing_ = true;
    playedOnce_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitAccumulator_ = 0;
    if (clear) Clear();
}

// The smaller of the system's own limit and the quality preset's budget, read afresh on each call
// so that a preset change takes effect at once.
int ParticleSystem::EffectiveMaxParticles() const {
    return std::max(0, std::min(maxParticles, QualitySettings::Current().particleBudget));
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

void ParticleSystem::Emit(int count) {
    const int cap = EffectiveMaxParticles();
    if (Engine::headless()) {
        // Nothing is drawn: a burst (a rebirth flash) is counted, not made, until the next step.
        headlessCount_ = std::clamp(headlessCount_ + std::max(0, count), 0, std::max(0, cap));
        return;
    }
    if (particles_.size() + size_t(std::max(0, count)) > particles_.capacity()) ReserveFor(count);
    std::uniform_real_distribution<float> u01(0.0f, 1.0f);
    const bool world = simulationSpace == ParticleSimulationSpace::World;
    const Transform& t = transform();
    for (int i = 0; i < count && int(particles_.size()) < cap; ++i) {
        // A direction inside the cone around local forward.
        const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
        // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap.
        // At 60 degrees cz runs from 1 down to 0.5; at 180 it reaches -1, a full sphere.
        const float cz = 1.0f - u01(rng_) * (1.0f - cosMax);
        const float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
        const float phi = u01(rng_) * 6.2831853f;
        const Vec3 local(sz * std::cos(phi), sz * std::sin(phi), cz);
        Particle p;
        p.position = world ? t.position() : Vec3(0.0f);
        if (ring.y > 0) {
            // Somewhere on the ring, across the forward axis.
            const float a = u01(rng_) * 6.2831853f, r = glm::mix(ring.x, ring.y, u01(rng_));
            const Vec3 across(r * std::cos(a), r * std::sin(a), 0.0f);
            p.position += world ? t.TransformDirection(across) : across;
        }
        p.velocity = (world ? t.TransformDirection(local) : local) * startSpeed;
        p.lifetime = std::max(0.01f, startLifetime);
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // A headless burst therefore counts only until the next step with a positive dt.
    headlessCount_ = 0;
    if (Engine::headless()) {
        // Nothing is drawn: only the play clock runs, so isPlaying() reads as with a window.
        particles_.clear();
        if (playing_) {
            playTime_ += dt;
            if (!looping && playTime_ >= duration) playing_ = false;
        }
        return;
    }
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
        const float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Recomputed from the system's colours each step, so changing them recolours live
        // particles too. It must come before the fade-in, which scales the fresh alpha.
        p.color = Color(glm::mix(startColor.ToVec4(), endColor.ToVec4(), k));
        // fadeIn is a fraction of the lifetime: at 0.2, a particle 5% through its life has a
        // quarter of its alpha.
        if (fadeIn > 0 && k < fadeIn) p.color.a *= k / fadeIn;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_) {
        playTime_ += dt;
        emitAccumulator_ += emissionRate * dt;
        // The fraction is carried over: 30 per second at 60 steps per second adds 0.5 a step, so
        // one particle appears every second step.
        const int n = int(emitAccumulator_);
        emitAccumulator_ -= float(n);
        Emit(n);
        // Tested after emitting, so the final step still spawns. Particles already alive play out,
        // as the loop above does not depend on playing_.
        if (!looping && playTime_ >= duration) playing_ = false;
    }
    // A lowered budget (quality change) trims the oldest particles.
    const int cap = EffectiveMaxParticles();
    // With 500 alive and a cap of 300, the first 200 go.
    if (int(particles_.size()) > cap) particles_.erase(particles_.begin(), particles_.begin() + (long(particles_.size()) - cap));
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

NL_REGISTER_COMPONENT(ParticleSystem, "ParticleSystem",
    .Field("emissionRate", &ParticleSystem::emissionRate)
    .Field("startColor", &ParticleSystem::startColor)
    .Field("endColor", &ParticleSystem::endColor)
    .Field("startLifetime", &ParticleSystem::startLifetime)
    .Field("startSpeed", &ParticleSystem::startSpeed)
    .Field("startSize", &ParticleSystem::startSize)
    .Field("coneAngle", &ParticleSystem::coneAngle)
    .Field("gravity", &ParticleSystem::gravity)
    .Field("maxParticles", &ParticleSystem::maxParticles)
    .Field("simulationSpace", &ParticleSystem::simulationSpace)
    .Field("blend", &ParticleSystem::blend)
    .Field("playOnAwake", &ParticleSystem::playOnAwake)
    .Field("looping", &ParticleSystem::looping)
    .Field("duration", &ParticleSystem::duration));

}  // namespace nl
