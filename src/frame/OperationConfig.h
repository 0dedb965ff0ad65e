#pragma once
// The remote operation config in force: advert pacing, nitro-offer pacing, ad revive and a car
// tuning override. A new record holds the built-in defaults.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nl {

struct OperationConfig {
    /// [0] = 1 enables banners; [1] = banners allowed per day.
    std::vector<int> rc_ad_banner{0, 0};
    /// [0] = 1 enables interstitials; [1] = 1-based level of the first one of a day;
    /// [2] = occasions skipped between two later ones; [3] = interstitials allowed per day.
    std::vector<int> rc_ad_inter{0, 0, 0, 0};
    /// Version number of the remote config (reported as a user property).
    int rc_version = 0;
    /// Nitro offer: [0] = 1 enables it; [1], [2] = the levels it first shows at; [3], [4] = race
    /// counts (one picked at random) until it shows again.
    std::vector<int> rc_is_nos{1, 2, 3, 2, 3};
    /// When the remote config was applied: [0] gates [1] base control, [2] top speed, [3]… the car override.
    std::vector<int> rc_is_control{0, 0, 0};
    /// Ad revive: [0] non-zero enables it; [1] = the revive count from which it applies.
    std::vector<int> rc_is_adrevive{0, 0};

    /// The six fields as a JSON object in this order, arrays as JSON arrays.
    nlohmann::ordered_json ToJson() const;
};

}  // namespace nl
