/*
 * Builds sound by adding notes into one mono float buffer, reshaping that buffer, then scaling it
 * to 16-bit samples. Note and Rich add to what is already there, so notes may overlap in any
 * order, while Tremolo and LowPass change whatever has been mixed so far and belong after the
 * notes. Finish reads the buffer without altering it.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

constexpr float kTau = 6.28318530718f;

SoundSynth::SoundSynth(float seconds, int rate) : rate_(rate), buffer_(size_t(std::max(0.0f, seconds) * float(rate)), 0.0f) {}

float Midi(int note) { return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f); }

void SoundSynth::Note(Wave wave, float hz, float start, float length, float gain, float attack, float release, float hzEnd) {
    const auto first = size_t(std::max(0.0f, start) * float(rate_));
    const auto count = size_t(std::max(0.0f, length) * float(rate_));
    // The phase is summed sample by sample, so a sliding pitch bends without jumps.
    double phase = 0;
    for (size_t i = 0; i < count && first + i < buffer_.size(); ++i) {
        const float t = float(i) / float(rate_);
        const float f = hzEnd > 0 ? hz + (hzEnd - hz) * (t / length) : hz;
        phase += double(f) / double(rate_);
        const float p = float(phase - std::floor(phase));
        float v = 0;
        switch (wave) {
        case Wave::Sine: v = std::sin(kTau * p); break;
        case Wave::Triangle: v = 4.0f * std::abs(p - 0.5f) - 1.0f; break;
        case Wave::Square: v = p < 0.5f ? 0.7f : -0.7f; break;
        case Wave::Saw: v = 2.0f * p - 1.0f; break;
        case Wave::Noise:
            // The generator state outlives the note, so successive noise notes in one synth
            // differ; unsigned overflow simply wraps.
            noise_ = noise_ * 1664525u + 1013904223u;
            v = float(noise_ >> 8) / float(1u << 24) * 2.0f - 1.0f;
            break;
        }
        float env = 1.0f;
        if (t < attack) env = t / attack;
        // The release lies inside the length: a 0.3 s note with a 0.1 s release starts fading at
        // 0.2 s.
        const float tail = length - t;
        if (tail < release) env *= std::max(0.0f, tail / release);
        buffer_[first + i] += v * env * gain;
    }
}

void SoundSynth::Rich(float hz, float start, float length, float gain, float attack, float release) {
    Note(Wave::Sine, hz, start, length, gain, attack, release);
    Note(Wave::Sine, hz * 2, start, length, gain * 0.35f, attack, release);
    Note(Wave::Triangle, hz * 3, start, length, gain * 0.12f, attack, release);
}

void SoundSynth::Tremolo(float hz, float depth) {
    for (size_t i = 0; i < buffer_.size(); ++i) buffer_[i] *= 1.0f + depth * std::sin(kTau * hz * float(i) / float(rate_));
}

void SoundSynth::LowPass(float cutoffHz) {
    const float rc = 1.0f / (kTau * cutoffHz), dt = 1.0f / float(rate_), a = dt / (rc + dt);
    // Two passes (forward from the end's value) keep a loop's start and end continuous.
    float y = buffer_.empty() ? 0.0f : buffer_.back();
    // The second pass starts from the first pass's last output, so the filter has settled before
    // the clip begins.
    for (int pass = 0; pass < 2; ++pass)
        for (float& x : buffer_) x = y = y + a * (x - y);
}

std::vector<int16_t> SoundSynth::Finish(float peak) const {
    // The tiny floor keeps a silent buffer from dividing by zero.
    float loud = 1e-6f;
    for (float v : buffer_) loud = std::max(loud, std::abs(v));
    const float k = peak / loud * 32767.0f;
    std::vector<int16_t> out(buffer_.size());
    for (size_t i = 0; i < buffer_.size(); ++i) out[i] = int16_t(std::clamp(buffer_[i] * k, -32767.0f, 32767.0f));
    return out;
}

}  // namespace soundgen
