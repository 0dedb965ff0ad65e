#pragma once
// Currency kinds: the payload of "updateAsset_Event" and the argument of the reward effects.

namespace nl {

/// Which asset a change is about.
enum class AssetsState { None = 0, Gem = 1, Coin = 2, Nitrogen = 3, Shield = 4 };

}  // namespace nl
