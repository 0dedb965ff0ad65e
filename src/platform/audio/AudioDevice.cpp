#include "platform/audio/AudioDevice.h"

#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/core/Log.h"

namespace nl {
namespace {
bool gOpen = false;
unsigned gGeneration = 0;
}  // namespace

bool AudioDevice::Open(bool silent) {
    if (gOpen) return true;
    if (silent) {
        Log::Info("AudioDevice: silent (no audio device)");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("AudioDevice: no audio (") + SDL_GetError() + "), sounds play silently");
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("AudioDevice: cannot open the output (") + Mix_GetError() + "), sounds play silently");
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
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

bool AudioDevice::isOpen() { return gOpen; }
unsigned AudioDevice::generation() { return gGeneration; }

}  // namespace nl
