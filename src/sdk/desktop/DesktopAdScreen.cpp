#include "sdk/desktop/DesktopAdScreen.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/BannerSize.h"
#include "sdk/google/HostMessages.h"
#include "sdk/google/QLMGoogleCallback.h"
#include "sdk/google/QLMResults.h"

namespace Nimbo {
namespace {

using nl::Color;
using nl::Rect;

constexpr Color kBannerBack = Color::FromBytes(255, 196, 0);
constexpr Color kBannerInk = Color::FromBytes(40, 20, 0);
constexpr Color kVideoBack = Color::FromBytes(18, 12, 48);
constexpr Color kVideoStripe = Color::FromBytes(90, 40, 200);
constexpr Color kInterBack = Color::FromBytes(0, 120, 110);
constexpr Color kProgress = Color::FromBytes(0, 220, 120);
constexpr Color kCloseLive = Color::FromBytes(240, 240, 240);
constexpr Color kCloseDim = Color::FromBytes(110, 110, 120);

}  // namespace

DesktopAdScreen* DesktopAdScreen::Instance() {
    // instance_ is a plain pointer that OnDestroy clears, so the next call after a destruction
    // builds a new object. That object has default options until Configure is called.
    if (!instance_) {
        nl::GameObject* go = nl::GameObject::Create("DesktopAdScreen");
        nl::DontDestroyOnLoad(go);
        instance_ = go->AddComponent<DesktopAdScreen>();
    }
    return instance_;
}

DesktopAdScreen* DesktopAdScreen::InstanceIfAny() { return instance_; }

void DesktopAdScreen::Start() {
    // Options must be set before this runs. Without drawing, canvas_ stays null, and LateUpdate
    // takes that as the sign to skip Layout.
    if (options_.draw) BuildScreens();
}

void DesktopAdScreen::OnDestroy() {
    // Destroying the object under an open advert would otherwise leave the game frozen. A scale
    // that is no longer 0 was set by other code and is left alone.
    if (kind_ != Kind::None && nl::Time::timeScale() == 0) nl::Time::SetTimeScale(savedTimeScale_);
    if (instance_ == this) instance_ = nullptr;
}

void DesktopAdScreen::Report(const char* adType, const char* eventType, const std::string& scene) {
    HostMessages::Send(QLMGoogleCallback::kObjectName, "OnAdResult",
                       nlohmann::json{{"adType", adType}, {"eventType", eventType}, {"adId", scene}}.dump());
}

// Each call reports the banner as shown, even if it was already up or a full-screen advert is
// hiding it at the moment.
void DesktopAdScreen::ShowBanner() {
    banner_ = true;
    Report(QLMAdResult::AD_TYPE_BANNER, QLMAdResult::AD_EVENT_SHOWED, "banner");
}

void DesktopAdScreen::HideBanner() { banner_ = false; }

bool DesktopAdScreen::ShowInterstitial(const std::string& scene) { return Open(Kind::Interstitial, scene); }
bool DesktopAdScreen::ShowRewardedVideo(const std::string& scene) { return Open(Kind::RewardedVideo, scene); }

bool DesktopAdScreen::Open(Kind kind, const std::string& scene) {
    const char* adType = kind == Kind::Interstitial ? QLMAdResult::AD_TYPE_INTERS : QLMAdResult::AD_TYPE_VIDEO;
    // The refusal is reported under the type and scene just asked for; the advert already up keeps
    // its own scene and clock.
    if (kind_ != Kind::None) {
        Report(adType, QLMAdResult::AD_EVENT_FAILED, scene);
        return false;
    }
    kind_ = kind;
    scene_ = scene;
    elapsed_ = 0;
    rewarded_ = false;
    // Must be read before the scale is set to 0, or Close would restore 0 and the game would stay
    // stopped. If the game was already paused, 0 is saved and the pause outlasts the advert.
    savedTimeScale_ = nl::Time::timeScale();
    nl::Time::SetTimeScale(0);
    nl::Log::Info(std::string("[DesktopHost] ") + (kind == Kind::Interstitial ? "interstitial" : "rewarded video") +
                  " advert (" + scene + ")");
    // Sent after the state is complete, so a receiver that asks during the send finds the advert
    // up.
    Report(adType, QLMAdResult::AD_EVENT_SHOWED, scene);
    return true;
}

// With the default options an interstitial can be closed from 3.0 s on, a rewarded video at any
// moment. With nothing up the answer is false.
bool DesktopAdScreen::closeAvailable() const {
    if (kind_ == Kind::Interstitial) return elapsed_ >= options_.interstitialCloseAfter;
    return kind_ == Kind::RewardedVideo;
}

void DesktopAdScreen::PressClose() {
    // Close makes no check of its own, so this guard is what stops a press with no advert up from
    // sending a close event.
    if (!closeAvailable()) return;
    Close();
}

void DesktopAdScreen::Close() {
    // Taken before kind_ is reset; afterwards an interstitial would be reported as a video.
    const char* type = kind_ == Kind::Interstitial ? QLMAdResult::AD_TYPE_INTERS : QLMAdResult::AD_TYPE_VIDEO;
    nl::Log::Info(std::string("[DesktopHost] advert closed (") + scene_ + ")" +
                  (kind_ == Kind::RewardedVideo ? (rewarded_ ? ", reward earned" : ", closed early: no reward") : ""));
    // Cleared before the close report, so a receiver may open the next advert straight away
    // without Open refusing it.
    kind_ = Kind::None;
    // Give the game its time back, unless something else stopped it meanwhile.
    if (nl::Time::timeScale() == 0) nl::Time::SetTimeScale(savedTimeScale_);
    Report(type, QLMAdResult::AD_EVENT_CLOSED, scene_);
}

void DesktopAdScreen::Update() {
    if (kind_ == Kind::None) return;
    // Open has set the time scale to 0, so a scaled frame time would be 0 and the advert would
    // never advance.
    elapsed_ += nl::Time::unscaledDeltaTime();
    // rewarded_ limits the report to once per video, since elapsed_ keeps growing past the limit
    // while the advert stays up.
    if (kind_ == Kind::RewardedVideo && !rewarded_ && elapsed_ >= options_.rewardSeconds) {
        rewarded_ = true;
        Report(QLMAdResult::AD_TYPE_VIDEO, QLMAdResult::AD_EVENT_REWARDED, scene_);
    }
    // kind_ is tested again because a receiver of the reward report could have closed the advert;
    // going on would close it twice.
    if (kind_ == Kind::None || !options_.autoClose) return;
    // By default this is 3 s for an interstitial and 5 s for a video. The reward is handled above,
    // so it goes out before the close even when both fall in the same frame.
    const float runTime = kind_ == Kind::Interstitial ? options_.interstitialCloseAfter : options_.rewardSeconds;
    if (elapsed_ >= runTime) Close();
}

void DesktopAdScreen::LateUpdate() {
    if (canvas_) Layout();
}

// ---- layout and drawing ----

Rect DesktopAdScreen::BannerRect(float w, float h) { return Rect{0, 0, w, BannerSize::Height(w, h)}; }

// A square in the top right corner with a margin of 0.3 of its size. At 1920x1080 the size is 108
// px and the margin 32.4 px, so x is 1779.6 and y is 939.6. The 40 px minimum takes over when the
// shorter side is below 400 px.
Rect DesktopAdScreen::CloseButtonRect(float w, float h) {
    const float size = std::max(40.0f, std::min(w, h) * 0.1f);
    return Rect{w - size - size * 0.3f, h - size - size * 0.3f, size, size};
}

// Anchors and pivot sit at the lower left, so a node's position is a plain offset from its
// parent's lower left corner. Place depends on this.
nl::RectTransform* DesktopAdScreen::Node(const std::string& name, nl::Transform* parent) {
    nl::GameObject* go = nl::GameObject::CreateWith<nl::RectTransform>(name, parent);
    auto* rt = static_cast<nl::RectTransform*>(&go->transform());
    rt->SetAnchors(nl::Vec2(0), nl::Vec2(0));
    rt->SetPivot(nl::Vec2(0));
    return rt;
}

nl::Image* DesktopAdScreen::Fill(nl::RectTransform* node, const Color& color) {
    nl::Image* image = node->gameObject().AddComponent<nl::Image>();
    image->color = color;
    return image;
}

nl::Text* DesktopAdScreen::Label(nl::RectTransform* node, const Color& color, bool bold) {
    nl::Text* text = node->gameObject().AddComponent<nl::Text>();
    text->color = color;
    text->alignment = nl::TextAnchor::MiddleCenter;
    text->supportRichText = false;
    text->fontStyle = bold ? nl::FontStyle::Bold : nl::FontStyle::Normal;
    // Labels let presses through, so the "X" does not take them from the button it lies on.
    text->raycastTarget = false;
    return text;
}

// Takes pixels relative to the parent node and writes canvas units, so unitsPerPixel_ must be up
// to date. Layout runs every frame, and comparing first avoids writing values that have not
// changed.
void DesktopAdScreen::Place(nl::RectTransform* node, const Rect& px) const {
    const nl::Vec2 pos(px.x * unitsPerPixel_, px.y * unitsPerPixel_), size(px.width * unitsPerPixel_, px.height * unitsPerPixel_);
    if (node->anchoredPosition() != pos) node->SetAnchoredPosition(pos);
    if (node->sizeDelta() != size) node->SetSizeDelta(size);
}

void DesktopAdScreen::BuildScreens() {
    nl::RectTransform* root = Node("DesktopAdCanvas", &transform());
    root->SetAnchors(nl::Vec2(0), nl::Vec2(1));
    root->SetPivot(nl::Vec2(0.5f));
    canvas_ = root->gameObject().AddComponent<nl::Canvas>();
    canvas_->sortingOrder = kSortingOrder;
    root->gameObject().AddComponent<nl::CanvasScaler>();

    // The banner strip: a dark line along its top, the "Ad" tag, one line of text.
    bannerStrip_ = Node("Banner", root);
    Fill(bannerStrip_, kBannerBack);
    bannerLine_ = Node("Line", bannerStrip_);
    Fill(bannerLine_, kBannerInk)->raycastTarget = false;
    bannerTag_ = Node("Tag", bannerStrip_);
    Fill(bannerTag_, kBannerInk)->raycastTarget = false;
    bannerTagText_ = Label(Node("Ad", bannerTag_), kBannerBack, true);
    bannerTagText_->text = "Ad";
    bannerText_ = Node("Text", bannerStrip_);
    bannerLabel_ = Label(bannerText_, kBannerInk, false);
    bannerLabel_->text = "Nitro Loop Turbo Pack - race on!";
    bannerLabel_->alignment = nl::TextAnchor::MiddleLeft;

    // The full-screen advert: one panel that catches every press, the "video" (stripes sliding
    // behind a mask), texts, the progress bar and the close button.
    panel_ = Node("FullScreen", root);
    panelImage_ = Fill(panel_, kVideoBack);
    frame_ = Node("Video", panel_);
    Fill(frame_, Color::FromBytes(30, 20, 80))->raycastTarget = false;
    frame_->gameObject().AddComponent<nl::RectMask2D>();
    for (int i = 0; i < 8; ++i) {
        stripes_.push_back(Node("Stripe" + std::to_string(i), frame_));
        Fill(stripes_.back(), kVideoStripe)->raycastTarget = false;
    }
    titleText_ = Label(title_ = Node("Title", panel_), Color::White(), true);
    subtitleText_ = Label(subtitle_ = Node("Subtitle", panel_), Color::White(), false);
    countdownText_ = Label(countdown_ = Node("Countdown", panel_), Color::White(), false);
    hintText_ = Label(hint_ = Node("Hint", panel_), kCloseDim, false);
    hintText_->text = "Closing now gives no reward";
    barBack_ = Node("ProgressBack", panel_);
    Fill(barBack_, Color::FromBytes(50, 50, 70))->raycastTarget = false;
    barFill_ = Node("Progress", panel_);
    Fill(barFill_, kProgress)->raycastTarget = false;
    closeInText_ = Label(closeIn_ = Node("CloseIn", panel_), Color::White(), false);
    closeInText_->alignment = nl::TextAnchor::MiddleRight;
    close_ = Node("Close", panel_);
    closeImage_ = Fill(close_, kCloseDim);
    nl::Button* button = close_->gameObject().AddComponent<nl::Button>();
    button->transition = nl::Transition::None;
    button->onClick.AddListener([this] { PressClose(); });
    closeText_ = Label(Node("X", close_), Color::Black(), false);
    closeText_->text = "X";
    // Keys and controllers: the close button has the focus once it shows; the back keys press it.
    auto* scope = panel_->gameObject().AddComponent<nl::FocusScope>();
    scope->defaultFocus.emplace_back(button);
    scope->cancelButton = button;
    Layout();
}

void DesktopAdScreen::Layout() {
    const float w = float(nl::DeviceInfo::ScreenWidth()), h = float(nl::DeviceInfo::ScreenHeight());
    if (w <= 0 || h <= 0) return;
    const auto* scaler = canvas_->gameObject().GetComponent<nl::CanvasScaler>();
    // Inverts the canvas scale: at scale 2 a pixel is 0.5 units, so 108 px become 54 units. The
    // 0.01 floor avoids a division by zero.
    unitsPerPixel_ = 1.0f / std::max(0.01f, scaler ? scaler->ScaleFor(int(w), int(h)) : 1.0f);
    // Sizes follow the shorter side, in either orientation: 1080 px give a unit of 54 px.
    const float unit = std::min(w, h) / 20.0f;  // px
    auto fontPx = [&](nl::Text* t, float px) {
        const int units = int(std::lround(px * unitsPerPixel_));
        if (t->fontSize != units) t->fontSize = units;
    };
    auto setText = [](nl::Text* t, const std::string& s) {
        if (t->text != s) t->text = s;
    };
    auto show = [](nl::RectTransform* n, bool on) {
        if (n->gameObject().activeSelf() != on) n->gameObject().SetActive(on);
    };

    // banner_ stays set under a full-screen advert, so the strip comes back by itself when the
    // advert closes.
    const bool bannerUp = banner_ && kind_ == Kind::None;
    show(bannerStrip_, bannerUp);
    if (bannerUp) {
        const Rect b = BannerRect(w, h);
        Place(bannerStrip_, b);
        Place(bannerLine_, Rect{0, b.height - 2, b.width, 2});
        const Rect tag{unit * 0.4f, b.height * 0.3f, unit * 1.4f, b.height * 0.4f};
        Place(bannerTag_, tag);
        Place(static_cast<nl::RectTransform*>(&bannerTagText_->transform()), Rect{0, 0, tag.width, tag.height});
        fontPx(bannerTagText_, b.height * 0.3f);
        // Starts 0.4 units after the tag and ends 0.6 units before the strip's right edge. At
        // 1920x1080 the tag ends at 97.2, so the text runs from 118.8 to 1887.6.
        Place(bannerText_, Rect{tag.xMax() + unit * 0.4f, 0, b.width - tag.xMax() - unit, b.height});
        fontPx(bannerLabel_, b.height * 0.32f);
    }

    show(panel_, kind_ != Kind::None);
    // The panel's children keep their last state while it is hidden; they are brought up to date
    // when the next advert opens.
    if (kind_ == Kind::None) return;
    const bool video = kind_ == Kind::RewardedVideo;
    Place(panel_, Rect{0, 0, w, h});
    panelImage_->color = video ? kVideoBack : kInterBack;
    show(frame_, video);
    show(countdown_, video);
    show(hint_, video && !rewarded_);
    show(barBack_, video);
    show(barFill_, video);
    show(closeIn_, !video && !closeAvailable());
    show(close_, closeAvailable());
    const Rect close = CloseButtonRect(w, h);
    Place(close_, close);
    Place(static_cast<nl::RectTransform*>(&closeText_->transform()), Rect{0, 0, close.width, close.height});
    fontPx(closeText_, close.height * 0.7f);
    // A video's button works from the start but stays dim until the reward is earned. An
    // interstitial's button is shown only once it works, so it is bright at once.
    closeImage_->color = !video || rewarded_ ? kCloseLive : kCloseDim;

    if (video) {
        const Rect frame{unit, h * 0.35f, w - 2 * unit, h * 0.3f};
        Place(frame_, frame);
        const float stripe = unit * 2;
        // The stripes move 4 units a second and repeat every 4 units, so the shift wraps once a
        // second without a visible jump.
        const float shift = std::fmod(elapsed_ * unit * 4, stripe * 2);
        for (size_t i = 0; i < stripes_.size(); ++i)
            Place(stripes_[i], Rect{-stripe * 2 + shift + float(i) * stripe * 2, 0, stripe, frame.height});
        Place(title_, Rect{0, h * 0.72f, w, unit * 2});
        setText(titleText_, "Rewarded video");
        fontPx(titleText_, unit * 1.2f);
        // Rounded up for display: after 0.8 s of 5, 4.2 s are left and the text says 5. The clamp
        // keeps a late frame from going below 0.
        const float left = std::max(0.0f, options_.rewardSeconds - elapsed_);
        Place(countdown_, Rect{0, h * 0.22f, w, unit * 2});
        setText(countdownText_, rewarded_ ? "Reward earned! Tap X to race on" : "Reward in " + std::to_string(int(std::ceil(left))) + " s");
        countdownText_->color = rewarded_ ? kProgress : Color::White();
        fontPx(countdownText_, unit * 1.1f);
        Place(hint_, Rect{0, h * 0.16f, w, unit * 1.5f});
        fontPx(hintText_, unit * 0.7f);
        // The filled share of the bar, at most 1: after 2 s of 5 it is 0.4, or 768 px on a 1920 px
        // wide screen. The floor keeps a rewardSeconds of 0 from dividing by zero.
        const float done = std::min(1.0f, elapsed_ / std::max(0.01f, options_.rewardSeconds));
        Place(barBack_, Rect{0, 0, w, unit * 0.5f});
        Place(barFill_, Rect{0, 0, w * done, unit * 0.5f});
        show(subtitle_, false);
    } else {
        // Both advert kinds share the title node, so each branch has to set its place, text and
        // font size again.
        Place(title_, Rect{0, h * 0.55f, w, unit * 3});
        setText(titleText_, "NITRO LOOP");
        fontPx(titleText_, unit * 2.0f);
        show(subtitle_, true);
        Place(subtitle_, Rect{0, h * 0.47f, w, unit * 2});
        setText(subtitleText_, "Advert");
        fontPx(subtitleText_, unit * 1.0f);
        const float left = std::max(0.0f, options_.interstitialCloseAfter - elapsed_);
        // Level with the close button and ending one unit before the screen's right edge. The two
        // never show together, because the button appears when this countdown is hidden.
        Place(closeIn_, Rect{w * 0.5f, close.y, w * 0.5f - unit, close.height});
        setText(closeInText_, "Close in " + std::to_string(int(std::ceil(left))));
        fontPx(closeInText_, unit * 0.8f);
    }
}

}  // namespace Nimbo
