#pragma once
// A tiny synthesiser for the game's clips: oscillators with envelopes mixed into a float buffer,
// then normalised to 16-bit samples.

#include <cstdint>
#include <vector>

namespace soundgen {

/// Waveforms.
enum class Wave { Sine, Triangle, Square, Saw, Noise };

class SoundSynth {
public:
    /// A buffer of `seconds` at `rate` Hz (mono).
    SoundSynth(float seconds, int rate = 22050);

    /// Adds a note: `wave` at `hz` (sliding to `hzEnd` when > 0) from `start` for `length` s, with
    /// attack and release times (s) and a peak gain.
    void Note(Wave wave, float hz, float start, float length, float gain, float attack = 0.005f, float release = 0.05f,
              float hzEnd = 0.0f);
    /// Adds a note made of the fundamental and a few softer harmonics (organ/pad colour).
    void Rich(float hz, float start, float length, float gain, float attack, float release);
    /// Multiplies the whole buffer by 1 + depth·sin(2π·hz·t) (a tremolo; loops stay seamless for
    /// whole-number rates).
    void Tremolo(float hz, float depth);
    /// A one-pole low-pass over the buffer (cutoff Hz).
    void LowPass(float cutoffHz);
    /// Scales so the loudest sample reaches `peak` (0..1) and converts to 16 bit.
    std::vector<int16_t> Finish(float peak = 0.8f) const;

    int rate() const { return rate_; }
    float seconds() const { return float(buffer_.size()) / float(rate_); }

private:
    int rate_;
    std::vector<float> buffer_;
    uint32_t noise_ = 0x12345678u;
};

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float Midi(int note);

}  // namespace soundgen
