/*
 * Rebuilds in software what the audio sources are playing and keeps it as floats. Start clears the
 * recording and hooks Advance to the end of the frame; Advance appends a stretch of stereo
 * silence, then AddSource adds each playing source onto it. Levels, Write and samples read that
 * same buffer, which Stop leaves in place. Nothing here locks the shared state.
 */
#include "platform/audio/AudioMixdown.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace nl {
namespace {

struct State {
    bool recording = false;
    int rate = 22050;
    int hook = -1;
    std::vector<float> mix;  // interleaved L, R
};

State& S() {
    static State s;
    return s;
}

// One source's sound over the last `seconds` of its playback, added into `out` (frames × 2). The
// clip's frames are read a window at a time, from memory or, for a streamed clip, from its file.
void AddSource(const AudioSource& src, double seconds, int rate, float* out, size_t frames) {
    AudioClip& clip = *src.clip;
    const int ch = std::max(1, clip.channels());
    const size_t clipFrames = clip.frames();
    // The length below is a divisor for fmod and comes from dividing by the rate, so neither may
    // be zero.
    if (clipFrames == 0 || clip.frequency() <= 0) return;
    const double len = double(clipFrames) / clip.frequency();
    float l = 1, r = 1;
    AudioSource::PanGains(src.pan, l, r);
    const float gain = std::clamp(src.volume, 0.0f, 1.0f) / 32768.0f;
    // The source's time marks the end of the stretch, so the stretch begins `seconds` earlier. A
    // one-shot at 0.01 s with 0.03 s to fill starts at -0.02 and adds nothing until t reaches 0.
    const double start = double(src.time()) - seconds;
    constexpr size_t kWindow = 4096;
    std::vector<int16_t> window(kWindow * size_t(ch));
    size_t windowFirst = 0, windowFrames = 0;
    for (size_t i = 0; i < frames; ++i) {
        double t = start + double(i) / rate;
        if (src.loop) {
            // fmod keeps the sign of its input: in a 2 s loop, t = -0.02 becomes 1.98, the tail
            // heard just before the wrap.
            t = std::fmod(t, len);
            if (t < 0) t += len;
        } else if (t < 0 || t >= len) {
            continue;
        }
        const size_t at = std::min(clipFrames - 1, size_t(t * clip.frequency()));
        // Refill when the wanted frame lies past the window, or before it once a loop has wrapped.
        // The new window begins at the wanted frame, so a read that returns anything covers it.
        if (at < windowFirst || at >= windowFirst + windowFrames) {
            windowFirst = at;
            windowFrames = clip.ReadFrames(at, kWindow, window.data());
            if (windowFrames == 0) return;  // the file cannot be read (logged)
        }
        const int16_t* frame = &window[(at - windowFirst) * size_t(ch)];
        const float left = float(frame[0]), right = float(frame[ch > 1 ? 1 : 0]);
        out[2 * i] += left * gain * l;
        out[2 * i + 1] += right * gain * r;
    }
}

}  // namespace

void AudioMixdown::Start(int rate) {
    State& s = S();
    s.rate = std::max(1000, rate);
    s.mix.clear();
    s.recording = true;
    // A second Start without a Stop keeps the hook it already has, so a frame is not mixed in
    // twice.
    if (s.hook < 0) s.hook = Engine::AddHook(EnginePhase::EndOfFrame, [] {
        if (S().recording) Advance(Time::unscaledDeltaTime());
    });
}

void AudioMixdown::Stop() {
    State& s = S();
    s.recording = false;
    if (s.hook >= 0) Engine::RemoveHook(s.hook);
    s.hook = -1;
}

bool AudioMixdown::recording() { return S().recording; }
const std::vector<float>& AudioMixdown::samples() { return S().mix; }

void AudioMixdown::Advance(double seconds) {
    State& s = S();
    // At 22050 Hz, 0.02 s gives 441 frames, or 882 floats. Zero or negative time adds nothing.
    const size_t frames = size_t(std::lround(std::max(0.0, seconds) * s.rate));
    if (frames == 0) return;
    const size_t at = s.mix.size();
    s.mix.resize(at + frames * 2, 0.0f);
    for (const AudioSource* src : AudioSource::All())
        if (src->isPlaying() && src->clip) AddSource(*src, seconds, s.rate, &s.mix[at], frames);
}

MixLevels AudioMixdown::Levels() {
    const State& s = S();
    MixLevels m;
    m.seconds = double(s.mix.size() / 2) / s.rate;
    double sum = 0;
    for (float v : s.mix) {
        const float a = std::abs(v);
        m.peak = std::max(m.peak, a);
        if (a > 32767.0f / 32768.0f) ++m.overFull;
        sum += double(v) * v;
    }
    m.rms = s.mix.empty() ? 0.0f : float(std::sqrt(sum / double(s.mix.size())));
    return m;
}

bool AudioMixdown::Write(const std::string& path) {
    const State& s = S();
    std::vector<int16_t> pcm(s.mix.size());
    // Clamping comes before the narrowing: 1.2 scales to about 39322, which does not fit in 16
    // bits, and is written as 32767.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(std::lround(std::clamp(s.mix[i] * 32768.0f, -32768.0f, 32767.0f)));
    const std::string wav = AudioClip::EncodeWav(pcm, 2, s.rate);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(wav.data(), std::streamsize(wav.size()));
    // A failed open also leaves the stream in a failed state, so this one test covers both opening
    // and writing.
    if (!out) {
        Log::Error("--mix-log: cannot write '" + path + "'");
        return false;
    }
    return true;
}

std::string AudioMixdown::Describe(const MixLevels& m) {
    // The logarithm of 0 is minus infinity, so silence is shown as -200 instead. A level of 0.5
    // gives about -6.0.
    auto db = [](float v) { return v > 0 ? 20.0 * std::log10(double(v)) : -200.0; };
    char text[160];
    std::snprintf(text, sizeof text, "%.1f s, peak %.1f dBFS, RMS %.1f dBFS, %ld samples over full scale", m.seconds, db(m.peak),
                  db(m.rms), m.overFull);
    return text;
}

}  // namespace nl
