/*
 * Parses a level description in JSON into a TrackRecipe, filling a local object so that a caller
 * never receives a half-read one. Bad syntax is seen as a discarded value, while missing required
 * keys and wrong types throw inside the try block. Failures return an empty optional with error
 * set to a message that begins with source. Segments keep their order from the text, and at least
 * one is needed.
 */
#include "race/TrackRecipe.h"

#include <nlohmann/json.hpp>

namespace nl {

std::optional<TrackRecipe> TrackRecipe::FromJson(const std::string& text, const std::string& source,
                                                 std::string& error) {
    // The last argument turns parse exceptions off, so a syntax error arrives as a discarded
    // value, outside the try block below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = source + ": not a JSON object";
        return std::nullopt;
    }
    TrackRecipe r;
    try {
        // The default covers an absent key; a key present with the wrong type throws and fails the
        // whole recipe.
        r.level = j.value("level", 1);
        if (j.contains("opponents")) r.opponents = j.at("opponents").get<std::vector<int>>();
        // A density is read only beside a fog string; without one it is ignored.
        if (j.contains("fog") && j.at("fog").is_string()) {
            r.isFog = true;
            r.fog = j.at("fog").get<std::string>();
            r.density = j.value("density", r.density);
        }
        r.roadWidth = j.value("roadWidth", r.roadWidth);
        const auto& segs = j.at("segments");
        for (size_t i = 0; i < segs.size(); ++i) {
            const auto& s = segs[i];
            Segment g;
            // The first matching key in this chain decides the kind, so an entry with both
            // straight and curve is a straight. For example, curve 90 with radius 80 gives angle
            // 90, radius 80 and bank 0.
            if (s.contains("straight")) {
                g.kind = Segment::Kind::Straight;
                g.length = s.at("straight").get<float>();
            } else if (s.contains("curve")) {
                g.kind = Segment::Kind::Curve;
                g.angle = s.at("curve").get<float>();
                g.radius = s.value("radius", 150.0f);
                g.bank = s.value("bank", 0.0f);
            } else if (s.contains("hill")) {
                g.kind = Segment::Kind::Hill;
                g.length = s.at("hill").get<float>();
                g.height = s.value("height", 10.0f);
            } else if (s.contains("loop")) {
                g.kind = Segment::Kind::Loop;
                g.radius = s.at("loop").get<float>();
            } else if (s.contains("jump")) {
                g.kind = Segment::Kind::Jump;
                g.length = s.at("jump").get<float>();
                g.height = s.value("height", 4.0f);
            } else {
                // An entry that is not an object also lands here, since contains is false for it.
                error = source + ": segments[" + std::to_string(i) + "]: unknown segment kind";
                return std::nullopt;
            }
            r.segments.push_back(g);
        }
        if (j.contains("impacts"))
            for (const auto& s : j.at("impacts")) r.impacts.push_back({s.at("at").get<float>(), s.at("x").get<float>()});
        if (j.contains("zones"))
            for (const auto& s : j.at("zones")) r.zones.push_back({s.at("at").get<float>(), s.value("props", 5)});
        if (j.contains("hovers"))
            for (const auto& s : j.at("hovers")) {
                HoverRacer h;
                h.paint = s.value("paint", h.paint);
                h.glow = s.value("glow", h.glow);
                h.raceSpeed = s.value("raceSpeed", h.raceSpeed);
                r.hovers.push_back(h);
            }
    } catch (const nlohmann::json::exception& e) {
        error = source + ": " + e.what();
        return std::nullopt;
    }
    if (r.segments.empty()) {
        error = source + ": no segments";
        return std::nullopt;
    }
    return r;
}

}  // namespace nl
