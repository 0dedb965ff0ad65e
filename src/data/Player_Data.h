#pragma once
// The player's saved record ("PLAYER"): level progress, currencies, nitro stock, owned cars,
// advert counters of the day and nitro-offer flags.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/CarUpAttribute.h"

namespace nl {

struct Player_Data {
    /// The ranges saved numbers are held to when the record is read (what the screens show), and
    /// where the sums of the operations below stop.
    static constexpr int kMaxCurrency = 999'999'999;  ///< coins and gems (nine digits, grouped)
    static constexpr int kMaxStock = 99'999;          ///< nitro charges and shields in stock
    static constexpr int kMaxCount = 9'999'999;       ///< races, videos and play counts
    static constexpr int kMaxDayCount = 100'000;      ///< adverts of one day
    static constexpr int kMaxUpgrades = 100'000;      ///< upgrade steps and levels of one car

    std::optional<std::string> namer;    ///< not used (null)
    int gem = 100;                       ///< gems
    int coin = 0;                        ///< coins
    int nitrogen = 0;                    ///< nitro charges in stock
    int shield = 0;                      ///< shown by a Shield status bar; never changed
    int video = 0;                       ///< rewarded videos credited through AddVideo
    int level = 0;                       ///< races completed (the level shown is level + 1)
    int level_sheet = 0;                 ///< 0-based index of the level to play next
    std::map<int, int> levelPlayNumDic;  ///< play count per level scene number
    bool isClearance = false;            ///< the level table has been run through
    std::vector<CarUpAttribute> ownCars;  ///< owned cars with their upgrades
    int currentCar = 0;                  ///< id of the car model shown and driven
    int yxCar = 0;                       ///< id of the car line
    bool dayFristInter = false;          ///< an interstitial decision was made today
    int interDay_num = 0;                ///< interstitials shown today
    int bannerDay_num = 0;               ///< banners shown today
    int showNos_ui = -1;                 ///< races left until the nitro offer shows again; -1 not drawn
    bool showNos_btn = false;            ///< the main view's nitro button has been revealed
    bool nos_lv1 = false;                ///< first remote trigger level of the nitro offer passed
    bool nos_lv2 = false;                ///< second remote trigger level passed
    /// Saved members this build does not know, written back after the known ones.
    nlohmann::ordered_json unknown = nlohmann::ordered_json::object();

    /// Adds an owned-car entry for `_id` unless one exists (does not save).
    void AddCar(int _id);
    /// The first owned-car entry with `carID` == `_id`, or null.
    CarUpAttribute* GetOwnCarAttribute(int _id);
    /// `video` += `_num`; saves "PLAYER".
    void AddVideo(int _num);
    /// `nitrogen` += `n`, stopping at kMaxStock (the caller saves).
    void AddNitrogen(int n);
    /// `coin` += `_coin`; saves; posts "updateAsset_Event" (amount, `_isDynamic`, Coin).
    void AddCoin(int _coin, bool _isDynamic);
    /// `coin` = max(0, coin − `_coin`); saves; posts "updateAsset_Event" (amount, true, Coin).
    void CutCoin(int _coin);
    /// `gem` += `_gem`; saves; posts "updateAsset_Event" (amount, `_isDynamic`, Gem).
    void AddGem(int _gem, bool _isDynamic);
    /// `gem` = max(0, gem − `_gem`); saves; posts nothing.
    void CutGem(int _gem);
    /// Pays a finished race once. `raceLevel` is `level` as it was when the race started: while
    /// `level` still equals it, adds `coins` (as AddCoin), counts the race (`level` + 1) and runs
    /// `advance` to move `level_sheet` on, all saved in one commit, and returns true. A race already
    /// paid (`level` moved on) changes nothing and returns false.
    bool PayFinish(int raceLevel, int coins, bool isDynamic, const std::function<void(Player_Data&)>& advance);
    /// Counts one more play of the level in progress (key: GameStateData.level + 1); saves; the new count.
    int GetLevelPlayNumValue(int lv);

    /// The saved form, keys in field order.
    nlohmann::ordered_json ToJson() const;
    /// Fills a default record (with no owned car) from saved text, field by field: missing keys
    /// keep their defaults; a field of the wrong type (or an owned car, a play count that is
    /// none) keeps its default and is named in `problems`; a text cut short keeps the fields
    /// before the cut; unknown keys go to `unknown`. std::nullopt (with `error`) only when the
    /// text is not a record at all. Numbers beyond int or with a fraction are clamped / cut, each
    /// noted in `notes`.
    static std::optional<Player_Data> FromText(const std::string& text, std::string& error,
                                               std::vector<std::string>* notes = nullptr,
                                               std::vector<std::string>* problems = nullptr);
};

}  // namespace nl
