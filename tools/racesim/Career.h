#pragma once
// A player's career, for balancing the economy: levels raced in order through the saved-record
// rules — the place reward (100, 90, 80, 70 coins), the level step with the table's wrap (after
// the last row a random other row), and after every race a visit to the garage that buys upgrade
// steps by the stated policy (the cheapest affordable step first, until none is affordable),
// star-ups and the car line's next model included. Each race runs in a fresh engine with the
// career's record, so the car model and the upgraded figures are the ones the game would race.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "world/RaceContent.h"

namespace nl {

class Career {
public:
    struct Options {
        int races = 30;
        uint32_t seed = 1;          ///< race i runs with seed + i − 1 (the level wrap draws after it)
        bool adverts = false;       ///< take the 250-coin advert after every race and in every garage visit
        float limitSeconds = 180;   ///< a race not finished by then pays nothing and is raced again
        std::string contentRoot;    ///< the generated content folder ("" builds the recipes in memory)
        int compareFirst = 1, compareLast = 1 << 30;  ///< the levels raced again after the career
    };
    /// One race of the career and the garage visit after it.
    struct Race {
        int race = 0;                ///< 1-based
        int level = 0;               ///< 1-based level number
        bool finished = false;
        int place = 0;
        double time = 0;             ///< race time, s
        int reward = 0;              ///< coins paid for the place (and the adverts)
        int spent = 0;               ///< coins spent in the garage
        int coins = 0;               ///< after the garage
        int bought = 0;              ///< upgrade steps bought
        bool starUp = false;         ///< the car gained a star in this visit
        int car = 0;                 ///< car model raced
        int nextCar = 0;             ///< car model after the garage
        int star = 1;                ///< stars lit after the garage (star level + 1)
        bool isMax = false;
        std::array<int, 3> counters{};  ///< steps bought at the current star level (control, top speed, acceleration)
        std::array<int, 3> expLvs{};    ///< steps bought in total
        std::array<int, 3> figures{};   ///< control, top speed (km/h) and acceleration the next race uses
    };

    /// A level raced with a new player's car and with the career's final car, same seed: what the
    /// upgrades gained there. Unfinished races count the limit.
    struct Comparison {
        int level = 0;
        int careerCar = 0;
        double newCarTime = 0, careerCarTime = 0;
        int newCarPlace = 0, careerCarPlace = 0;  ///< 0: not finished
    };

    /// Runs the career, handing each race to `out` as it ends, then every level of the content in
    /// turn to `compare` (when given). False with `error` when a race cannot be set up.
    static bool Run(const RaceContent& content, const Options& options, const std::function<void(const Race&)>& out,
                    const std::function<void(const Comparison&)>& compare, std::string& error);
    /// One JSON line of a race (keys in the order of Race).
    static std::string Json(const Race& r);
    static std::string Json(const Comparison& c);
};

}  // namespace nl
