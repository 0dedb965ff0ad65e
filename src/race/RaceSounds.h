#pragma once
// How the race plays its one-shot sounds and stops the music. The sound manager binds the two
// functions at boot; unbound, the race plays nothing (tests capture the names).

#include <functional>
#include <string>
#include <string_view>

namespace nl {

class RaceSounds {
public:
    /// Plays the named clip once ("005_crash_death", "007_finish", …).
    static inline std::function<void(const std::string&)> playOnce;
    /// Stops the background music.
    static inline std::function<void()> stopMusic;

    static void Play(std::string_view name) {
        if (playOnce) playOnce(std::string(name));
    }
    static void StopMusic() {
        if (stopMusic) stopMusic();
    }
};

}  // namespace nl
