// UI objects read from a prefab file: rect transforms, images, texts, buttons and canvas groups
// with their fields and references, checked before anything is built.

#include <nlohmann/json.hpp>

#include "platform/content/ObjectTreeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"

namespace nl {
namespace {

using UiPrefabTest = UiFixture;

// Takes UI prefabs from JSON text through validation and building to a working object tree. The
// popup is validated, built under the fixture's canvas, laid out by a frame and then checked by
// its screen rectangles, its fields and a real click. The bad prefabs go through validation alone
// and must each yield a message naming the fault. Numbers such as "type": 1 or "alignment": 4
// stand for enum values, which the popup test compares with their named constants.
const char* kPopup = R"({
  "name": "Pop", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "CanvasGroup", "fields": {"alpha": 0.8, "blocksRaycasts": true}}],
  "children": [
    {"name": "#okBtn",
     "transform": {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                   "anchoredPosition": [0, 120], "sizeDelta": [360, 140]},
     "components": [
       {"type": "Image", "fields": {"color": "#FF8A00", "type": 1, "raycastTarget": true}},
       {"type": "Button", "fields": {"transition": 2, "pressedScale": 0.9, "targetGraphic": {"ref": "."}}}],
     "children": [
       {"name": "txt", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Text", "fields": {"text": "领取 <b>x2</b>", "fontSize": 56, "alignment": 4,
                                                   "color": "#FFFFFF", "raycastTarget": false}}]}]}]
})";

TEST_F(UiPrefabTest, PopupFromAFile) {
    const auto node = nlohmann::json::parse(kPopup);
    // Validate takes an array of nodes and returns an empty string when it finds no fault, while
    // Build takes the single node.
    ASSERT_EQ(ObjectTreeBuilder::Validate(nlohmann::json::array({node}), "Pop.prefab"), "");
    GameObject* pop = ObjectTreeBuilder::Build(node, root);
    ASSERT_NE(pop, nullptr);
    Frame();
    // Frame ends with the draw list cleared, so the UI pass runs once more on its own.
    Pass();
    auto* rt = dynamic_cast<RectTransform*>(&pop->transform());
    ASSERT_NE(rt, nullptr);
    // Anchors at the corners with a zero sizeDelta stretch the popup over the whole canvas, which
    // is the full 540×960 screen.
    EXPECT_EQ(rt->ScreenRect(), (Rect{0, 0, 540, 960}));
    EXPECT_FLOAT_EQ(pop->GetComponent<CanvasGroup>()->alpha, 0.8f);

    Transform* ok = pop->transform().Find("#okBtn");
    ASSERT_NE(ok, nullptr);
    auto* okRt = static_cast<RectTransform*>(ok);
    // At 0.5 px per unit, 360×140 becomes 180×70. Anchor and pivot both sit at the bottom centre,
    // so x is 270 - 90 and y is 120 × 0.5 = 60.
    EXPECT_EQ(okRt->ScreenRect(), (Rect{270 - 90, 60, 180, 70}));
    auto* button = ok->gameObject().GetComponent<Button>();
    auto* image = ok->gameObject().GetComponent<Image>();
    ASSERT_TRUE(button && image);
    // The ref "." means the button's own object, where the Image is found as the Graphic.
    EXPECT_EQ(button->targetGraphic.get(), image) << "a reference to a Graphic met by an Image";
    EXPECT_EQ(button->transition, Transition::Scale);
    EXPECT_EQ(image->type, ImageType::Sliced);
    EXPECT_EQ(image->color, Color::FromBytes(0xFF, 0x8A, 0x00));
    auto* text = ok->Find("txt")->gameObject().GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    // The markup stays in the field as written.
    EXPECT_EQ(text->text, "领取 <b>x2</b>");
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    EXPECT_GT(text->meshBuilds(), 0);

    // The button works from the file: a click in its middle (the text lets it through).
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The button spans y 60 to 130, so its middle is 95. The label covers that point too, but has
    // raycastTarget false and leaves the click to the button.
    Click(Vec2(270, 95));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPrefabTest, BadFieldsAreNamedBeforeAnythingIsBuilt) {
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"name": "A", "transform": {"type": "RectTransform", "pivot": [0.5]}})", "A).transform.pivot: expected an array of 2 numbers"},
        {R"({"name": "A", "components": [{"type": "Image", "fields": {"fillAmount": "half"}}]})", "(Image).fillAmount: expected a number"},
        {R"({"name": "A", "components": [{"type": "Button", "fields": {"targetGraphic": {"ref": "Nope"}}}]})", "leads to no object"},
        {R"({"name": "A", "components": [{"type": "Button", "fields": {"targetGraphic": {"ref": "."}}}]})", "without the referenced component"},
    };
    // The last two cases differ in how far the reference gets: "Nope" finds no object, while "."
    // finds the object itself but no Graphic on it. Only part of each message is compared, so the
    // wording around it may change.
    for (const auto& c : cases) {
        const std::string err = ObjectTreeBuilder::Validate(nlohmann::json::array({nlohmann::json::parse(c.json)}), "X.prefab");
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace nl
