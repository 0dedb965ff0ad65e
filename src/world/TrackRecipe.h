#pragma once
// A level's track recipe (content/recipes/levels/LevelN.json): the segments the track is laid
// from, the opponents and the fog of the level, and what stands on the road.
//
//     {"level": 3, "opponents": [0, 3], "fog": null, "theme": "dusk",
//      "segments": [{"straight": 200}, {"curve": 60, "radius": 180, "bank": 8},
//                   {"hill": 240, "height": 12}, {"loop": 22}, {"jump": 40, "height": 4},
//                   {"straight": 180, "cover": "tunnel"}, {"curve": 30, "cover": "gallery"}],
//      "impacts": [{"at": 0.42, "x": -4.5}], "zones": [{"at": 0.6, "props": 6}]}

#include <optional>
#include <string>
#include <vector>

namespace nl {

struct TrackRecipe {
    struct Segment {
        enum class Kind { Straight, Curve, Hill, Loop, Jump };
        Kind kind = Kind::Straight;
        float length = 0;   ///< straight / hill / jump ramp length, m
        float angle = 0;    ///< curve: turn, degrees (positive turns right)
        float radius = 0;   ///< curve radius / loop radius, m
        float bank = 0;     ///< curve banking, degrees
        float height = 0;   ///< hill or jump height, m
        std::string cover{};  ///< straight, curve or hill under a "tunnel" or a "gallery" ("" open)
    };
    struct Impact {
        float at = 0;  ///< track fraction
        float x = 0;   ///< lateral offset, m
    };
    struct Zone {
        float at = 0;    ///< track fraction
        int props = 0;   ///< pushable props inside
    };
    struct HoverRacer {
        std::string paint = "#1EC8E6";   ///< hull colour
        std::string glow = "#7CF9FF";    ///< thruster and shimmer colour
        float raceSpeed = 0.5f;          ///< thrust and weave multiplier (0.5: the cars' pace)
    };
    int level = 1;                       ///< 1-based level number
    std::vector<int> opponents;          ///< car ids of the opponents
    bool isFog = false;                  ///< fog on
    std::string fog = "#A0B8D0";         ///< fog colour
    float density = 0.004f;              ///< fog density
    float roadWidth = 16;                ///< m
    std::string theme;                   ///< the level's look (LevelTheme name; "" rotates by level)
    std::vector<Segment> segments;
    std::vector<Impact> impacts;
    std::vector<Zone> zones;
    std::vector<HoverRacer> hovers;      ///< hover racers beside the cars ({"paint", "glow", "raceSpeed"})

    /// Reads a recipe; std::nullopt with `error` naming the place when it is malformed.
    static std::optional<TrackRecipe> FromJson(const std::string& text, const std::string& source, std::string& error);
};

}  // namespace nl
