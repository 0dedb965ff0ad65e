#pragma once
// A sound clip: 16-bit PCM from a WAV file (mono or stereo, any rate). The clip knows its length
// without a device; the mixer's copy is made when a source first plays it on an open device.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;

namespace nl {

class AudioClip {
public:
    /// Asset type name of clips in the content catalog.
    static constexpr const char* kAssetTypeName = "AudioClip";

    AudioClip() = default;
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Decodes the bytes of a WAV file (PCM 8 or 16 bit); nullptr and `error` when it is not one.
    static std::shared_ptr<AudioClip> FromWav(std::string_view bytes, const std::string& name, std::string* error = nullptr);
    /// Reads a WAV file; nullptr and an error log line when it cannot.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    /// A clip from interleaved 16-bit samples.
    static std::shared_ptr<AudioClip> FromSamples(std::vector<int16_t> samples, int channels, int frequency,
                                                  const std::string& name);
    /// The bytes of a 16-bit PCM WAV file holding `samples` (the sound generator writes these).
    static std::string EncodeWav(const std::vector<int16_t>& samples, int channels, int frequency);

    /// Clip name (the file name without folder and suffix).
    const std::string& name() const { return name_; }
    /// Length, s.
    float length() const;
    int channels() const { return channels_; }
    /// Sample rate, Hz.
    int frequency() const { return frequency_; }
    /// Interleaved samples.
    const std::vector<int16_t>& samples() const { return samples_; }

    /// The mixer's copy (made on first use when the device is open), or nullptr.
    Mix_Chunk* chunk();

private:
    std::string name_;
    int channels_ = 1;
    int frequency_ = 44100;
    std::vector<int16_t> samples_;
    Mix_Chunk* chunk_ = nullptr;
    unsigned chunkDevice_ = 0;
};

}  // namespace nl
