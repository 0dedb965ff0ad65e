#pragma once
// For screen tests with the bottom banner advert up: the desktop host's banner strip drawn over
// the game, the saved record's advert counters bound for the banner's rules, and whether a finger
// reaches a button (the top-most thing under its centre, wholly above the strip).

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/DataMgr.h"
#include "data/Player_Data.h"
#include "frame/M_Operation.h"
#include "platform/core/GameObject.h"
#include "platform/device/DeviceInfo.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "sdk/desktop/DesktopAdScreen.h"
#include "services/SdkMgr.h"

namespace nl::test {

class BannerCheck {
public:
    /// Banners on (thirty a day: tests show and hide them many times) for the player record of DataMgr, and the host's strip drawn.
    static void Enable() {
        M_Operation::Instance().configs.rc_ad_banner = {1, 30};
        SdkMgr::Instance()->SetAdvert(Ad_Type::PlatformAd);
        SdkMgr::SetPlayerRecord(std::make_shared<Record>());
        Nimbo::DesktopAdScreen::Options o;
        o.draw = true;
        Nimbo::DesktopAdScreen::Instance()->Configure(o);
    }
    /// Mirrors what the game asked of the SDK onto the host's strip (the test channel draws nothing).
    static void Follow() {
        Nimbo::DesktopAdScreen* screen = Nimbo::DesktopAdScreen::Instance();
        if (SdkMgr::Instance()->bannerShowing() != screen->bannerShown()) {
            if (SdkMgr::Instance()->bannerShowing())
                screen->ShowBanner();
            else
                screen->HideBanner();
        }
    }
    /// The strip's height in pixels on this screen.
    static float StripHeight() {
        return Nimbo::DesktopAdScreen::BannerRect(float(DeviceInfo::ScreenWidth()), float(DeviceInfo::ScreenHeight())).height;
    }
    /// The buttons that are not where they were (screen px), named with how far they moved.
    static std::string Moved(const std::vector<GameObject*>& buttons, const std::vector<Rect>& before) {
        std::string out;
        for (size_t i = 0; i < buttons.size() && i < before.size(); ++i) {
            const Rect now = Place(buttons[i]);
            if (std::abs(now.x - before[i].x) > 0.5f || std::abs(now.y - before[i].y) > 0.5f)
                out += buttons[i]->name() + " moved by (" + std::to_string(now.x - before[i].x) + ", " +
                       std::to_string(now.y - before[i].y) + ") px; ";
        }
        return out;
    }
    static Rect Place(GameObject* button) {
        auto* rect = button ? dynamic_cast<RectTransform*>(&button->transform()) : nullptr;
        return rect ? rect->ScreenRect() : Rect{};
    }
    static std::vector<Rect> Places(const std::vector<GameObject*>& buttons) {
        std::vector<Rect> out;
        for (GameObject* b : buttons) out.push_back(Place(b));
        return out;
    }
    /// "" when a finger at the button's centre presses it and the button is wholly above the
    /// strip; else what is wrong.
    static std::string Unreachable(GameObject* button) {
        if (!button) return "no such button";
        auto* rect = dynamic_cast<RectTransform*>(&button->transform());
        if (!rect || !button->activeInHierarchy()) return button->name() + " is not shown";
        const Rect r = rect->ScreenRect();
        if (Nimbo::DesktopAdScreen::Instance()->bannerShown() && r.y < StripHeight() - 0.5f)
            return button->name() + " reaches down to y " + std::to_string(r.y) + " px, into the banner";
        GameObject* hit = EventSystem::RaycastTop(RectTransformUtility::ScreenCenter(*rect));
        for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
            if (t == &button->transform()) return "";
        return button->name() + " is under " + (hit ? "'" + hit->name() + "'" : std::string("nothing drawn"));
    }

private:
    struct Record : SdkMgr::PlayerRecord {
        Player_Data& P() { return *DataMgr::Instance().playerData; }
        int& interDay_num() override { return P().interDay_num; }
        bool& dayFristInter() override { return P().dayFristInter; }
        int& bannerDay_num() override { return P().bannerDay_num; }
        int level() const override { return DataMgr::Instance().playerData->level; }
        void Save() override {}
    };
};

}  // namespace nl::test
