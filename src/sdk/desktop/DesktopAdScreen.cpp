#include "sdk/desktop/DesktopAdScreen.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceInfo.h"
#include "platform/input/Input.h"
#include "platform/render/UiDrawList.h"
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

void Text(const std::string& text, const Rect& box, float size, const Color& color, nl::TextAnchor anchor) {
    nl::TextStyle style;
    style.fontSize = size;
    style.color = color;
    style.alignment = anchor;
    style.richText = false;
    nl::UiDrawList::DrawText(text, box, style);
}

}  // namespace

DesktopAdScreen* DesktopAdScreen::Instance() {
    if (!instance_) {
        nl::GameObject* go = nl::GameObject::Create("DesktopAdScreen");
        nl::DontDestroyOnLoad(go);
        instance_ = go->AddComponent<DesktopAdScreen>();
    }
    return instance_;
}

DesktopAdScreen* DesktopAdScreen::InstanceIfAny() { return instance_; }

void DesktopAdScreen::Start() {
    pointerListener_ = nl::Input::AddPointerListener([this](const nl::PointerEvent& e) {
        if (kind_ == Kind::None || e.type != nl::PointerEventType::Down) return;
        const Rect close = CloseButtonRect(float(nl::DeviceInfo::ScreenWidth()), float(nl::DeviceInfo::ScreenHeight()));
        if (close.Contains(e.position.x, e.position.y)) PressClose();
    });
    // The UI draw list is drawn by the renderer's hook (order 1000): fill it just before.
    drawHook_ = nl::Engine::AddHook(nl::EnginePhase::Render, [this] { Draw(); }, 990);
}

void DesktopAdScreen::OnDestroy() {
    if (pointerListener_) nl::Input::RemovePointerListener(pointerListener_);
    if (drawHook_) nl::Engine::RemoveHook(drawHook_);
    if (kind_ != Kind::None && nl::Time::timeScale() == 0) nl::Time::SetTimeScale(savedTimeScale_);
    if (instance_ == this) instance_ = nullptr;
}

void DesktopAdScreen::Report(const char* adType, const char* eventType, const std::string& scene) {
    HostMessages::Send(QLMGoogleCallback::kObjectName, "OnAdResult",
                       nlohmann::json{{"adType", adType}, {"eventType", eventType}, {"adId", scene}}.dump());
}

void DesktopAdScreen::ShowBanner() {
    banner_ = true;
    Report(QLMAdResult::AD_TYPE_BANNER, QLMAdResult::AD_EVENT_SHOWED, "banner");
}

void DesktopAdScreen::HideBanner() { banner_ = false; }

bool DesktopAdScreen::ShowInterstitial(const std::string& scene) { return Open(Kind::Interstitial, scene); }
bool DesktopAdScreen::ShowRewardedVideo(const std::string& scene) { return Open(Kind::RewardedVideo, scene); }

bool DesktopAdScreen::Open(Kind kind, const std::string& scene) {
    const char* adType = kind == Kind::Interstitial ? QLMAdResult::AD_TYPE_INTERS : QLMAdResult::AD_TYPE_VIDEO;
    if (kind_ != Kind::None) {
        Report(adType, QLMAdResult::AD_EVENT_FAILED, scene);
        return false;
    }
    kind_ = kind;
    scene_ = scene;
    elapsed_ = 0;
    rewarded_ = false;
    savedTimeScale_ = nl::Time::timeScale();
    nl::Time::SetTimeScale(0);
    nl::Log::Info(std::string("[DesktopHost] ") + (kind == Kind::Interstitial ? "interstitial" : "rewarded video") +
                  " advert (" + scene + ")");
    Report(adType, QLMAdResult::AD_EVENT_SHOWED, scene);
    return true;
}

bool DesktopAdScreen::closeAvailable() const {
    if (kind_ == Kind::Interstitial) return elapsed_ >= options_.interstitialCloseAfter;
    return kind_ == Kind::RewardedVideo;
}

void DesktopAdScreen::PressClose() {
    if (!closeAvailable()) return;
    Close();
}

void DesktopAdScreen::Close() {
    const char* type = kind_ == Kind::Interstitial ? QLMAdResult::AD_TYPE_INTERS : QLMAdResult::AD_TYPE_VIDEO;
    nl::Log::Info(std::string("[DesktopHost] advert closed (") + scene_ + ")" +
                  (kind_ == Kind::RewardedVideo ? (rewarded_ ? ", reward earned" : ", closed early: no reward") : ""));
    kind_ = Kind::None;
    // Give the game its time back, unless something else stopped it meanwhile.
    if (nl::Time::timeScale() == 0) nl::Time::SetTimeScale(savedTimeScale_);
    Report(type, QLMAdResult::AD_EVENT_CLOSED, scene_);
}

void DesktopAdScreen::Update() {
    if (kind_ == Kind::None) return;
    elapsed_ += nl::Time::unscaledDeltaTime();
    if (kind_ == Kind::RewardedVideo && !rewarded_ && elapsed_ >= options_.rewardSeconds) {
        rewarded_ = true;
        Report(QLMAdResult::AD_TYPE_VIDEO, QLMAdResult::AD_EVENT_REWARDED, scene_);
    }
    if (kind_ == Kind::None || !options_.autoClose) return;
    const float runTime = kind_ == Kind::Interstitial ? options_.interstitialCloseAfter : options_.rewardSeconds;
    if (elapsed_ >= runTime) Close();
}

// ---- layout and drawing ----

Rect DesktopAdScreen::BannerRect(float w, float h) {
    // A phone banner: 50 of 360 units of the width, at most a tenth of the height.
    const float height = std::min(w * 50.0f / 360.0f, h * 0.1f);
    return Rect{0, 0, w, height};
}

Rect DesktopAdScreen::CloseButtonRect(float w, float h) {
    const float size = std::max(40.0f, std::min(w, h) * 0.1f);
    return Rect{w - size - size * 0.3f, h - size - size * 0.3f, size, size};
}

void DesktopAdScreen::Draw() {
    if (!options_.draw) return;
    const float w = float(nl::DeviceInfo::ScreenWidth()), h = float(nl::DeviceInfo::ScreenHeight());
    if (w <= 0 || h <= 0) return;
    const float unit = std::min(w, h) / 20.0f;

    if (banner_ && kind_ == Kind::None) {
        const Rect b = BannerRect(w, h);
        nl::UiDrawList::DrawRect(b, kBannerBack);
        nl::UiDrawList::DrawRect(Rect{b.x, b.yMax() - 2, b.width, 2}, kBannerInk);
        const Rect tag{b.x + unit * 0.4f, b.y + b.height * 0.3f, unit * 1.4f, b.height * 0.4f};
        nl::UiDrawList::DrawRect(tag, kBannerInk);
        Text("Ad", tag, b.height * 0.3f, kBannerBack, nl::TextAnchor::MiddleCenter);
        Text("Nitro Loop Turbo Pack - race on!", Rect{tag.xMax() + unit * 0.4f, b.y, b.width - tag.xMax() - unit, b.height},
             b.height * 0.32f, kBannerInk, nl::TextAnchor::MiddleLeft);
    }
    if (kind_ == Kind::None) return;

    const Rect screen{0, 0, w, h};
    const Rect close = CloseButtonRect(w, h);
    if (kind_ == Kind::RewardedVideo) {
        nl::UiDrawList::DrawRect(screen, kVideoBack);
        // The "video": stripes sliding across a frame in the middle of the screen.
        const Rect frame{unit, h * 0.35f, w - 2 * unit, h * 0.3f};
        nl::UiDrawList::PushClipRect(frame);
        nl::UiDrawList::DrawRect(frame, Color::FromBytes(30, 20, 80));
        const float stripe = unit * 2;
        const float shift = std::fmod(elapsed_ * unit * 4, stripe * 2);
        for (float x = frame.x - stripe * 2 + shift; x < frame.xMax(); x += stripe * 2)
            nl::UiDrawList::DrawRect(Rect{x, frame.y, stripe, frame.height}, kVideoStripe);
        nl::UiDrawList::PopClipRect();
        Text("Rewarded video", Rect{0, h * 0.72f, w, unit * 2}, unit * 1.2f, Color::White(), nl::TextAnchor::MiddleCenter);
        const float left = std::max(0.0f, options_.rewardSeconds - elapsed_);
        const std::string line = rewarded_ ? "Reward earned! Tap X to race on"
                                           : "Reward in " + std::to_string(int(std::ceil(left))) + " s";
        Text(line, Rect{0, h * 0.22f, w, unit * 2}, unit * 1.1f, rewarded_ ? kProgress : Color::White(),
             nl::TextAnchor::MiddleCenter);
        if (!rewarded_)
            Text("Closing now gives no reward", Rect{0, h * 0.16f, w, unit * 1.5f}, unit * 0.7f, kCloseDim,
                 nl::TextAnchor::MiddleCenter);
        const float done = std::min(1.0f, elapsed_ / std::max(0.01f, options_.rewardSeconds));
        nl::UiDrawList::DrawRect(Rect{0, 0, w, unit * 0.5f}, Color::FromBytes(50, 50, 70));
        nl::UiDrawList::DrawRect(Rect{0, 0, w * done, unit * 0.5f}, kProgress);
    } else {
        nl::UiDrawList::DrawRect(screen, kInterBack);
        Text("NITRO LOOP", Rect{0, h * 0.55f, w, unit * 3}, unit * 2.0f, Color::White(), nl::TextAnchor::MiddleCenter);
        Text("Advert", Rect{0, h * 0.47f, w, unit * 2}, unit * 1.0f, Color::White(), nl::TextAnchor::MiddleCenter);
        if (!closeAvailable()) {
            const float left = std::max(0.0f, options_.interstitialCloseAfter - elapsed_);
            Text("Close in " + std::to_string(int(std::ceil(left))), Rect{w * 0.5f, close.y, w * 0.5f - unit, close.height},
                 unit * 0.8f, Color::White(), nl::TextAnchor::MiddleRight);
        }
    }
    if (closeAvailable()) {
        const bool live = kind_ == Kind::Interstitial || rewarded_;
        nl::UiDrawList::DrawRect(close, live ? kCloseLive : kCloseDim);
        Text("X", close, close.height * 0.7f, Color::Black(), nl::TextAnchor::MiddleCenter);
    }
}

}  // namespace Nimbo
