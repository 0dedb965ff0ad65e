#pragma once
// The sound table of the configuration root: which clip address plays under which sound name.

#include <string>
#include <vector>

namespace nl {

/// One sound: the name callers use and the content address of its clip.
struct AudioDataConfig {
    std::string audioName;  ///< sound name used by callers ("011_click")
    std::string abName;     ///< content address of the clip ("Assets/QR7740/Sounds/011_click.wav")
};

/// Sound name to clip address list (read by the sound manager).
struct AudioConfig {
    std::vector<AudioDataConfig> sounds;  ///< in table order; the first entry of a name wins

    /// The first entry whose `audioName` is `name`, or null.
    const AudioDataConfig* Find(const std::string& name) const {
        for (const auto& s : sounds)
            if (s.audioName == name) return &s;
        return nullptr;
    }
};

}  // namespace nl
