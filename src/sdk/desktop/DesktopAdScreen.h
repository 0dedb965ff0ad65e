#pragma once
// The desktop host's adverts, shown as screens of the game (a scene object that survives scene
// changes). Each advert reports its events to "(unsdk_callback)" as OnAdResult messages, as the
// phone's ad network does:
//
//   banner          a strip along the bottom of the screen                 onAdShow
//   interstitial    full screen; its close button appears after 3 s        onAdShow … onAdClose
//   rewarded video  full screen with a 5 s countdown; the close button is  onAdShow … onAdClose, or
//                   there from the start but closing early gives nothing;  onAdShow … onAdReward,
//                   watched to the end, the reward comes before the close  onAdClose
//
// While a full-screen advert is up the game's scaled time stands still (the phone pauses the game
// under an advert) and the pointer belongs to the advert. With autoClose (--headless, --autopilot)
// full-screen adverts close by themselves once their time is up; without drawing (--headless)
// nothing is drawn.

#include <string>

#include "platform/core/Component.h"
#include "platform/render/Rect.h"

namespace Nimbo {

class DesktopAdScreen : public nl::Behaviour {
public:
    enum class Kind { None, Interstitial, RewardedVideo };

    struct Options {
        bool draw = true;                    ///< false: no drawing (--headless)
        bool autoClose = false;              ///< full-screen adverts close by themselves when their time is up
        float interstitialCloseAfter = 3.0f; ///< s before the interstitial's close button appears
        float rewardSeconds = 5.0f;          ///< s a rewarded video must run to earn its reward
    };

    /// The advert screen object, made on first use.
    static DesktopAdScreen* Instance();
    /// The screen object when there is one (no creation).
    static DesktopAdScreen* InstanceIfAny();

    void Configure(const Options& options) { options_ = options; }
    const Options& options() const { return options_; }

    void ShowBanner();
    void HideBanner();
    bool bannerShown() const { return banner_; }
    /// False (and an onAdFailed) when a full-screen advert is already up.
    bool ShowInterstitial(const std::string& scene);
    bool ShowRewardedVideo(const std::string& scene);
    Kind showing() const { return kind_; }
    /// Seconds the current full-screen advert has been up (unscaled).
    float elapsed() const { return elapsed_; }
    /// Whether pressing close closes the advert now.
    bool closeAvailable() const;
    /// Whether the rewarded video has run its full time.
    bool rewardEarned() const { return rewarded_; }
    /// The player pressed the close button (ignored while it is not available).
    void PressClose();

    // ---- layout (px, origin bottom left) on a screen of w×h ----
    static nl::Rect BannerRect(float w, float h);
    static nl::Rect CloseButtonRect(float w, float h);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool Open(Kind kind, const std::string& scene);
    void Report(const char* adType, const char* eventType, const std::string& scene);
    void Close();
    void Draw();

    Options options_;
    bool banner_ = false;
    Kind kind_ = Kind::None;
    std::string scene_;
    float elapsed_ = 0;
    bool rewarded_ = false;
    float savedTimeScale_ = 1;
    int pointerListener_ = 0;
    int drawHook_ = 0;
    static inline DesktopAdScreen* instance_ = nullptr;
};

}  // namespace Nimbo
