#include "CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace nl {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: nitroloop [--headless] [--autopilot] [--races N] [--data-dir DIR] [--seed N]\n"
           "                 [--fixed-dt] [--screenshot-dir DIR] [--track FILE] [--drive-log]\n"
           "                 [--virtual-gamepad] [--gles] [--content-dir DIR] [--commit-journal FILE]\n"
           "                 [--memory MB] [--help]\n"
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
           "  --gles                draw through OpenGL ES 3.0 (the phones' renderer) instead of OpenGL 3.3\n"
           "  --content-dir DIR     the game's content folder (default: beside the executable, in its\n"
           "                        install prefix's share/nitroloop/content, or the source tree's)\n"
           "  --virtual-gamepad     a software controller; stdin lines: connect, disconnect,\n"
           "                        press|release BUTTON (a b x y start back dpleft dpright ...),\n"
           "                        axis AXIS VALUE (leftx -1..1, righttrigger 0..1 ...)\n"
           "  --commit-journal FILE append an entry before and after every commit of prefs.db\n"
           "  --memory MB           play as a device with this much memory: the boot picks the render\n"
           "                        quality from it (up to 4096 Low, up to 8192 Medium, more High)\n"
           "Keys: W/Up accelerate, A/D or Left/Right change lane, N nitro, Space/Return start,\n"
           "Escape pause (then Escape resume, Q quit), F11 fullscreen, F12 screenshot.\n";
}

std::string CommandLine::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/nitroloop";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/nitroloop";
    // Neither is set: a folder beside the working folder, named in full (the game warns about it).
    std::error_code ec;
    const std::filesystem::path local = std::filesystem::absolute("nitroloop-data", ec);
    return ec ? std::string("nitroloop-data") : local.string();
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* flag) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(flag) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--autopilot") {
            cl.autopilot = true;
        } else if (a == "--fixed-dt") {
            cl.fixedDt = true;
        } else if (a == "--drive-log") {
            cl.driveLog = true;
        } else if (a == "--virtual-gamepad") {
            cl.virtualGamepad = true;
        } else if (a == "--track") {
            const std::string* v = value("--track");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--track needs a recipe file";
                return std::nullopt;
            }
            cl.trackFile = *v;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--races") {
            const std::string* v = value("--races");
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, cl.races) || cl.races < 0) {
                error = "--races needs a whole number of at least 0, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            const std::string* v = value("--seed");
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, cl.seed)) {
                error = "--seed needs a whole number from 0 to 4294967295, not '" + *v + "'";
                return std::nullopt;
            }
            cl.seedGiven = true;
        } else if (a == "--data-dir") {
            const std::string* v = value("--data-dir");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            cl.dataDir = *v;
        } else if (a == "--gles") {
            cl.gles = true;
        } else if (a == "--content-dir") {
            const std::string* v = value("--content-dir");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--content-dir needs a folder";
                return std::nullopt;
            }
            cl.contentDir = *v;
        } else if (a == "--commit-journal") {
            const std::string* v = value("--commit-journal");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--commit-journal needs a file";
                return std::nullopt;
            }
            cl.commitJournal = *v;
        } else if (a == "--memory") {
            const std::string* v = value("--memory");
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, cl.memoryMb) || cl.memoryMb < 1) {
                error = "--memory needs a whole number of megabytes of at least 1, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--screenshot-dir") {
            const std::string* v = value("--screenshot-dir");
            if (!v) return std::nullopt;
            cl.screenshotDir = *v;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    if (cl.dataDir.empty()) cl.dataDir = DefaultDataDir();
    return cl;
}

}  // namespace nl
