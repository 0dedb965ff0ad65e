// nl_soundgen OUT_DIR — writes the game's sound clips as WAV files (22.05 kHz, mono, 16 bit) and
// "sounds.catalog.json", the catalog entries of their addresses "Assets/QR7740/Sounds/<name>.wav".
// Loops (music, engine hums, coin counting) are whole numbers of beats or cycles so they repeat
// without a click.

#include <cstdio>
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

// Race music: 140 bpm, 16 beats, A minor drive — bass on eighths, arpeggio, kick and hats.
SoundSynth RaceMusic() {
    // A beat lasts about 0.429 s, so the 16 beats make a clip of about 6.86 s.
    const float beat = 60.0f / 140.0f;
    SoundSynth s(16 * beat, kRate);
    // Each bar takes one entry from roots and the matching row of chord, so the two tables must
    // keep the same order.
    const int roots[4] = {45, 41, 43, 40};  // A2 F2 G2 E2
    const int chord[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 56, 59}};
    for (int bar = 0; bar < 4; ++bar) {
        for (int e = 0; e < 8; ++e) {
            // Here e counts eighth notes: bar 1 with e = 3 is beat 4 + 1.5 = 5.5, or about 2.36 s.
            const float t = (float(bar) * 4 + float(e) * 0.5f) * beat;
            // Odd eighths jump up an octave, so the first bar alternates notes 45 and 57. At 0.45
            // of a beat, each bass note ends just before the next eighth.
            s.Note(Wave::Saw, Midi(roots[bar] + (e % 2 ? 12 : 0)), t, beat * 0.45f, 0.28f, 0.005f, 0.06f);
            // With eight eighths and three chord notes the pattern runs 0 1 2 0 1 2 0 1 and starts
            // afresh at each bar.
            s.Note(Wave::Square, Midi(chord[bar][e % 3] + 12), t, beat * 0.3f, 0.08f, 0.004f, 0.08f);
            // Noise ignores the frequency, hence the 0. The quarter-beat shift puts the hat midway
            // between two eighths.
            s.Note(Wave::Noise, 0, t + beat * 0.25f, 0.03f, 0.05f, 0.001f, 0.025f);  // hat
        }
        for (int b = 0; b < 4; ++b) {
            const float t = (float(bar) * 4 + float(b)) * beat;
            // The pitch falls from 110 to 40 Hz within 0.16 s, which gives the drum its thump.
            s.Note(Wave::Sine, 110, t, 0.16f, 0.7f, 0.002f, 0.12f, 40);  // kick
            // Beats are counted from 0, so the snare lands on the second and fourth beat of the
            // bar.
            if (b % 2 == 1) s.Note(Wave::Noise, 0, t, 0.12f, 0.22f, 0.001f, 0.1f);  // snare
        }
    }
    // Filtering comes last because it works on the finished mix; notes added later would stay
    // unfiltered.
    s.LowPass(5000);
    return s;
}

// Garage and menu music: 96 bpm, 16 beats, soft pad chords with a bell melody in C major.
SoundSynth MenuMusic() {
    // A beat lasts 0.625 s, so the loop is 10 s long and a bar is 2.5 s.
    const float beat = 60.0f / 96.0f;
    SoundSynth s(16 * beat, kRate);
    const int chords[4][3] = {{48, 52, 55}, {45, 48, 52}, {41, 45, 48}, {43, 47, 50}};
    const int melody[16] = {76, 74, 72, 74, 76, 76, 74, 72, 72, 74, 76, 79, 77, 76, 74, 72};
    for (int bar = 0; bar < 4; ++bar) {
        // The chord swells for 0.3 s and fades over the last 0.5 s of its own bar, so it is near
        // silence at each bar line and at the loop point.
        for (int n : chords[bar]) s.Rich(Midi(n), float(bar) * 4 * beat, 4 * beat, 0.12f, 0.3f, 0.5f);
        s.Note(Wave::Sine, Midi(chords[bar][0] - 12), float(bar) * 4 * beat, 4 * beat, 0.2f, 0.05f, 0.4f);
    }
    for (int i = 0; i < 16; ++i) {
        // The note lasts 0.5625 s with a 0.5 s release, so it starts fading after about 0.06 s,
        // like a struck bell.
        s.Note(Wave::Sine, Midi(melody[i]), float(i) * beat, beat * 0.9f, 0.16f, 0.01f, 0.5f);
        // The octave above is quieter and shorter. Its 0.4 s release exceeds its 0.3125 s length,
        // so it is already fading when it begins and stays below its nominal gain.
        s.Note(Wave::Sine, Midi(melody[i]) * 2, float(i) * beat, beat * 0.5f, 0.04f, 0.005f, 0.4f);
    }
    s.LowPass(4000);
    return s;
}

// An engine hum: a saw at `hz` with a sub-octave and a 6 Hz throb; 1 s of whole cycles.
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

// The name serves as both the file name and the last part of the catalog address; make builds the
// clip only when called.
struct Sound {
    const char* name;
    std::function<SoundSynth()> make;
};

// The table is built on the first call and then shared, so main can index it repeatedly at no
// cost. Its order is the order of the catalog entries.
const std::vector<Sound>& Sounds() {
    static const std::vector<Sound> sounds = {
        {"000_game_bg", RaceMusic},
        {"001_upgrade_bg", MenuMusic},
        {"engine_player", [] { return EngineHum(90); }},
        {"engine_opponent", [] { return EngineHum(75); }},
        {"005_crash_death", [] {
             SoundSynth s(1.2f, kRate);
             s.Note(Wave::Noise, 0, 0, 1.1f, 0.8f, 0.002f, 1.0f);
             // A low tone sliding from 90 to 30 Hz gives weight under the noise burst.
             s.Note(Wave::Sine, 90, 0, 0.8f, 0.9f, 0.002f, 0.7f, 30);
             s.LowPass(1800);
             return s;
         }},
        {"003_crash_ground", [] {  // a heavy thud on the road
             SoundSynth s(0.5f, kRate);
             s.Note(Wave::Sine, 120, 0, 0.35f, 0.9f, 0.002f, 0.3f, 45);
             s.Note(Wave::Noise, 0, 0, 0.2f, 0.35f, 0.001f, 0.18f);
             s.LowPass(900);
             return s;
         }},
        {"004_crash_car", [] {  // metal on metal: a clang with a scrape
             SoundSynth s(0.6f, kRate);
             s.Note(Wave::Square, 420, 0, 0.25f, 0.35f, 0.001f, 0.22f, 300);
             s.Note(Wave::Triangle, 1270, 0, 0.3f, 0.25f, 0.001f, 0.28f);
             s.Note(Wave::Noise, 0, 0.02f, 0.5f, 0.3f, 0.01f, 0.4f);
             s.LowPass(4000);
             return s;
         }},
        {"006_crash_block", [] {  // a crate knocked aside: a short wooden knock
             SoundSynth s(0.35f, kRate);
             s.Note(Wave::Triangle, 260, 0, 0.15f, 0.7f, 0.001f, 0.12f, 180);
             s.Note(Wave::Noise, 0, 0, 0.08f, 0.3f, 0.001f, 0.07f);
             s.LowPass(2200);
             return s;
         }},
        {"007_finish", [] {
             SoundSynth s(1.3f, kRate);
             const int notes[4] = {72, 76, 79, 84};
             // Notes start 0.12 s apart but last 0.2 s, so neighbours overlap. The held last note
             // runs from 0.36 to 1.16 s, inside the 1.3 s buffer.
             for (int i = 0; i < 4; ++i) s.Rich(Midi(notes[i]), float(i) * 0.12f, i == 3 ? 0.8f : 0.2f, 0.3f, 0.005f, 0.15f);
             return s;
         }},
        {"008_win", [] {
             SoundSynth s(2.2f, kRate);
             const int notes[6] = {67, 72, 76, 79, 76, 84};
             const float at[6] = {0, 0.15f, 0.3f, 0.45f, 0.7f, 0.85f};
             for (int i = 0; i < 6; ++i) s.Note(Wave::Square, Midi(notes[i]), at[i], i == 5 ? 1.2f : 0.22f, 0.2f, 0.01f, 0.2f);
             // The chord enters with the last melody note at 0.85 s and ends at 2.15 s, just
             // before the buffer does; Note drops samples past the end.
             for (int n : {60, 64, 67}) s.Rich(Midi(n), 0.85f, 1.3f, 0.15f, 0.05f, 0.6f);
             s.LowPass(6000);
             return s;
         }},
        {"009_inupgrade", [] {
             SoundSynth s(0.45f, kRate);
             // Attack and release add up to the whole 0.3 s, so the noise swells and fades with no
             // steady part.
             s.Note(Wave::Noise, 0, 0, 0.3f, 0.2f, 0.1f, 0.2f);
             s.Note(Wave::Sine, Midi(81), 0.15f, 0.3f, 0.4f, 0.005f, 0.25f);
             s.LowPass(3000);
             return s;
         }},
        {"010_upgrade", [] {
             SoundSynth s(0.9f, kRate);
             s.Note(Wave::Triangle, 300, 0, 0.45f, 0.35f, 0.01f, 0.05f, 900);
             // The first chime enters at 0.42 s, while the rising sweep is fading out, which ties
             // the two together.
             s.Rich(Midi(84), 0.42f, 0.45f, 0.35f, 0.005f, 0.35f);
             s.Rich(Midi(88), 0.5f, 0.4f, 0.25f, 0.005f, 0.3f);
             return s;
         }},
        {"011_click", [] {
             SoundSynth s(0.06f, kRate);
             s.Note(Wave::Sine, 1400, 0, 0.05f, 0.6f, 0.001f, 0.04f, 900);
             return s;
         }},
        {"012_buy", [] {
             SoundSynth s(0.5f, kRate);
             s.Note(Wave::Square, Midi(88), 0, 0.08f, 0.25f, 0.002f, 0.05f);
             s.Note(Wave::Square, Midi(93), 0.08f, 0.35f, 0.25f, 0.002f, 0.3f);
             s.LowPass(5000);
             return s;
         }},
        {"016_dududu", [] {  // coin counting: 12 ticks in 0.6 s, loops
             SoundSynth s(0.6f, kRate);
             // Twelve steps of 0.05 s fill the 0.6 s exactly. Each tick lasts 0.035 s, so the last
             // one ends at 0.585 s and the gap before the repeat matches the others.
             for (int i = 0; i < 12; ++i) s.Note(Wave::Square, i % 2 ? Midi(91) : Midi(88), float(i) * 0.05f, 0.035f, 0.2f, 0.001f, 0.02f);
             return s;
         }},
        {"017_nos", [] {
             SoundSynth s(1.3f, kRate);
             s.Note(Wave::Noise, 0, 0, 1.25f, 0.6f, 0.05f, 0.8f);
             s.Note(Wave::Saw, 120, 0, 1.2f, 0.3f, 0.05f, 0.7f, 260);
             s.LowPass(2500);
             return s;
         }},
        {"PopupOpen", [] {
             SoundSynth s(0.16f, kRate);
             s.Note(Wave::Sine, 600, 0, 0.15f, 0.5f, 0.005f, 0.08f, 1100);
             return s;
         }},
        {"PopupCloseButton", [] {
             SoundSynth s(0.16f, kRate);
             s.Note(Wave::Sine, 1000, 0, 0.15f, 0.5f, 0.005f, 0.08f, 550);
             return s;
         }},
        {"Button", [] {
             SoundSynth s(0.07f, kRate);
             s.Note(Wave::Triangle, 900, 0, 0.06f, 0.5f, 0.001f, 0.05f, 700);
             return s;
         }},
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
    // Passing an error code makes a failure come back in ec rather than as an exception; a
    // directory that already exists is not an error.
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "nl_soundgen: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    std::string catalog = "{\n  \"entries\": [\n";
    for (size_t i = 0; i < Sounds().size(); ++i) {
        const Sound& snd = Sounds()[i];
        // A new synth per clip restarts the noise from the same seed, so a clip's samples don't
        // depend on the clips before it.
        const SoundSynth synth = snd.make();
        // Finish scales the loudest sample of each clip to its default peak of 0.8, so the gains
        // in the table set only the balance between notes inside one clip.
        const std::string wav = nl::AudioClip::EncodeWav(synth.Finish(), 1, synth.rate());
        const std::filesystem::path file = out / (std::string(snd.name) + ".wav");
        std::ofstream f(file, std::ios::binary);
        f.write(wav.data(), std::streamsize(wav.size()));
        // A failed clip ends the run here, before the catalog is written.
        if (!f) {
            std::fprintf(stderr, "nl_soundgen: cannot write %s\n", file.c_str());
            return 1;
        }
        // JSON allows no comma after the last entry, hence the index test. Names go in unescaped,
        // so they must not contain quotes or backslashes.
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
