#pragma once
// A decoded sound kept in memory: interleaved signed 16-bit samples. Web audio requests decode
// WAV (SDL2) and Ogg Vorbis (stb_vorbis) into it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nl {

/// The sound format a request expects (UNKNOWN: tell from the bytes).
enum class AudioType { UNKNOWN, WAV, OGGVORBIS, MPEG };

class PcmAudioClip {
public:
    /// Decodes the bytes as `type`. Null with `error` set when they are not that format or
    /// the format cannot be decoded here (MPEG).
    static std::shared_ptr<PcmAudioClip> Decode(std::string_view bytes, AudioType type, std::string& error);

    /// Samples per second per channel.
    int frequency = 0;
    /// 1 mono, 2 stereo, ...
    int channels = 0;
    /// Interleaved samples, channels * samplesPerChannel values.
    std::vector<int16_t> samples;
    /// Where the sound came from (URL or file), for log lines.
    std::string name;

    /// Samples per channel.
    size_t samplesPerChannel() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    /// Length in seconds.
    float length() const { return frequency > 0 ? float(samplesPerChannel()) / float(frequency) : 0.f; }
};

}  // namespace nl
