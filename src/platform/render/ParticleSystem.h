#pragma once
// A particle system: emits camera-facing quads at a rate, each living `startLifetime` seconds and
// moving at `startSpeed` inside a cone around the object's forward axis, fading out at the end
// of its life. Simulated in Update (scaled time) with or without a renderer; drawn after opaque
// geometry. The live count is capped by `maxParticles` and the quality preset's particle budget.
// Headless runs (Engine::headless) keep only the play clock: no particle is made.

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace nl {

/// Where live particles are kept: world space (they stay behind a moving emitter) or local space
/// (they move with it).
enum class ParticleSimulationSpace { Local = 0, World = 1 };

/// One live particle.
struct Particle {
    Vec3 position{0.0f};  ///< m, in the simulation space
    Vec3 velocity{0.0f};  ///< m/s
    float age = 0;        ///< s
    float lifetime = 1;   ///< s
    float size = 1;       ///< m
    Color color;
};

class ParticleSystem : public Behaviour {
public:
    /// Particles emitted per second while playing.
    float emissionRate = 10.0f;
    /// Colour (alpha included) of a new particle.
    Color startColor = Color::White();
    /// Colour the particle fades to at the end of its life (alpha 0 by default).
    Color endColor = Color(1, 1, 1, 0);
    /// Lifetime of a particle, s.
    float startLifetime = 1.0f;
    /// Speed of a new particle, m/s.
    float startSpeed = 5.0f;
    /// Edge length of a particle, m.
    float startSize = 0.5f;
    /// Half angle of the emission cone around forward, degrees.
    float coneAngle = 25.0f;
    /// Gravity applied to particles, m/s² (down is negative).
    float gravity = 0.0f;
    /// Particles start on a ring round the emitter's forward axis, between these radii, m
    /// (0, 0: at the emitter).
    Vec2 ring{0.0f};
    /// Drawn as a streak along its motion as long as the way it moves in this many seconds, its
    /// width `startSize` (0: a square facing the camera). Speed lines.
    float stretch = 0.0f;
    /// Share of its life over which a particle fades in from transparent (0: born at full colour).
    float fadeIn = 0.0f;
    /// Most live particles.
    int maxParticles = 1000;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
    /// Additive (glow, flames) or alpha blending (smoke).
    BlendMode blend = BlendMode::Additive;
    /// Particle texture (nullptr: soft round dot).
    std::shared_ptr<Texture> texture;
    /// Starts playing when enabled.
    bool playOnAwake = true;
    /// Keeps emitting (false: stops after `duration` s).
    bool looping = true;
    float duration = 5.0f;

    /// Starts (or resumes) emission.
    void Play();
    /// Stops emission; with `clear` also removes the live particles.
    void Stop(bool clear = false);
    /// Emits `count` particles at once.
    void Emit(int count);
    /// Takes room now for what the system holds running steadily (its rate times its lifetime) and
    /// for a burst of `burst`: effects that wake or burst mid-race call it while they are set up,
    /// so that their first frame allocates nothing. Nothing headless.
    void Reserve(int burst = 0) {
        if (!headlessRun()) ReserveFor(burst);
    }
    /// Removes every live particle.
    void Clear() {
        particles_.clear();
        headlessCount_ = 0;
    }
    /// Emitting, or particles still alive.
    bool isPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || particleCount() > 0; }
    /// Live particles (headless: how many were emitted since the last step, none of them kept).
    int particleCount() const { return int(particles_.size()) + headlessCount_; }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Live cap in force: min(maxParticles, preset budget).
    int EffectiveMaxParticles() const;
    /// World position of a particle (applies the transform in local space).
    Vec3 WorldPosition(const Particle& p) const;

    /// Advances the simulation by `dt` s (called by Update).
    void Simulate(float dt);

    /// Every enabled system.
    static const std::vector<ParticleSystem*>& All();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    /// Growing, the list takes room at once for what the system holds when it runs steadily (its
    /// rate times its lifetime) and for a burst of `burst`, so it grows once, not at every doubling.
    void ReserveFor(int burst);
    static bool headlessRun();
    std::vector<Particle> particles_;
    int headlessCount_ = 0;  // headless runs count emitted particles instead of making them
    bool playing_ = false;
    bool playedOnce_ = false;
    float emitAccumulator_ = 0;
    float playTime_ = 0;
    std::minstd_rand rng_{12345};
};

}  // namespace nl
