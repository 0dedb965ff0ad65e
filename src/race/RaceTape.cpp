/*
 * Turns a race tape into a text file and back, one JSON header line followed by one JSON object
 * per frame. Save leaves out of a frame whatever has its default value, and Load starts from a
 * default frame and fills in the keys it finds. Clocks, time scales and lane reads pass through
 * Hex and ParseHex, so both directions must use the same text form. Load gives up at the first
 * line it cannot accept, so a caller gets a complete tape or none.
 */
#include "race/RaceTape.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

namespace nl {

namespace {

// The header key that marks a file as a tape, with the version as its value. Load takes an equal
// version only, so a changed layout needs a new number.
constexpr const char* kFormat = "nitroloop_race_tape";
constexpr int kVersion = 1;

// "%a" writes the exact bits, 0.125 as "0x1p-3". The longest double needs about 24 characters,
// well inside the buffer, and a float widens to double without loss.
std::string Hex(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

// A hexadecimal (or decimal) float written by Hex; false when the text is not a whole number.
bool ParseHex(const nlohmann::json& j, double& out) {
    // A bare JSON number is refused: "0.5" in quotes passes, 0.5 without them does not.
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod must have used the whole text, so "0x1p-3z" fails. Empty text needs its own test,
    // because there the end pointer already stands on the terminator.
    return !s.empty() && end && *end == 0;
}

}  // namespace

bool RaceTape::Save(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    nlohmann::ordered_json h;
    h[kFormat] = kVersion;
    h["level"] = level;
    h["clock"] = {{"time", Hex(clock.time)},           {"unscaled_time", Hex(clock.unscaledTime)},
                  {"realtime", Hex(clock.realtime)},   {"fixed_time", Hex(clock.fixedTime)},
                  {"accumulator", Hex(clock.accumulator)}, {"frame_count", clock.frameCount}};
    h["random"] = random;
    // The record is embedded as an object, not as quoted text. An empty one becomes {}, since Load
    // refuses a header whose player is not an object.
    h["player"] = nlohmann::ordered_json::parse(player.empty() ? "{}" : player, nullptr, false);
    h["common"] = nlohmann::ordered_json::parse(common.empty() ? "{}" : common, nullptr, false);
    // Lets Load notice lines missing from the end of the file.
    h["frames"] = frames.size();
    h["finish_frame"] = finishFrame;
    h["place"] = place;
    out << h.dump() << '\n';
    for (const Frame& f : frames) {
        // Starts as an object so that a frame with nothing to store prints {}; a default JSON
        // value would print null, which Load refuses.
        nlohmann::ordered_json j = nlohmann::ordered_json::object();
        if (f.timeScale != 1) j["t"] = Hex(f.timeScale);
        if (!f.accelerating.empty()) j["a"] = f.accelerating;
        if (!f.shifts.empty()) {
            auto& s = j["s"] = nlohmann::ordered_json::array();
            for (float v : f.shifts) s.push_back(Hex(v));
        }
        if (!f.commands.empty()) j["c"] = f.commands;
        out << j.dump() << '\n';
    }
    // Pushes the buffered text out first, so that a failed write shows in the stream's state
    // tested next.
    out.flush();
    if (!out) {
        error = "writing " + path + " failed";
        return false;
    }
    return true;
}

std::optional<RaceTape> RaceTape::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    RaceTape tape;
    std::string line;
    int lineNo = 0;
    // Sets the message with the current line number and yields the empty result, so a check can
    // fail in one statement.
    auto bad = [&](const std::string& why) {
        error = path + ":" + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    if (!std::getline(in, line)) return bad("empty file, not a race tape");
    ++lineNo;
    // Parsing without exceptions gives a discarded value on bad text, which then fails the
    // is_object test.
    const nlohmann::json h = nlohmann::json::parse(line, nullptr, false);
    if (!h.is_object() || !h.contains(kFormat)) return bad("not a race tape");
    if (!h[kFormat].is_number_integer() || h[kFormat].get<int>() != kVersion)
        return bad("race tape version " + h[kFormat].dump() + ", this game reads " + std::to_string(kVersion));
    const nlohmann::json& c = h.value("clock", nlohmann::json());
    // A missing key reads as null here and fails the type test. Indexing a const object with an
    // absent key is undefined, so h["level"] comes only after this check.
    if (!h.value("level", nlohmann::json()).is_number_integer() || h["level"].get<int>() < 1) return bad("no level");
    tape.level = h["level"].get<int>();
    if (!c.is_object() || !ParseHex(c.value("time", nlohmann::json()), tape.clock.time) ||
        !ParseHex(c.value("unscaled_time", nlohmann::json()), tape.clock.unscaledTime) ||
        !ParseHex(c.value("realtime", nlohmann::json()), tape.clock.realtime) ||
        !ParseHex(c.value("fixed_time", nlohmann::json()), tape.clock.fixedTime) ||
        !ParseHex(c.value("accumulator", nlohmann::json()), tape.clock.accumulator) ||
        !c.value("frame_count", nlohmann::json()).is_number_integer())
        return bad("the clock is missing or damaged");
    tape.clock.frameCount = c["frame_count"].get<int>();
    if (!h.value("random", nlohmann::json()).is_string()) return bad("no random generator state");
    tape.random = h["random"].get<std::string>();
    if (!h.value("player", nlohmann::json()).is_object()) return bad("no player record");
    tape.player = h["player"].dump();
    // Unlike the player record, a missing common record is accepted and becomes {}.
    tape.common = h.value("common", nlohmann::json::object()).dump();
    tape.finishFrame = h.value("finish_frame", -1);
    tape.place = h.value("place", 0);
    const size_t count = h.value("frames", size_t(0));
    while (std::getline(in, line)) {
        ++lineNo;
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object()) return bad("a frame is not a JSON object");
        Frame f;
        double v = 1;
        if (j.contains("t")) {
            // Zero is valid, as a paused frame has it; only negative scales are refused.
            if (!ParseHex(j["t"], v) || v < 0) return bad("bad time scale");
            f.timeScale = float(v);
        }
        if (j.contains("a")) {
            // Playback takes one character per read and compares it with '1', so other characters
            // must not get in.
            if (!j["a"].is_string() || j["a"].get<std::string>().find_first_not_of("01") != std::string::npos)
                return bad("bad throttle reads");
            f.accelerating = j["a"].get<std::string>();
        }
        if (j.contains("s")) {
            if (!j["s"].is_array()) return bad("bad lane reads");
            for (const auto& s : j["s"]) {
                if (!ParseHex(s, v)) return bad("bad lane read");
                f.shifts.push_back(float(v));
            }
        }
        if (j.contains("c")) {
            if (!j["c"].is_string() || j["c"].get<std::string>().find_first_not_of("SNR") != std::string::npos)
                return bad("bad commands");
            f.commands = j["c"].get<std::string>();
        }
        tape.frames.push_back(std::move(f));
    }
    // With 100 frames in the header and 99 lines after it, the tape is refused. A line cut in the
    // middle already fails as JSON above.
    if (tape.frames.size() != count)
        return bad("the tape holds " + std::to_string(tape.frames.size()) + " frames, its header says " +
                   std::to_string(count) + " (cut short?)");
    return tape;
}

}  // namespace nl
