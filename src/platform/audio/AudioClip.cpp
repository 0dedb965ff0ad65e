/*
 * Turns RIFF/WAVE files with 8- or 16-bit samples into clips of interleaved 16-bit frames, and
 * writes such samples back as WAV bytes. Open reads the header first: a short file is decoded
 * whole through FromWav and FromSamples, while a long one keeps only its path, data offset and
 * layout. ReadFrames serves both kinds, copying from memory or seeking in the file. For clips held
 * in memory, chunk has the mixer convert the samples on demand and does so again once the audio
 * device's generation has changed.
 */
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

// Little-endian read. Each byte goes through uint8_t first, since a signed char such as 0xFF would
// otherwise spread its sign over the higher bits. The caller makes sure that four bytes are there.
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

// Clips in the content catalog (type "AudioClip") are WAV files; the long ones stream.
const bool kDecoderRegistered = [] {
    // Runs during static initialisation, so the type is known to ContentStore without an explicit
    // call.
    ContentStore::RegisterFileAssetType<AudioClip>([](const std::string& path, std::string& error) {
        std::string why;
        auto clip = AudioClip::Open(path, &why);
        if (!clip) error = path + ": " + why;
        return clip;
    });
    return true;
}();

// What a WAV file's header says about its samples.
struct WavLayout {
    int format = 0, channels = 0, rate = 0, bits = 0;
    // -1 means not found yet, which also keeps the chunk walk in ReadLayout going.
    int64_t dataOffset = -1;  // bytes from the file's start
    int64_t dataBytes = 0;    // as far as the file holds them
};

// Walks the chunks of the WAV file in `in` up to its sample data; false with `why`.
bool ReadLayout(FileStream& in, WavLayout& w, std::string& why) {
    char head[12];
    if (in.Read(head, 12) != 12 || std::string_view(head, 4) != "RIFF" || std::string_view(head + 8, 4) != "WAVE") {
        why = "not a RIFF/WAVE file";
        return false;
    }
    const int64_t fileSize = in.Size();
    int64_t at = 12;
    // The walk ends at the data chunk, so the fmt chunk has to come before it; otherwise the
    // format is still 0 and the file is refused as not PCM.
    while (at + 8 <= fileSize && w.dataOffset < 0) {
        char chunk[8];
        if (!in.Seek(at) || in.Read(chunk, 8) != 8) break;
        const std::string_view b(chunk, 8);
        const int64_t size = U32(b, 4), body = at + 8;
        // A data chunk that claims more than the file holds is cut to what is there, so a clip
        // with a missing tail still plays up to that point.
        const int64_t len = std::min(size, fileSize - body);
        if (b.substr(0, 4) == "fmt ") {
            char fmt[16];
            if (len < 16 || in.Read(fmt, 16) != 16) {
                why = "short fmt chunk";
                return false;
            }
            const std::string_view f(fmt, 16);
            w.format = U16(f, 0);
            w.channels = U16(f, 2);
            w.rate = int(U32(f, 4));
            w.bits = U16(f, 14);
        } else if (b.substr(0, 4) == "data") {
            w.dataOffset = body;
            w.dataBytes = len;
        } else if (body + size > fileSize) {
            why = "truncated chunk";
            return false;
        }
        // Chunks start at even offsets, so an odd length is followed by one pad byte: a body of 5
        // bytes at 20 puts the next chunk at 26.
        at = body + len + (len & 1);
    }
    if (w.format != 1 && w.format != 0xFFFE) why = "not PCM (format " + std::to_string(w.format) + ")";
    else if (w.channels < 1 || w.channels > 2 || w.rate < 1000 || w.rate > 192000) why = "unsupported channels or rate";
    else if (w.bits != 8 && w.bits != 16) why = "unsupported sample size " + std::to_string(w.bits);
    else if (w.dataOffset < 0) why = "no data chunk";
    // An empty text is the sign of success, so the caller must pass `why` in empty.
    return why.empty();
}

}  // namespace

AudioClip::~AudioClip() {
    // The chunk is handed back to the mixer only while the device generation it was converted for
    // is still the open one.
    if (chunk_ != nullptr && chunkDevice_ == AudioDevice::generation() && AudioDevice::isOpen()) Mix_FreeChunk(chunk_);
}

// Decodes a whole WAV file held in memory. The bytes are copied into samples, so the view need not
// outlive the call.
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
            // Only the data chunk may run past the end; it is shortened below.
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
        // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((int(uint8_t(data[i])) - 128) << 8);
    }
    // Drops an incomplete last frame, so 7 stereo samples become 6.
    samples.resize(samples.size() - samples.size() % size_t(channels));
    return FromSamples(std::move(samples), channels, rate, name);
}

// Holds the whole file in memory whatever its length, and logs failures itself, where Open hands
// the reason to its caller.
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

std::shared_ptr<AudioClip> AudioClip::Open(const std::string& path, std::string* error) {
    std::string why;
    std::unique_ptr<FileStream> in = ContentFiles::Open(path, why);
    WavLayout w;
    if (in && ReadLayout(*in, w, why)) {
        // ReadLayout has accepted only 1 or 2 channels and 8 or 16 bits, so the divisor is 1 to 4.
        // With 16-bit stereo at 44100 Hz, 1764000 bytes are 441000 frames, or 10 s.
        const int64_t frames = w.dataBytes / (w.channels * (w.bits / 8));
        if (double(frames) / w.rate < kStreamSeconds) {
            std::string bytes;
            if (ContentFiles::Read(path, bytes, why)) {
                in.reset();
                auto clip = FromWav(bytes, std::filesystem::path(path).stem().string(), &why);
                if (clip) return clip;
            }
        } else {
            // A streamed clip leaves samples_ empty, which is why chunk answers null for it.
            auto clip = std::make_shared<AudioClip>();
            clip->name_ = std::filesystem::path(path).stem().string();
            clip->channels_ = w.channels;
            clip->frequency_ = w.rate;
            clip->frames_ = size_t(frames);
            clip->path_ = path;
            clip->dataOffset_ = w.dataOffset;
            clip->bits_ = w.bits;
            return clip;
        }
    }
    if (error) *error = why;
    return nullptr;
}

// Counts are in frames, so `out` needs room for count times channels values. The result is smaller
// than `count` near the end and 0 past it or on failure. Calls on a streamed clip share reader_
// and readBuffer_ without a lock, so they must not overlap.
size_t AudioClip::ReadFrames(size_t first, size_t count, int16_t* out) {
    if (first >= frames_) return 0;
    count = std::min(count, frames_ - first);
    const size_t ch = size_t(channels_);
    if (!streamed()) {
        std::memcpy(out, samples_.data() + first * ch, count * ch * sizeof(int16_t));
        return count;
    }
    std::string error;
    // Opened on first use and kept for later calls; a failed seek drops it, so the next call opens
    // the file anew.
    if (!reader_) reader_ = ContentFiles::Open(path_, error);
    const size_t width = size_t(bits_ / 8);
    // Seeking on every call lets callers jump anywhere. Frame 100 of 16-bit stereo lies 400 bytes
    // after dataOffset_.
    if (!reader_ || !reader_->Seek(dataOffset_ + int64_t(first * ch * width))) {
        if (reader_ || !error.empty()) Log::Warning("AudioClip: cannot read \"" + name_ + "\" from " + path_ + (error.empty() ? "" : ": " + error));
        reader_.reset();
        return 0;
    }
    readBuffer_.resize(count * ch * width);
    // The division discards a partial frame: 1002 bytes of 16-bit stereo give 250 frames.
    const size_t got = reader_->Read(readBuffer_.data(), readBuffer_.size()) / (ch * width);
    for (size_t i = 0; i < got * ch; ++i)
        out[i] = width == 2 ? int16_t(uint16_t(readBuffer_[2 * i] | readBuffer_[2 * i + 1] << 8)) : int16_t((int(readBuffer_[i]) - 128) << 8);
    return got;
}

// Gives the caller a stream of its own over the whole file, header included, so reading it does
// not move reader_.
std::unique_ptr<FileStream> AudioClip::OpenFile(std::string& error) const {
    if (!streamed()) {
        error = name_ + " is held in memory, not streamed";
        return nullptr;
    }
    return ContentFiles::Open(path_, error);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> samples, int channels, int frequency,
                                                  const std::string& name) {
    auto clip = std::make_shared<AudioClip>();
    clip->samples_ = std::move(samples);
    // At least 1, as is the frequency below, because the frame count and length() divide by them.
    clip->channels_ = std::max(1, channels);
    clip->frames_ = clip->samples_.size() / size_t(clip->channels_);
    clip->frequency_ = std::max(1, frequency);
    clip->name_ = name;
    return clip;
}

std::string AudioClip::EncodeWav(const std::vector<int16_t>& samples, int channels, int frequency) {
    std::string s;
    const auto dataBytes = uint32_t(samples.size() * 2);
    s += "RIFF";
    // The 36 bytes are "WAVE" (4), the fmt chunk with its header (24) and the data chunk's header
    // (8); 200 samples give 436.
    Put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, uint16_t(channels));
    Put32(s, uint32_t(frequency));
    // Bytes per second: 44100 Hz stereo gives 176400.
    Put32(s, uint32_t(frequency * channels * 2));
    Put16(s, uint16_t(channels * 2));
    Put16(s, 16);
    s += "data";
    Put32(s, dataBytes);
    for (int16_t v : samples) Put16(s, uint16_t(v));
    return s;
}

float AudioClip::length() const {
    return float(double(frames_) / double(frequency_));
}

Mix_Chunk* AudioClip::chunk() {
    if (!AudioDevice::isOpen() || samples_.empty()) return nullptr;
    // Converted once per device generation; after a refusal chunk_ stays null, so the next call
    // tries again.
    if (chunk_ != nullptr && chunkDevice_ == AudioDevice::generation()) return chunk_;
    // Let the mixer convert our WAV bytes to the device format.
    const std::string wav = EncodeWav(samples_, channels_, frequency_);
    // Reads `wav` in place without copying it, so the string has to live until the load below is
    // done.
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), int(wav.size()));
    // The 1 makes the mixer close `rw` itself, even when loading fails.
    chunk_ = Mix_LoadWAV_RW(rw, 1);
    chunkDevice_ = AudioDevice::generation();
    if (chunk_ == nullptr) Log::Warning("AudioClip: mixer refused \"" + name_ + "\": " + Mix_GetError());
    return chunk_;
}

}  // namespace nl
