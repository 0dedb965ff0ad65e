/*
 * Turns the program's arguments into one CommandLine value, or into an error text when one of them
 * cannot be used. Parse walks the list once, left to right, and its local helpers share the loop
 * index, so fetching a flag's value also steps past it. Options are judged one at a time here:
 * pairs that exclude each other, such as --record with --replay, are refused later in
 * GameApp::Init. Usage is plain text with no link to the chain in Parse, so a new option has to be
 * added to both.
 */
#include "CommandLine.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "data/MultMgr.h"

namespace nl {

namespace {

// The type of `out` sets the accepted range: int for --races and --memory, uint32_t for --seed.
// std::from_chars ignores the locale and takes no leading space or plus sign, and empty text or a
// number too large for T comes back as an error.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // "12x" converts without an error but stops at the x, so the end check is what refuses it.
    // `out` already holds 12 by then, so a caller must not use it after false.
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: nitroloop [--headless] [--autopilot] [--races N] [--data-dir DIR] [--seed N]\n"
           "                 [--fixed-dt] [--screenshot-dir DIR] [--track FILE] [--drive-log]\n"
           "                 [--virtual-gamepad] [--gles] [--content-dir DIR] [--commit-journal FILE]\n"
           "                 [--memory MB] [--fps-log FILE] [--mix-log FILE] [--region CODE]\n"
           "                 [--verbose] [--record FILE] [--replay FILE] [--help]\n"
           "  --headless            no window and no audio device; the whole game still runs\n"
           "  --autopilot           the game plays itself\n"
           "  --races N             quit after N finished races\n"
           "  --data-dir DIR        where prefs.db, log.txt and analytics.jsonl live\n"
           "  --seed N              random seed (with --fixed-dt, runs repeat exactly)\n"
           "  --fixed-dt            frames advance by exactly 1/60 s as fast as the machine allows;\n"
           "                        loads finish within a frame, the calendar starts 2026-01-01 12:00 UTC\n"
           "  --screenshot-dir DIR  where screenshots are saved (F12; the autopilot's too)\n"
           "  --track FILE          race this track recipe (content/recipes/levels/*.json) on every level\n"
           "  --drive-log           log the car's speed, lateral offset and progress twice a second\n"
           "  --verbose             show the debug lines (SDK trace, saved records) on the terminal too;\n"
           "                        they always go to log.txt in the data folder\n"
           "  --gles                draw through OpenGL ES 3.0 (the phones' renderer) instead of OpenGL 3.3\n"
           "  --content-dir DIR     the game's content folder (default: beside the executable, in its\n"
           "                        install prefix's share/nitroloop/content, or the source tree's)\n"
           "  --virtual-gamepad     a software controller; stdin lines: connect, disconnect,\n"
           "                        press|release BUTTON (a b x y start back dpleft dpright ...),\n"
           "                        axis AXIS VALUE (leftx -1..1, righttrigger 0..1 ...)\n"
           "  --commit-journal FILE append an entry before and after every commit of prefs.db\n"
           "  --memory MB           play as a device with this much memory: the boot picks the render\n"
           "                        quality from it (up to 4096 Low, up to 8192 Medium, more High)\n"
           "  --fps-log FILE        write every frame's time, main-thread time and GPU wait (ms) as CSV\n"
           "  --mix-log FILE        record what the sounds of the run add up to as a WAV file and log its level\n"
           "  --region CODE         play in the language of this region code instead of the locale's:\n"
           "                        US ID TH BR JP ES MX AR CO PE CL VN CN (LANG=pt_BR.UTF-8 picks BR)\n"
           "  --record FILE         write the first race's tape (its start and the player's input,\n"
           "                        frame by frame) to FILE; implies --fixed-dt, paced to 60 frames a\n"
           "                        second with a window. racesim --replay FILE races it again\n"
           "  --replay FILE         race the first race from the tape in FILE instead of live input\n"
           "                        (with the --seed and data folder it was recorded with); implies --fixed-dt\n"
           "Keys: on the screens the arrows move the focus, Return/Space press, Escape goes back;\n"
           "W/Up accelerate (W also starts), A/D or Left/Right change lane, N nitro, Escape pause\n"
           "(then Escape resume, Q quit), F3 frame rate, F11 fullscreen, F12 screenshot.\n";
}

// GameApp::Init calls this again and compares the result with the folder in use to decide on its
// warning, so the same environment and working folder must keep giving the same text.
std::string CommandLine::DefaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the path would become
    // "/nitroloop" at the root of the file system.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/nitroloop";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/nitroloop";
    // Neither is set: a folder beside the working folder, named in full (the game warns about it).
    std::error_code ec;
    // The full name keeps pointing at the same folder even if the working folder changes later.
    // With the error code overload a failure does not throw, and the relative name is used
    // instead.
    const std::filesystem::path local = std::filesystem::absolute("nitroloop-data", ec);
    return ec ? std::string("nitroloop-data") : local.string();
}

// Expects the arguments without the program's name, which would be refused as unknown. A repeated
// option overwrites the earlier value, and --help does not end the walk, so a bad argument after
// it still fails. `error` is written only on failure.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The next argument is taken whatever it looks like: "--races -1" reaches the range check,
        // and "--track --gles" names a file called "--gles".
        auto value = [&](const char* flag) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(flag) + " needs a value";
                return nullptr;
            }
            // For {"--races", "3"} this moves i from 0 to 1, and the loop's own step then goes to
            // 2, so "3" is not read as an option.
            return &args[++i];
        };
        // A value that must not be empty ("--data-dir needs a folder").
        auto text = [&](const char* flag, const char* what, std::string& out) {
            const std::string* v = value(flag);
            if (!v) return false;
            // An empty string in these fields means the option was not given, so an empty value is
            // refused rather than silently ignored.
            if (v->empty()) {
                error = std::string(flag) + " needs " + what;
                return false;
            }
            out = *v;
            return true;
        };
        // A whole number of at least `least` ("--races needs a whole number of at least 0, not 'x'").
        auto count = [&](const char* flag, int least, const char* what, int& out) {
            const std::string* v = value(flag);
            if (!v) return false;
            // `out` is written before the lower bound is checked, which does no harm because a
            // failure makes Parse drop the whole `cl`.
            if (!ParseNumber(*v, out) || out < least) {
                error = std::string(flag) + " needs " + what + ", not '" + *v + "'";
                return false;
            }
            return true;
        };
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--autopilot") {
            cl.autopilot = true;
        } else if (a == "--fixed-dt") {
            cl.fixedDt = true;
        } else if (a == "--drive-log") {
            cl.driveLog = true;
        } else if (a == "--verbose") {
            cl.verbose = true;
        } else if (a == "--virtual-gamepad") {
            cl.virtualGamepad = true;
        } else if (a == "--track") {
            if (!text("--track", "a recipe file", cl.trackFile)) return std::nullopt;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--races") {
            if (!count("--races", 0, "a whole number of at least 0", cl.races)) return std::nullopt;
        } else if (a == "--seed") {
            const std::string* v = value("--seed");
            if (!v) return std::nullopt;
            // "-1" fails here because from_chars accepts a minus sign only for signed types;
            // 4294967296 fails as out of range.
            if (!ParseNumber(*v, cl.seed)) {
                error = "--seed needs a whole number from 0 to 4294967295, not '" + *v + "'";
                return std::nullopt;
            }
            // Tells an explicit "--seed 0" from no seed at all: GameApp::Init draws a random one
            // only while this is false.
            cl.seedGiven = true;
        } else if (a == "--data-dir") {
            if (!text("--data-dir", "a folder", cl.dataDir)) return std::nullopt;
        } else if (a == "--gles") {
            cl.gles = true;
        } else if (a == "--content-dir") {
            if (!text("--content-dir", "a folder", cl.contentDir)) return std::nullopt;
        } else if (a == "--commit-journal") {
            if (!text("--commit-journal", "a file", cl.commitJournal)) return std::nullopt;
        } else if (a == "--mix-log") {
            if (!text("--mix-log", "a file", cl.mixLog)) return std::nullopt;
        } else if (a == "--fps-log") {
            if (!text("--fps-log", "a file", cl.fpsLog)) return std::nullopt;
        } else if (a == "--record") {
            if (!text("--record", "a file", cl.recordFile)) return std::nullopt;
            // No option turns fixedDt off again, so the order of --record and --fixed-dt does not
            // matter.
            cl.fixedDt = true;
        } else if (a == "--replay") {
            if (!text("--replay", "a file", cl.replayFile)) return std::nullopt;
            cl.fixedDt = true;
        } else if (a == "--memory") {
            // The least value is 1 because 0 is the field's "not given", and GameApp::Init
            // overrides the memory size only above 0.
            if (!count("--memory", 1, "a whole number of megabytes of at least 1", cl.memoryMb)) return std::nullopt;
        } else if (a == "--region") {
            const std::string* v = value("--region");
            if (!v) return std::nullopt;
            std::string code;
            // std::toupper is undefined for negative values, which bytes above 127 are where char
            // is signed, hence the cast. "br" becomes "BR" before the check, while the error
            // quotes what was typed.
            for (char c : *v) code += char(std::toupper(static_cast<unsigned char>(c)));
            if (!MultMgr::IsCode(code)) {
                error = "--region needs one of US ID TH BR JP ES MX AR CO PE CL VN CN, not '" + *v + "'";
                return std::nullopt;
            }
            cl.region = code;
        } else if (a == "--screenshot-dir") {
            const std::string* v = value("--screenshot-dir");
            if (!v) return std::nullopt;
            cl.screenshotDir = *v;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    // Empty can only mean that --data-dir was absent, since its helper refuses an empty value.
    if (cl.dataDir.empty()) cl.dataDir = DefaultDataDir();
    return cl;
}

}  // namespace nl
