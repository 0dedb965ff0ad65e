// nl_soundgen OUT_DIR — writes the game's sound clips as WAV files (22.05 kHz, mono, 16 bit) and
// "sounds.catalog.json", the catalog entries of their addresses "Assets/QR7740/Sounds/<name>.wav".
// Loops (music, engine hums, coin counting) are whole numbers of beats or cycles so they repeat
// without a click.
//
// Levels: every clip is written at the peak its part of the mix may take (the table below), so
// what plays together in a race stays under full scale without a limiter: the music 0.24, the
// player's engine 0.16 over its three layers, an opponent's engine 0.1, nitro 0.2, a crash up to
// 0.26; the screens' sounds, which play over the music alone, up to 0.3.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "SoundSynth.h"
#include "platform/audio/AudioClip.h"

using soundgen::Midi;
using soundgen::SoundSynth;
using soundgen::Wave;

namespace {

constexpr int kRate = 22050;

// A theme's music: an intro, two verses around a chorus, a breakdown and the chorus again, in
// whole bars, at least a minute before it repeats. The bass plays the chord roots on eighths, a
// pad or arpeggio holds the chords, the lead is a two-bar motif per section moved onto each chord,
// and the drums keep a kick, a snare on the back beats and hats.
struct MusicStyle {
    float bpm;
    int key;                    // MIDI note of the key's root (the bass plays an octave under)
    std::vector<int> verse;     // chords of the verse, one per bar: steps of the scale (0 = I)
    std::vector<int> chorus;    // chords of the chorus
    std::vector<int> scale;     // semitones of the scale from the root
    Wave bass, lead;
    bool arpeggio;              // the chords as a running arpeggio (else held pads)
    float swing;                // 0 straight, up to 0.3: the off-beat eighths come late
    float brightness;           // low-pass cutoff, Hz
    unsigned seed;              // the motifs
    float drums = 1.0f;         // level of the kit (the screens' music plays it softly)
    float minSeconds = 62.0f;   // the least length before it repeats
};

SoundSynth ThemeMusic(const MusicStyle& st) {
    const float beat = 60.0f / st.bpm, bar = 4 * beat;
    int bars = 4;
    while (float(bars) * bar < st.minSeconds) bars += 4;  // whole phrases, a minute and more
    SoundSynth s(float(bars) * bar, kRate);
    uint32_t rng = st.seed;
    auto next = [&rng](int n) {
        rng = rng * 1664525u + 1013904223u;
        return int((rng >> 16) % uint32_t(n));
    };
    auto degree = [&](int d) {  // a scale step (any integer) as semitones from the key's root
        const int n = int(st.scale.size());
        const int oct = d >= 0 ? d / n : -((-d + n - 1) / n);
        return oct * 12 + st.scale[size_t(d - oct * n)];
    };
    // One two-bar motif for each kind of section: scale steps above the chord's root per eighth
    // (-99 a rest).
    auto motif = [&] {
        std::vector<int> m(16);
        int at = next(3) * 2;
        for (int i = 0; i < 16; ++i) {
            if (next(5) == 0 || (i % 8 == 7)) {
                m[size_t(i)] = -99;
                continue;
            }
            at = std::clamp(at + next(5) - 2, 0, 7);
            m[size_t(i)] = at;
        }
        return m;
    };
    const std::vector<int> verseMotif = motif(), chorusMotif = motif(), breakMotif = motif();
    // Sections by bar: intro, verse, chorus, verse, breakdown, chorus, chorus…
    enum Part { Intro, Verse, Chorus, Break };
    auto partOf = [&](int b) {
        if (b < 4) return Intro;
        const int phrase = (b - 4) / 8;
        static const Part order[] = {Verse, Chorus, Verse, Break, Chorus, Chorus, Verse, Chorus};
        return order[size_t(phrase) % std::size(order)];
    };
    for (int b = 0; b < bars; ++b) {
        const Part part = partOf(b);
        const std::vector<int>& prog = part == Chorus ? st.chorus : st.verse;
        const int chord = prog[size_t(b) % prog.size()];
        const int root = st.key + degree(chord);
        const int triad[3] = {root, st.key + degree(chord + 2), st.key + degree(chord + 4)};
        const float t0 = float(b) * bar;
        auto eighth = [&](int e) { return t0 + (float(e) * 0.5f + (e % 2 ? st.swing * 0.5f : 0.0f)) * beat; };
        // Bass.
        if (part != Intro || b >= 2)
            for (int e = 0; e < 8; ++e) {
                if (part == Break && e % 4 != 0) continue;
                s.Note(st.bass, Midi(root - 24 + (e % 4 == 3 ? 12 : 0)), eighth(e), beat * 0.42f, 0.26f, 0.005f, 0.06f);
            }
        // Chords.
        if (st.arpeggio && part != Break) {
            for (int e = 0; e < 8; ++e)
                s.Note(Wave::Square, Midi(triad[(e + (e / 3)) % 3] + 12), eighth(e), beat * 0.3f, 0.06f, 0.004f, 0.1f);
        } else {
            for (int n : triad) s.Rich(Midi(n), t0, bar, part == Break ? 0.07f : 0.05f, 0.08f, 0.3f);
        }
        // Lead.
        if (part != Intro) {
            const std::vector<int>& m = part == Chorus ? chorusMotif : part == Break ? breakMotif : verseMotif;
            for (int e = 0; e < 8; ++e) {
                const int step = m[size_t((b % 2) * 8 + e)];
                if (step == -99) continue;
                const int note = st.key + 12 + degree(chord + step);
                s.Note(st.lead, Midi(note), eighth(e), beat * (part == Break ? 0.9f : 0.45f), part == Chorus ? 0.12f : 0.09f, 0.01f, 0.12f);
            }
        }
        // Drums.
        for (int q = 0; q < 4; ++q) {
            const float t = t0 + float(q) * beat;
            if (part != Break || q == 0) s.Note(Wave::Sine, 110, t, 0.16f, 0.6f * st.drums, 0.002f, 0.12f, 40);  // kick
            if (part != Intro && part != Break && q % 2 == 1) s.Note(Wave::Noise, 0, t, 0.12f, 0.2f * st.drums, 0.001f, 0.1f);  // snare
        }
        if (part != Break)
            for (int e = 0; e < 8; ++e) s.Note(Wave::Noise, 0, eighth(e) + beat * 0.25f, 0.03f, (e % 2 ? 0.05f : 0.03f) * st.drums, 0.001f, 0.025f);  // hats
        // A cymbal swell into every chorus.
        if (b + 1 < bars && partOf(b + 1) == Chorus && part != Chorus) s.Note(Wave::Noise, 0, t0 + 2 * beat, 2 * beat, 0.12f * st.drums, 1.8f * beat, 0.05f);
    }
    s.LowPass(st.brightness);
    return s;
}

const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11}, kMinor = {0, 2, 3, 5, 7, 8, 10}, kDorian = {0, 2, 3, 5, 7, 9, 10};

// Coast by day: bright and open, D major, a pop progression with a square-wave lead.
SoundSynth CoastMusic() { return ThemeMusic({132, 62, {0, 4, 5, 3}, {3, 4, 0, 5}, kMajor, Wave::Saw, Wave::Square, true, 0.0f, 5200, 11}); }
// Canyon: a hot, driving A minor rock with a triangle lead, swung a little.
SoundSynth CanyonMusic() { return ThemeMusic({146, 57, {0, 6, 5, 6}, {0, 3, 6, 4}, kMinor, Wave::Square, Wave::Triangle, false, 0.12f, 4200, 23}); }
// City at dusk: a laid-back E dorian groove with held pads.
SoundSynth DuskMusic() { return ThemeMusic({112, 64, {0, 3, 0, 3}, {5, 6, 0, 3}, kDorian, Wave::Sine, Wave::Triangle, false, 0.22f, 3600, 37}); }
// Neon night: fast synthwave in F minor, saw bass and arpeggios.
SoundSynth NeonMusic() { return ThemeMusic({150, 65, {0, 5, 2, 6}, {5, 6, 0, 0}, kMinor, Wave::Saw, Wave::Saw, true, 0.0f, 4600, 41}); }

// Garage and menu music: the same song form as the races', relaxed: C major at 100 bpm, held pad
// chords, a triangle lead like a bell, a soft kit, swung a little; long enough to reach its
// breakdown before it repeats.
SoundSynth MenuMusic() {
    return ThemeMusic({100, 60, {0, 5, 3, 4}, {3, 4, 5, 4}, kMajor, Wave::Sine, Wave::Triangle, false, 0.1f, 4000, 53, 0.45f, 72.0f});
}

// An engine hum: a saw at `hz` with a sub-octave and a 6 Hz throb; 1 s of whole cycles (an even `hz`).
SoundSynth EngineHum(float hz) {
    SoundSynth s(1.0f, kRate);
    // Zero attack and release keep the envelope at 1 throughout, so the hum has no dip in volume
    // where it repeats.
    s.Note(Wave::Saw, hz, 0, 1.0f, 0.4f, 0.0f, 0.0f);
    s.Note(Wave::Square, hz / 2, 0, 1.0f, 0.25f, 0.0f, 0.0f);
    s.Note(Wave::Sine, hz * 2, 0, 1.0f, 0.15f, 0.0f, 0.0f);
    // A depth of 0.25 swings the level between 0.75 and 1.25, six full swings in the one-second
    // clip.
    s.Tremolo(6, 0.25f);
    s.LowPass(900);
    return s;
}

struct Sound {
    const char* name;
    std::function<SoundSynth()> make;
    float peak;  // the clip's loudest sample, of full scale: its share of the mix
};

const std::vector<Sound>& Sounds() {
    static const std::vector<Sound> sounds = {
        // The race music of each theme (coast's keeps the first track's name).
        {"000_game_bg", CoastMusic, 0.24f},
        {"000_game_bg_canyon", CanyonMusic, 0.24f},
        {"000_game_bg_dusk", DuskMusic, 0.24f},
        {"000_game_bg_neon", NeonMusic, 0.24f},
        {"001_upgrade_bg", MenuMusic, 0.3f},
        // The player's engine in three layers the race fades between with speed (and the one
        // layer authored sources name), an opponent's a lower hum.
        {"engine_player", [] { return EngineHum(90); }, 0.16f},
        {"engine_low", [] { return EngineHum(56); }, 0.16f},
        {"engine_mid", [] { return EngineHum(96); }, 0.16f},
        {"engine_high", [] { return EngineHum(150); }, 0.16f},
        {"engine_opponent", [] { return EngineHum(75); }, 0.1f},
        {"005_crash_death", [] {
             SoundSynth s(1.2f, kRate);
             s.Note(Wave::Noise, 0, 0, 1.1f, 0.8f, 0.002f, 1.0f);
             s.Note(Wave::Sine, 90, 0, 0.8f, 0.9f, 0.002f, 0.7f, 30);
             s.LowPass(1800);
             return s;
         }, 0.26f},
        {"003_crash_ground", [] {  // a heavy thud on the road
             SoundSynth s(0.5f, kRate);
             s.Note(Wave::Sine, 120, 0, 0.35f, 0.9f, 0.002f, 0.3f, 45);
             s.Note(Wave::Noise, 0, 0, 0.2f, 0.35f, 0.001f, 0.18f);
             s.LowPass(900);
             return s;
         }, 0.22f},
        {"004_crash_car", [] {  // metal on metal: a clang with a scrape
             SoundSynth s(0.6f, kRate);
             s.Note(Wave::Square, 420, 0, 0.25f, 0.35f, 0.001f, 0.22f, 300);
             s.Note(Wave::Triangle, 1270, 0, 0.3f, 0.25f, 0.001f, 0.28f);
             s.Note(Wave::Noise, 0, 0.02f, 0.5f, 0.3f, 0.01f, 0.4f);
             s.LowPass(4000);
             return s;
         }, 0.2f},
        {"006_crash_block", [] {  // a crate knocked aside: a short wooden knock
             SoundSynth s(0.35f, kRate);
             s.Note(Wave::Triangle, 260, 0, 0.15f, 0.7f, 0.001f, 0.12f, 180);
             s.Note(Wave::Noise, 0, 0, 0.08f, 0.3f, 0.001f, 0.07f);
             s.LowPass(2200);
             return s;
         }, 0.18f},
        {"007_finish", [] {
             SoundSynth s(1.3f, kRate);
             const int notes[4] = {72, 76, 79, 84};
             for (int i = 0; i < 4; ++i) s.Rich(Midi(notes[i]), float(i) * 0.12f, i == 3 ? 0.8f : 0.2f, 0.3f, 0.005f, 0.15f);
             return s;
         }, 0.24f},
        {"008_win", [] {
             SoundSynth s(2.2f, kRate);
             const int notes[6] = {67, 72, 76, 79, 76, 84};
             const float at[6] = {0, 0.15f, 0.3f, 0.45f, 0.7f, 0.85f};
             for (int i = 0; i < 6; ++i) s.Note(Wave::Square, Midi(notes[i]), at[i], i == 5 ? 1.2f : 0.22f, 0.2f, 0.01f, 0.2f);
             for (int n : {60, 64, 67}) s.Rich(Midi(n), 0.85f, 1.3f, 0.15f, 0.05f, 0.6f);
             s.LowPass(6000);
             return s;
         }, 0.3f},
        {"009_inupgrade", [] {
             SoundSynth s(0.45f, kRate);
             s.Note(Wave::Noise, 0, 0, 0.3f, 0.2f, 0.1f, 0.2f);
             s.Note(Wave::Sine, Midi(81), 0.15f, 0.3f, 0.4f, 0.005f, 0.25f);
             s.LowPass(3000);
             return s;
         }, 0.24f},
        {"010_upgrade", [] {
             SoundSynth s(0.9f, kRate);
             s.Note(Wave::Triangle, 300, 0, 0.45f, 0.35f, 0.01f, 0.05f, 900);
             s.Rich(Midi(84), 0.42f, 0.45f, 0.35f, 0.005f, 0.35f);
             s.Rich(Midi(88), 0.5f, 0.4f, 0.25f, 0.005f, 0.3f);
             return s;
         }, 0.28f},
        {"011_click", [] {
             SoundSynth s(0.06f, kRate);
             s.Note(Wave::Sine, 1400, 0, 0.05f, 0.6f, 0.001f, 0.04f, 900);
             return s;
         }, 0.22f},
        {"012_buy", [] {
             SoundSynth s(0.5f, kRate);
             s.Note(Wave::Square, Midi(88), 0, 0.08f, 0.25f, 0.002f, 0.05f);
             s.Note(Wave::Square, Midi(93), 0.08f, 0.35f, 0.25f, 0.002f, 0.3f);
             s.LowPass(5000);
             return s;
         }, 0.26f},
        {"016_dududu", [] {  // coin counting: 12 ticks in 0.6 s, loops
             SoundSynth s(0.6f, kRate);
             for (int i = 0; i < 12; ++i) s.Note(Wave::Square, i % 2 ? Midi(91) : Midi(88), float(i) * 0.05f, 0.035f, 0.2f, 0.001f, 0.02f);
             return s;
         }, 0.16f},
        {"017_nos", [] {
             SoundSynth s(1.3f, kRate);
             s.Note(Wave::Noise, 0, 0, 1.25f, 0.6f, 0.05f, 0.8f);
             s.Note(Wave::Saw, 120, 0, 1.2f, 0.3f, 0.05f, 0.7f, 260);
             s.LowPass(2500);
             return s;
         }, 0.2f},
        {"PopupOpen", [] {
             SoundSynth s(0.16f, kRate);
             s.Note(Wave::Sine, 600, 0, 0.15f, 0.5f, 0.005f, 0.08f, 1100);
             return s;
         }, 0.22f},
        {"PopupCloseButton", [] {
             SoundSynth s(0.16f, kRate);
             s.Note(Wave::Sine, 1000, 0, 0.15f, 0.5f, 0.005f, 0.08f, 550);
             return s;
         }, 0.22f},
        {"Button", [] {
             SoundSynth s(0.07f, kRate);
             s.Note(Wave::Triangle, 900, 0, 0.06f, 0.5f, 0.001f, 0.05f, 700);
             return s;
         }, 0.22f},
    };
    return sounds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nl_soundgen OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "nl_soundgen: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    std::string catalog = "{\n  \"entries\": [\n";
    for (size_t i = 0; i < Sounds().size(); ++i) {
        const Sound& snd = Sounds()[i];
        const SoundSynth synth = snd.make();
        const std::string wav = nl::AudioClip::EncodeWav(synth.Finish(snd.peak), 1, synth.rate());
        const std::filesystem::path file = out / (std::string(snd.name) + ".wav");
        std::ofstream f(file, std::ios::binary);
        f.write(wav.data(), std::streamsize(wav.size()));
        if (!f) {
            std::fprintf(stderr, "nl_soundgen: cannot write %s\n", file.c_str());
            return 1;
        }
        catalog += std::string("    {\"address\": \"Assets/QR7740/Sounds/") + snd.name + ".wav\", \"file\": \"Assets/QR7740/Sounds/" +
                   snd.name + ".wav\", \"type\": \"AudioClip\", \"labels\": [\"sounds\"]}" + (i + 1 < Sounds().size() ? "," : "") + "\n";
    }
    catalog += "  ]\n}\n";
    std::ofstream c(out / "sounds.catalog.json");
    c << catalog;
    if (!c) {
        std::fprintf(stderr, "nl_soundgen: cannot write the catalog fragment\n");
        return 1;
    }
    std::printf("nl_soundgen: %zu clips in %s\n", Sounds().size(), out.c_str());
    return 0;
}
