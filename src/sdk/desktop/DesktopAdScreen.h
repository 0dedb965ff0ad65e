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
// under an advert) and the pointer belongs to the advert: the screens are a canvas of the UI
// engine drawn over every other canvas, whose full-screen panel catches every press. With autoClose (--headless, --autopilot)
// full-screen adverts close by themselves once their time is up; without drawing (--headless)
// nothing is drawn.

#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Rect.h"

namespace nl {
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace nl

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

    /// Drawing order of the advert canvas: over every canvas of the game.
    static constexpr int kSortingOrder = 30000;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool Open(Kind kind, const std::string& scene);
    void Report(const char* adType, const char* eventType, const std::string& scene);
    void Close();
    void BuildScreens();
    /// Shows what is up and places it for the screen's size (px → canvas units).
    void Layout();
    nl::RectTransform* Node(const std::string& name, nl::Transform* parent);
    nl::Image* Fill(nl::RectTransform* node, const nl::Color& color);
    nl::Text* Label(nl::RectTransform* node, const nl::Color& color, bool bold);
    void Place(nl::RectTransform* node, const nl::Rect& px) const;

    Options options_;
    bool banner_ = false;
    Kind kind_ = Kind::None;
    std::string scene_;
    float elapsed_ = 0;
    bool rewarded_ = false;
    float savedTimeScale_ = 1;

    // The screens (only when drawing).
    nl::Canvas* canvas_ = nullptr;
    float unitsPerPixel_ = 1;
    nl::RectTransform *bannerStrip_ = nullptr, *bannerLine_ = nullptr, *bannerTag_ = nullptr, *bannerText_ = nullptr;
    nl::Text* bannerTagText_ = nullptr;
    nl::RectTransform *panel_ = nullptr, *frame_ = nullptr, *title_ = nullptr, *subtitle_ = nullptr, *countdown_ = nullptr,
                      *hint_ = nullptr, *barBack_ = nullptr, *barFill_ = nullptr, *close_ = nullptr, *closeIn_ = nullptr;
    std::vector<nl::RectTransform*> stripes_;
    nl::Image *panelImage_ = nullptr, *closeImage_ = nullptr;
    nl::Text *titleText_ = nullptr, *subtitleText_ = nullptr, *countdownText_ = nullptr, *hintText_ = nullptr,
             *closeInText_ = nullptr, *closeText_ = nullptr, *bannerLabel_ = nullptr;
    static inline DesktopAdScreen* instance_ = nullptr;
};

}  // namespace Nimbo
