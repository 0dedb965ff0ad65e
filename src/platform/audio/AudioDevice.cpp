/*
 * Brings SDL's audio subsystem and SDL_mixer up and down together as one process-wide output. Open
 * works through its checks in order and leaves nothing running when a step fails, so callers can
 * carry on silently. Close undoes a successful Open. The shared state is an open flag and a count
 * of successful opens, with no locking around either.
 */
#include "platform/audio/AudioDevice.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/MusicStream.h"
#include "platform/core/Log.h"

namespace nl {
namespace {
bool gOpen = false;
unsigned gGeneration = 0;
// Whether there is anything to play to. Without a sound card or sound server the audio library
// fills the terminal with its own errors while it looks for one; asking first keeps it quiet.
bool SoundOutputAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != 0;
    };
    if (set("SDL_AUDIODRIVER") || set("PULSE_SERVER")) return true;  // chosen by the player
    // The error-code overload of exists does not throw, so a directory that cannot be read just
    // counts as having no socket.
    std::error_code ec;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::filesystem::path dir(runtime);
        if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec)) return true;
    }
    // ALSA lists its cards here. A missing or empty file counts as no card.
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    if (!cards || !std::getline(cards, first)) return false;
    return first.find("no soundcards") == std::string::npos;
#else
    return true;
#endif
}

}  // namespace

bool AudioDevice::Open(bool silent) {
    if (gOpen) return true;
    if (silent) {
        Log::Info("AudioDevice: silent (no audio device)");
        return false;
    }
    if (!SoundOutputAvailable()) {
        Log::Info("AudioDevice: no sound card or sound server found, sounds play silently");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("AudioDevice: no audio (") + SDL_GetError() + "), sounds play silently");
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("AudioDevice: cannot open the output (") + Mix_GetError() + "), sounds play silently");
        // Close returns early while gOpen is false, so the subsystem started above has to be shut
        // down here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(32);
    gOpen = true;
    ++gGeneration;
    return true;
}

void AudioDevice::Close() {
    if (!gOpen) return;
    Mix_HaltChannel(-1);
    // The music is freed while the mixer is still open, which also closes the file its decoder
    // reads from.
    MusicStream::StopAll();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

bool AudioDevice::isOpen() { return gOpen; }
unsigned AudioDevice::generation() { return gGeneration; }

}  // namespace nl
