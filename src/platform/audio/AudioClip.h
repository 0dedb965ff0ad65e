#pragma once
// A sound clip: 16-bit PCM from a WAV file (mono or stereo, any rate). The clip knows its length
// without a device; the mixer's copy is made when a source first plays it on an open device.
// A long clip from the content catalog (a music track) is streamed instead: the clip keeps only
// the file's header and its content path, and its samples are read from the file as they play
// (the device's music channel opens its own stream), so no decoded track sits in memory.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FileStream.h"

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
    /// Reads a whole WAV file; nullptr and an error log line when it cannot.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    /// Clips at least this long (s) are streamed by Open.
    static constexpr float kStreamSeconds = 15.0f;
    /// Opens a WAV file through the content files: read whole when shorter than kStreamSeconds,
    /// else streamed from the file. nullptr and `error` when it is not a usable WAV file.
    static std::shared_ptr<AudioClip> Open(const std::string& path, std::string* error = nullptr);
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
    /// Interleaved samples (empty for a streamed clip).
    const std::vector<int16_t>& samples() const { return samples_; }
    /// Number of sample frames (one sample per channel).
    size_t frames() const { return frames_; }
    /// True when the samples are read from the file as they play.
    bool streamed() const { return !path_.empty(); }
    /// Content path of a streamed clip's file ("" for one held in memory).
    const std::string& path() const { return path_; }
    /// Copies up to `count` frames from frame `first` into `out` (interleaved, `count` ×
    /// channels room), from memory or a streamed clip's file; the number of frames copied (fewer
    /// at the end, 0 past it or when the file cannot be read). Main thread.
    size_t ReadFrames(size_t first, size_t count, int16_t* out);
    /// A new stream over a streamed clip's whole file (the device's music plays from it); null
    /// with `error` when it cannot be opened or the clip is held in memory.
    std::unique_ptr<FileStream> OpenFile(std::string& error) const;

    /// The mixer's copy (made on first use when the device is open), or nullptr.
    Mix_Chunk* chunk();

private:
    std::string name_;
    int channels_ = 1;
    int frequency_ = 44100;
    std::vector<int16_t> samples_;
    size_t frames_ = 0;
    // Streamed: the file, where its samples start and how they are stored.
    std::string path_;
    int64_t dataOffset_ = 0;
    int bits_ = 16;
    std::unique_ptr<FileStream> reader_;  // opened on the first ReadFrames
    std::vector<uint8_t> readBuffer_;
    Mix_Chunk* chunk_ = nullptr;
    unsigned chunkDevice_ = 0;
};

}  // namespace nl
