/*
 * Turns the bytes of a WAV or Ogg Vorbis sound into a clip of interleaved native-endian 16-bit
 * samples. Decode settles the format, checks the leading bytes against it and hands over to one
 * decoder, which copies the samples into the clip and releases the library's buffer. Sample rate
 * and channel count stay those of the source.
 */
#include "content/PcmAudioClip.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace nl {
namespace {

// Bytes 4 to 7 hold a size that differs per file, so they are skipped. The length test comes first
// because substr throws when it starts past the end.
bool LooksLikeWav(std::string_view b) { return b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WAVE"; }
bool LooksLikeOgg(std::string_view b) { return b.size() >= 4 && b.substr(0, 4) == "OggS"; }

std::shared_ptr<PcmAudioClip> DecodeWav(std::string_view bytes, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close rw on success and failure alike, which leaves just buffer to free on
    // the later returns.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        error = std::string("cannot decode WAV: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioCVT cvt;
    // Channels and rate are equal on both sides, so only the sample format can change; 0 means the
    // data is already native 16-bit.
    int needed = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels, spec.freq);
    if (needed < 0) {
        error = std::string("cannot convert WAV samples: ") + SDL_GetError();
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    auto clip = std::make_shared<PcmAudioClip>();
    clip->frequency = spec.freq;
    clip->channels = spec.channels;
    if (needed == 0) {
        clip->samples.resize(length / 2);
        std::memcpy(clip->samples.data(), buffer, clip->samples.size() * 2);
    } else {
        // SDL converts in place, so the buffer must hold the largest intermediate size: 1000 bytes
        // of 8-bit sound with len_mult 2 need 2000 bytes and give 1000 samples.
        std::vector<Uint8> work(size_t(length) * size_t(cvt.len_mult));
        std::memcpy(work.data(), buffer, length);
        cvt.buf = work.data();
        cvt.len = int(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            error = std::string("cannot convert WAV samples: ") + SDL_GetError();
            SDL_FreeWAV(buffer);
            return nullptr;
        }
        clip->samples.resize(size_t(cvt.len_cvt) / 2);
        std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * 2);
    }
    SDL_FreeWAV(buffer);
    return clip;
}

std::shared_ptr<PcmAudioClip> DecodeOgg(std::string_view bytes, std::string& error) {
    int channels = 0, rate = 0;
    short* out = nullptr;
    int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()),
                                          &channels, &rate, &out);
    if (frames < 0 || !out) {
        error = "cannot decode Ogg Vorbis data";
        return nullptr;
    }
    auto clip = std::make_shared<PcmAudioClip>();
    clip->frequency = rate;
    clip->channels = channels;
    // The decoder counts frames per channel: 100 stereo frames are 200 values.
    clip->samples.assign(out, out + size_t(frames) * size_t(channels));
    std::free(out);
    return clip;
}

}  // namespace

std::shared_ptr<PcmAudioClip> PcmAudioClip::Decode(std::string_view bytes, AudioType type, std::string& error) {
    if (type == AudioType::UNKNOWN) type = LooksLikeWav(bytes) ? AudioType::WAV : LooksLikeOgg(bytes) ? AudioType::OGGVORBIS : type;
    switch (type) {
        case AudioType::WAV:
            if (!LooksLikeWav(bytes)) break;
            return DecodeWav(bytes, error);
        case AudioType::OGGVORBIS:
            if (!LooksLikeOgg(bytes)) break;
            return DecodeOgg(bytes, error);
        case AudioType::MPEG:
            error = "MPEG audio cannot be decoded; use WAV or Ogg Vorbis";
            return nullptr;
        case AudioType::UNKNOWN:
            break;
    }
    error = "the data is not a WAV or Ogg Vorbis sound of the expected type";
    return nullptr;
}

}  // namespace nl
