#pragma once
// Real adverts or test adverts.

namespace nl {

/// `TestAd` makes every rewarded video succeed at once and suppresses interstitials and banners.
enum class Ad_Type : int { TestAd = 0, PlatformAd = 1 };

}  // namespace nl
