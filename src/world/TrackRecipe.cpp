/*
 * Turns the JSON text of a level into a TrackRecipe, or into an error message that starts with the
 * source name. FromJson fills a local recipe from top to bottom: level, opponents, fog, road
 * width, theme, segments, then the optional impacts, zones and hovers. Most checks throw inside
 * one try block, and the handlers at its end turn the exception into the message; a few return
 * directly. List entries carry a place such as segments[2] so that the message can point at them.
 * The road width has to be read before the impacts, whose sideways range depends on it.
 */
#include "world/TrackRecipe.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "world/LevelTheme.h"
#include "world/RecipeNumber.h"
#include "world/RoadDressing.h"

namespace nl {

// The recipe is built in a local and returned only at the end, so a caller gets a complete one or
// none. `error` is written on failing paths only and keeps its old text on success.
std::optional<TrackRecipe> TrackRecipe::FromJson(const std::string& text, const std::string& source,
                                                 std::string& error) {
    // With exceptions turned off here, bad syntax comes back as a discarded value. Valid JSON that
    // is an array or a bare number is refused by the second test.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = source + ": not a JSON object";
        return std::nullopt;
    }
    TrackRecipe r;
    try {
        // Every number has a range the track builder and the physics can live with.
        auto place = [](const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; };
        r.level = RecipeNumber::GetInt(j, "level", 1, 1, 1000, "recipe");
        if (j.contains("opponents")) {
            const auto& ids = j.at("opponents");
            if (!ids.is_array()) throw std::runtime_error("opponents: expected an array of car ids");
            for (size_t i = 0; i < ids.size(); ++i) {
                // The range is tested as a double, before the conversion to int: 4294967299 could
                // wrap to a small valid id as an int, but as a double it is plainly above 1e6. A
                // value written as 3.0 is refused too, since it is not stored as an integer.
                if (!ids[i].is_number_integer() || ids[i].get<double>() < 0 || ids[i].get<double>() > 1e6)
                    throw std::runtime_error(place("opponents", i) + ": expected a car id, got " + ids[i].dump());
                r.opponents.push_back(ids[i].get<int>());
            }
        }
        // A null or absent fog leaves isFog false, and density is then not read at all.
        if (j.contains("fog") && j.at("fog").is_string()) {
            r.isFog = true;
            r.fog = j.at("fog").get<std::string>();
            if (!RecipeNumber::IsColour(r.fog)) throw std::runtime_error("fog: \"" + r.fog + "\" is not a colour (\"#RRGGBB\")");
            r.density = RecipeNumber::Get(j, "density", r.density, 0, 1, "recipe");
        }
        r.roadWidth = RecipeNumber::Get(j, "roadWidth", r.roadWidth, 6, 60, "recipe");
        if (j.contains("theme")) {
            r.theme = j.at("theme").get<std::string>();
            if (!LevelTheme::Find(r.theme)) {
                error = source + ": theme: unknown theme \"" + r.theme + "\"";
                return std::nullopt;
            }
        }
        // A missing list throws here and ends in the json handler; an empty one passes and is
        // caught after the try block.
        const auto& segs = j.at("segments");
        if (!segs.is_array()) throw std::runtime_error("segments: expected an array");
        if (segs.size() > 500) throw std::runtime_error("segments: " + std::to_string(segs.size()) + " segments, at most 500");
        for (size_t i = 0; i < segs.size(); ++i) {
            const auto& s = segs[i];
            const std::string at = place("segments", i);
            if (!s.is_object()) throw std::runtime_error(at + ": expected an object");
            Segment g;
            // The first key found in this order decides the kind, so an entry with both "straight"
            // and "curve" is laid as a straight.
            if (s.contains("straight")) {
                g.kind = Segment::Kind::Straight;
                g.length = RecipeNumber::Get(s, "straight", 0, 1, 2000, at);
            } else if (s.contains("curve")) {
                g.kind = Segment::Kind::Curve;
                g.angle = RecipeNumber::Get(s, "curve", 0, -360, 360, at);
                // Zero lies inside the range of -360 to 360, so it needs a test of its own.
                if (g.angle == 0) throw std::runtime_error(at + ".curve: a curve must turn");
                g.radius = RecipeNumber::Get(s, "radius", 150.0f, 20, 5000, at);
                g.bank = RecipeNumber::Get(s, "bank", 0.0f, -45, 45, at);
            } else if (s.contains("hill")) {
                g.kind = Segment::Kind::Hill;
                g.length = RecipeNumber::Get(s, "hill", 0, 10, 2000, at);
                // A hill may go down as well as up, unlike a jump, whose height starts at 0.
                g.height = RecipeNumber::Get(s, "height", 10.0f, -100, 100, at);
            } else if (s.contains("loop")) {
                g.kind = Segment::Kind::Loop;
                g.radius = RecipeNumber::Get(s, "loop", 0, 5, 100, at);
            } else if (s.contains("jump")) {
                g.kind = Segment::Kind::Jump;
                g.length = RecipeNumber::Get(s, "jump", 0, 5, 200, at);
                g.height = RecipeNumber::Get(s, "height", 4.0f, 0, 30, at);
            } else {
                error = source + ": segments[" + std::to_string(i) + "]: unknown segment kind";
                return std::nullopt;
            }
            if (s.contains("cover")) {
                const auto& c = s.at("cover");
                if (!c.is_string() || !RoadDressing::IsCoverKind(c.get<std::string>()))
                    throw std::runtime_error(at + ".cover: expected \"tunnel\" or \"gallery\", got " + c.dump());
                // This needs the kind chosen above, so the cover is read after the chain of kinds.
                if (g.kind == Segment::Kind::Loop || g.kind == Segment::Kind::Jump)
                    throw std::runtime_error(at + ".cover: loops and jumps stay open");
                g.cover = c.get<std::string>();
            }
            r.segments.push_back(g);
        }
        if (j.contains("impacts")) {
            const auto& list = j.at("impacts");
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string at = place("impacts", i);
                // The offset is limited to the road itself: a width of 16 allows -8 to 8.
                r.impacts.push_back({RecipeNumber::Get(list[i], "at", -1, 0, 1, at),
                                     RecipeNumber::Get(list[i], "x", 0, -r.roadWidth / 2, r.roadWidth / 2, at)});
            }
        }
        if (j.contains("zones")) {
            const auto& list = j.at("zones");
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string at = place("zones", i);
                r.zones.push_back({RecipeNumber::Get(list[i], "at", -1, 0, 1, at), RecipeNumber::GetInt(list[i], "props", 5, 0, 50, at)});
            }
        }
        if (j.contains("hovers")) {
            const auto& list = j.at("hovers");
            if (list.size() > 6) throw std::runtime_error("hovers: at most 6 hover racers, got " + std::to_string(list.size()));
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string at = place("hovers", i);
                HoverRacer h;
                // Each key is paired with a pointer to its field, so one loop body reads and
                // checks both colours. A missing key keeps the default from HoverRacer.
                for (auto [key, colour] : {std::pair{"paint", &h.paint}, std::pair{"glow", &h.glow}}) {
                    *colour = list[i].value(key, *colour);
                    if (!RecipeNumber::IsColour(*colour))
                        throw std::runtime_error(at + ": " + key + " \"" + *colour + "\" is not a colour (\"#RRGGBB\")");
                }
                h.raceSpeed = RecipeNumber::Get(list[i], "raceSpeed", h.raceSpeed, 0.1, 3, at);
                r.hovers.push_back(h);
            }
        }
    } catch (const nlohmann::json::exception& e) {
        // The library's exceptions do not derive from std::runtime_error, so they need this
        // handler beside the one for the checks above.
        error = source + ": " + e.what();
        return std::nullopt;
    } catch (const std::runtime_error& e) {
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
