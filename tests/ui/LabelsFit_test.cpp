// Every label of every screen in every region's language, at the reference size (1080×1920): the
// screens are made from their prefabs, each region code is applied as the settings apply it, the
// texts that code writes (levels, places, toasts, car and language names) are put in as the
// screens put them, and no text may leave its box.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/FixedMult.h"
#include "data/Localization_SO.h"
#include "data/MultMgr.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
// Every component type the screens' prefabs name.
#include "platform/anim/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"
#include "race/UIEventSystems.h"
#include "ui/BannerSafeArea.h"
#include "ui/LoadingProgressBar.h"
#include "ui/LoadingView.h"
#include "ui/Pop1.h"
#include "ui/SettingView.h"
#include "ui/StatusBar.h"
#include "ui/Toast.h"
#include "ui/WaitingView.h"
#include "ui/garage/U_Garage.h"
#include "ui/race/NewBehaviourScript3.h"
#include "ui/race/U_Nos.h"
#include "ui/race/MainView.h"
#include "ui/race/RaceScreenHelpers.h"
#include "ui/race/SettlementView.h"
#include "ui/garage/U_GarageUp.h"
#include "UiFixture.h"

namespace nl::test {
namespace {

std::string PathOf(const GameObject& go) {
    std::string path = go.name();
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

/// A label's box in its parent's rectangle (the screens stay inactive, so this is worked out from
/// the anchors as the UI pass would place it).
Rect BoxInParent(const Text& t) {
    const RectTransform& rt = *t.rectTransform();
    const auto* parent = dynamic_cast<const RectTransform*>(rt.parent());
    const Rect p = parent ? parent->rect() : Rect{0, 0, 0, 0};
    const Vec2 size(p.width, p.height);
    const Vec2 ref = Vec2(p.x, p.y) + size * (rt.anchorMin() + (rt.anchorMax() - rt.anchorMin()) * rt.pivot());
    const Vec2 at = ref + rt.anchoredPosition();
    const Rect r = rt.rect();
    return Rect{at.x + r.x, at.y + r.y, r.width, r.height};
}

class LabelsFitTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        DeviceInfo::SetScreenSize(1080, 1920);  // the reference size: one canvas unit per pixel
        h.Step();
    }

    /// The screen made from its prefab, kept inactive: the labels are laid out as on the screen,
    /// without the screen's own behaviour (adverts, the race) running.
    GameObject* Make(const std::string& address) {
        if (!holder) {
            holder = GameObject::CreateWith<RectTransform>("screens", UIMgr::Instance().ui_canvas_tr.get());
            auto* rt = dynamic_cast<RectTransform*>(&holder->transform());
            rt->SetAnchors(Vec2(0), Vec2(1));
            rt->SetSizeDelta(Vec2(0));
            holder->SetActive(false);
        }
        ContentHandle handle = ContentStore::InstantiateAsync(address, &holder->transform());
        if (!h.WaitUntil([&] { return handle.IsDone(); })) return nullptr;
        auto go = handle.Result<GameObject>();
        if (!go) ADD_FAILURE() << address << ": " << handle.OperationException();
        return go ? go.get() : nullptr;
    }
    GameObject* holder = nullptr;
};

TEST_F(LabelsFitTest, EveryLabelOfEveryScreenFitsInEveryLanguage) {
    std::vector<std::string> screens;
    for (const char* view : {"MainView", "SettlementView", "U_Nos", "U_GarageUp", "U_Garage", "SettingView", "LoadingView",
                             "Pop1", "WaitingView"})
        screens.push_back(std::string("view2d/") + view + ".prefab");
    for (const char* prefab : {"StatusBars", "Toast"}) screens.push_back(prefab);
    std::vector<GameObject*> roots;
    for (const auto& address : screens) {
        GameObject* root = Make(address);
        ASSERT_NE(root, nullptr) << address;
        roots.push_back(root);
    }
    h.Step();
    auto texts = [&](const std::string& name) {
        std::vector<Text*> found;
        for (GameObject* root : roots)
            for (Text* t : root->GetComponentsInChildren<Text>(true))
                if (t->gameObject().name() == name) found.push_back(t);
        return found;
    };
    // What a label shows at some moment in code's language, beside what its FixedMult gives it.
    std::vector<std::string> toasts, carNames;
    for (const char* key : {"toast_no_coin", "toast_ad_failed", "toast_ad_loading"}) toasts.push_back(key);
    for (const auto& car : ExcelMgr::soCore->carsExcelData.items) carNames.push_back(car.namer);

    int checked = 0;
    for (const char* code : MultMgr::languageCountry) {
        MultMgr::Instance().SetLanguage(code);
        std::vector<std::pair<Text*, std::string>> shown;  // the labels whose text code writes
        for (GameObject* root : roots)
            for (FixedMult* label : root->GetComponentsInChildren<FixedMult>(true)) label->ResetMultilingual();
        for (Text* t : texts("#leveltxt")) shown.push_back({t, RaceScreenHelpers::Format("main_level", "22")});
        for (int place = 1; place <= 6; ++place) {
            for (Text* t : texts("#postxt")) shown.push_back({t, MainView::PlaceText(place)});
            for (Text* t : texts("#rank_txt")) shown.push_back({t, SettlementView::PlaceText(place)});
        }
        for (const auto& key : toasts)
            for (Text* t : texts("txt"))
                if (t->gameObject().transform().parent()->gameObject().name() == "Toast") shown.push_back({t, MultMgr::GetText(key)});
        for (const auto& name : carNames)
            for (Text* t : texts("#carName")) shown.push_back({t, name});
        for (const char* other : MultMgr::languageCountry)
            for (Text* t : texts("#languageTxt")) shown.push_back({t, Localization_SO::TextIn("language_name", other)});
        for (Text* t : texts("#title"))
            if (PathOf(t->gameObject()).find("Pop1") != std::string::npos) shown.push_back({t, MultMgr::GetText("settle_reward")});
        h.Step();

        auto check = [&](Text& t, const std::string& what) {
            if (t.text.empty()) return;
            const RectTransform* rt = t.rectTransform();
            ASSERT_NE(rt, nullptr);
            const Vec2 box(rt->rect().width, rt->rect().height);
            const Text::Fit fit = t.CurrentFit();
            ++checked;
            EXPECT_TRUE(fit.fits) << code << ": " << PathOf(t.gameObject()) << " \"" << what << "\" needs " << fit.extent.x
                                  << "×" << fit.extent.y << " at size " << fit.fontSize << (fit.wrap ? " wrapped" : "")
                                  << " in a box of " << box.x << "×" << box.y;
            // Shrinking keeps a label readable: never below 60 % of its size.
            EXPECT_GE(fit.fontSize, int(t.fontSize * 0.6f + 0.99f)) << code << ": " << PathOf(t.gameObject());
        };
        for (GameObject* root : roots)
            for (Text* t : root->GetComponentsInChildren<Text>(true)) check(*t, t->text);
        for (auto& [t, text] : shown) {
            const std::string kept = t->text;
            t->text = text;
            check(*t, text);
            t->text = kept;
        }
        // Every localised label shows its code's text, none the "No text defined" fallback.
        for (GameObject* root : roots)
            for (FixedMult* label : root->GetComponentsInChildren<FixedMult>(true)) {
                const Text* t = label->gameObject().GetComponent<Text>();
                if (!t || label->multiType != MultiLocalizationType::Txt) continue;
                EXPECT_EQ(t->text, MultMgr::GetText(label->multiName)) << code << ": " << PathOf(label->gameObject());
                EXPECT_FALSE(t->text.empty()) << code << ": " << PathOf(label->gameObject());
            }
    }
    EXPECT_GT(checked, 13 * 80);

    // Labels side by side keep their boxes apart, so a label that fills its box never runs into
    // its neighbour (a shadow lies under its own label).
    for (GameObject* root : roots)
        for (Text* a : root->GetComponentsInChildren<Text>(true))
            for (Text* b : root->GetComponentsInChildren<Text>(true)) {
                if (a >= b || a->transform().parent() != b->transform().parent()) continue;
                if (a->gameObject().name() == "shadow" || b->gameObject().name() == "shadow") continue;
                if (a->text.empty() || b->text.empty()) continue;
                const Rect ra = BoxInParent(*a), rb = BoxInParent(*b);
                const float w = std::min(ra.xMax(), rb.xMax()) - std::max(ra.x, rb.x);
                const float hgt = std::min(ra.yMax(), rb.yMax()) - std::max(ra.y, rb.y);
                // Lines may touch (a title's line gap over the next); side by side they may not.
                EXPECT_FALSE(w > 8 && hgt > 0.25f * std::min(ra.height, rb.height)) << PathOf(a->gameObject()) << " and " << PathOf(b->gameObject()) << " overlap by "
                                               << w << "×" << hgt;
            }
}

TEST_F(LabelsFitTest, ALabelTooLongForItsBoxShrinksThenWraps) {
    GameObject* go = GameObject::CreateWith<RectTransform>("label", UIMgr::Instance().ui_canvas_tr.get());
    auto* rt = dynamic_cast<RectTransform*>(&go->transform());
    ASSERT_NE(rt, nullptr);
    rt->SetSizeDelta(Vec2(300, 130));
    Text* t = go->AddComponent<Text>();
    t->fontSize = 50;
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->text = "GO";
    h.Step();
    struct Case {
        const char* text;
        bool wraps;
        const char* why;
    };
    const Case cases[] = {
        {"GO", false, "fits as it is"},
        {"CONSEGUILO", false, "a little too wide: shrinks on one line"},
        {"CONSEGUILO GRATIS AHORA", true, "far too wide: wraps onto two lines"},
    };
    for (const Case& c : cases) {
        t->text = c.text;
        t->resizeTextForBestFit = false;
        const Text::Fit plain = t->CurrentFit();
        EXPECT_EQ(plain.fontSize, 50);
        t->resizeTextForBestFit = true;
        const Text::Fit fit = t->CurrentFit();
        EXPECT_TRUE(fit.fits) << c.why;
        EXPECT_EQ(fit.wrap, c.wraps) << c.why;
        if (plain.fits) EXPECT_EQ(fit.fontSize, 50) << c.why;
        else EXPECT_LT(fit.fontSize, 50) << c.why;
        EXPECT_GE(fit.fontSize, 30) << c.why;
        // The drawn text is the fitted one.
        h.Step();
        EXPECT_EQ(t->lineCount(), c.wraps ? 2 : 1) << c.why;
    }
    // A text too long even wrapped stays at the smallest size, wrapped, and says it does not fit.
    t->text = "UNA FRASE LARGUÍSIMA QUE NO CABE EN NINGÚN BOTÓN DEL JUEGO";
    const Text::Fit over = t->CurrentFit();
    EXPECT_FALSE(over.fits);
    EXPECT_EQ(over.fontSize, 30);
    EXPECT_TRUE(over.wrap);
}

}  // namespace
}  // namespace nl::test
