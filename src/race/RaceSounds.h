#pragma once
// How the race plays its one-shot sounds, stops the music and learns the effects' volume. The game binds the two functions
// to the sound manager at start; unbound, the race plays nothing (tests capture the names).

#include <functional>
#include <string_view>

namespace nl {

class RaceSounds {
public:
    /// Plays the named clip once ("005_crash_death", "007_finish", …). The name is handed on as it
    /// stands, so a crash mid-race makes no string.
    static inline std::function<void(std::string_view)> playOnce;
    /// Stops the background music.
    static inline std::function<void()> stopMusic;
    /// The volume of sound effects now (0 with effects switched off); unbound: 1.
    static inline std::function<float()> effectsVolume;

    static void Play(std::string_view name) {
        if (playOnce) playOnce(name);
    }
    static void StopMusic() {
        if (stopMusic) stopMusic();
    }
    static float EffectsVolume() { return effectsVolume ? effectsVolume() : 1.0f; }
};

}  // namespace nl
