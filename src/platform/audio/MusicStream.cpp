/*
 * Runs SDL_mixer's single music slot from a content file. Play stops the current music, opens a
 * fresh stream over the clip, wraps it as an SDL_RWops for the mixer and records who started it.
 * Stop, Pause, Resume and SetVolume act on the music only when the caller's pointer matches
 * gOwner, so a source that lost the slot cannot disturb its successor. The owner pointer is
 * compared, never dereferenced.
 */
#include "platform/audio/MusicStream.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

namespace nl {
namespace {

Mix_Music* gMusic = nullptr;
const void* gOwner = nullptr;

FileStream* StreamOf(SDL_RWops* rw) { return static_cast<FileStream*>(rw->hidden.unknown.data1); }

// SDL's file interface over one of our content streams (the mixer's decoder reads through it
// on the audio thread; nothing else touches that stream).
SDL_RWops* RwOver(std::unique_ptr<FileStream> stream) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The SDL_RWops owns the stream from here on, and its close callback deletes it. On the early
    // return above, the unique_ptr still frees it.
    rw->hidden.unknown.data1 = stream.release();
    rw->size = [](SDL_RWops* r) -> Sint64 { return StreamOf(r)->Size(); };
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
        FileStream* s = StreamOf(r);
        // Turns the offset into an absolute position: -10 with RW_SEEK_END in a 1000-byte file
        // seeks to 990.
        const Sint64 base = whence == RW_SEEK_CUR ? s->Tell() : whence == RW_SEEK_END ? s->Size() : 0;
        if (!s->Seek(base + offset)) return SDL_SetError("seek outside the file");
        return s->Tell();
    };
    rw->read = [](SDL_RWops* r, void* into, size_t size, size_t count) -> size_t {
        if (size == 0) return 0;
        // SDL expects a count of whole items: 10 bytes read with a size of 4 are reported as 2.
        return StreamOf(r)->Read(into, size * count) / size;
    };
    rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t {
        SDL_SetError("content files are read-only");
        return 0;
    };
    rw->close = [](SDL_RWops* r) -> int {
        delete StreamOf(r);
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}

}  // namespace

bool MusicStream::Play(const void* owner, const AudioClip& clip, bool loop, float volume) {
    StopAll();
    if (!AudioDevice::isOpen()) return false;
    std::string error;
    std::unique_ptr<FileStream> file = clip.OpenFile(error);
    SDL_RWops* rw = file ? RwOver(std::move(file)) : nullptr;
    if (rw == nullptr) {
        Log::Warning("MusicStream: cannot open \"" + clip.name() + "\": " + (error.empty() ? SDL_GetError() : error));
        return false;
    }
    // The 1 hands rw to the mixer, which closes it with the music or when loading fails, so it is
    // not freed here on either path.
    gMusic = Mix_LoadMUS_RW(rw, 1);
    if (gMusic == nullptr) {
        Log::Warning("MusicStream: the mixer refused \"" + clip.name() + "\": " + Mix_GetError());
        return false;
    }
    gOwner = owner;
    Mix_VolumeMusic(int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // For music the number counts plays, so 1 plays once, unlike the repeat count Mix_PlayChannel
    // takes.
    if (Mix_PlayMusic(gMusic, loop ? -1 : 1) != 0) {
        Log::Warning("MusicStream: cannot play \"" + clip.name() + "\": " + Mix_GetError());
        StopAll();
        return false;
    }
    return true;
}

void MusicStream::Stop(const void* owner) {
    if (owner == gOwner) StopAll();
}

void MusicStream::Pause(const void* owner) {
    if (gMusic != nullptr && owner == gOwner) Mix_PauseMusic();
}

void MusicStream::Resume(const void* owner) {
    if (gMusic != nullptr && owner == gOwner) Mix_ResumeMusic();
}

void MusicStream::SetVolume(const void* owner, float volume) {
    if (gMusic != nullptr && owner == gOwner) Mix_VolumeMusic(int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool MusicStream::Plays(const void* owner) { return gMusic != nullptr && owner == gOwner && Mix_PlayingMusic() != 0; }

void MusicStream::StopAll() {
    if (gMusic != nullptr) {
        Mix_HaltMusic();
        Mix_FreeMusic(gMusic);  // closes the stream
    }
    gMusic = nullptr;
    gOwner = nullptr;
}

}  // namespace nl
