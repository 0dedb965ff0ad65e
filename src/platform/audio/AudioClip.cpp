#include "platform/audio/AudioClip.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <SDL_mixer.h>

#include "platform/audio/AudioDevice.h"
#include "platform/content/ContentStore.h"
#include "platform/core/ContentFiles.h"
#include "platform/core/Log.h"

namespace nl {
namespace {

uint32_t U32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}

// Clips in the content catalog (type "AudioClip") are WAV files.
const bool kDecoderRegistered = [] {
    ContentStore::RegisterAssetType<AudioClip>([](const std::string& bytes, const std::string& file, std::string& error) {
        std::string why;
        auto clip = AudioClip::FromWav(bytes, std::filesystem::path(file).stem().string(), &why);
        if (!clip) error = file + ": " + why;
        return clip;
    });
    return true;
}();

}  // namespace

AudioClip::~AudioClip() {
    if (chunk_ != nullptr && chunkDevice_ == AudioDevice::generation() && AudioDevice::isOpen()) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string_view b, const std::string& name, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        if (error) *error = why;
        return nullptr;
    };
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return fail("not a RIFF/WAVE file");
    size_t at = 12;
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::string_view data;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const uint32_t size = U32(b, at + 4);
        const size_t body = at + 8;
        if (body + size > b.size()) {
            if (id != "data") return fail("truncated chunk");
        }
        const size_t len = std::min<size_t>(size, b.size() - body);
        if (id == "fmt ") {
            if (len < 16) return fail("short fmt chunk");
            format = U16(b, body);
            channels = U16(b, body + 2);
            rate = int(U32(b, body + 4));
            bits = U16(b, body + 14);
        } else if (id == "data") {
            data = b.substr(body, len);
        }
        at = body + len + (len & 1);
    }
    if (format != 1 && format != 0xFFFE) return fail("not PCM (format " + std::to_string(format) + ")");
    if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000) return fail("unsupported channels or rate");
    if (bits != 8 && bits != 16) return fail("unsupported sample size " + std::to_string(bits));
    std::vector<int16_t> samples;
    if (bits == 16) {
        samples.resize(data.size() / 2);
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(U16(data, i * 2));
    } else {
        samples.resize(data.size());
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((int(uint8_t(data[i])) - 128) << 8);
    }
    samples.resize(samples.size() - samples.size() % size_t(channels));
    return FromSamples(std::move(samples), channels, rate, name);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::string bytes, error;
    if (!ContentFiles::Read(path, bytes, error)) {
        Log::Error("AudioClip: cannot open \"" + path + "\": " + error);
        return nullptr;
    }
    auto clip = FromWav(bytes, std::filesystem::path(path).stem().string(), &error);
    if (!clip) Log::Error("AudioClip: \"" + path + "\" is not a usable WAV file: " + error);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> samples, int channels, int frequency,
                                                  const std::string& name) {
    auto clip = std::make_shared<AudioClip>();
    clip->samples_ = std::move(samples);
    clip->channels_ = std::max(1, channels);
    clip->frequency_ = std::max(1, frequency);
    clip->name_ = name;
    return clip;
}

std::string AudioClip::EncodeWav(const std::vector<int16_t>& samples, int channels, int frequency) {
    std::string s;
    const auto dataBytes = uint32_t(samples.size() * 2);
    s += "RIFF";
    Put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, uint16_t(channels));
    Put32(s, uint32_t(frequency));
    Put32(s, uint32_t(frequency * channels * 2));
    Put16(s, uint16_t(channels * 2));
    Put16(s, 16);
    s += "data";
    Put32(s, dataBytes);
    for (int16_t v : samples) Put16(s, uint16_t(v));
    return s;
}

float AudioClip::length() const {
    return float(double(samples_.size()) / double(channels_) / double(frequency_));
}

Mix_Chunk* AudioClip::chunk() {
    if (!AudioDevice::isOpen() || samples_.empty()) return nullptr;
    if (chunk_ != nullptr && chunkDevice_ == AudioDevice::generation()) return chunk_;
    // Let the mixer convert our WAV bytes to the device format.
    const std::string wav = EncodeWav(samples_, channels_, frequency_);
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), int(wav.size()));
    chunk_ = Mix_LoadWAV_RW(rw, 1);
    chunkDevice_ = AudioDevice::generation();
    if (chunk_ == nullptr) Log::Warning("AudioClip: mixer refused \"" + name_ + "\": " + Mix_GetError());
    return chunk_;
}

}  // namespace nl
