#pragma once
// The mix of everything the audio sources play, worked out the way the device's mixer sums its
// channels (each clip's samples times the source's volume and its stereo pan, added up), frame
// by frame as the sources' playback times advance. Nothing of it reaches the speakers: it is
// what they get, kept in floats so a sum over full scale shows as such instead of being clipped.
// `--mix-log` records a run's mix to a WAV file and logs its level, with or without a sound card.

#include <string>
#include <vector>

namespace nl {

/// Levels of a recording, of full scale (1.0).
struct MixLevels {
    double seconds = 0;
    float peak = 0;      ///< loudest sample of either speaker
    float rms = 0;       ///< root mean square over both speakers
    long overFull = 0;   ///< samples a 16-bit mixer would have clipped
};

class AudioMixdown {
public:
    /// Starts recording at `rate` samples per second (stereo) from the next frame on.
    static void Start(int rate = 22050);
    /// Stops recording (the recording stays until the next Start).
    static void Stop();
    static bool recording();
    /// Adds what the playing sources sent over the last `seconds` of their playback (the engine
    /// does it after each frame while recording).
    static void Advance(double seconds);
    /// The recording's levels.
    static MixLevels Levels();
    /// Writes the recording as a 16-bit stereo WAV file (samples over full scale clipped, as a
    /// device would); false and a log line if it cannot.
    static bool Write(const std::string& path);
    /// Interleaved left/right samples of the recording.
    static const std::vector<float>& samples();
    /// "62.0 s, peak -4.1 dBFS, RMS -19.8 dBFS, 0 samples over full scale"
    static std::string Describe(const MixLevels& levels);
};

}  // namespace nl
