// Drawing: graphics become draw items on the screen, batched by texture wherever the drawing
// order allows; kept triangles are only rebuilt when what they show changed.

#include "platform/render/Font.h"
#include "platform/render/RichText.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"

namespace nl {
namespace {

class UiBatchTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        atlasA = std::make_shared<Texture>(64, 64);
        atlasB = std::make_shared<Texture>(64, 64);
    }
    Image* Icon(const std::string& name, Vec2 pos, const std::shared_ptr<Texture>& atlas, Transform* parent = nullptr) {
        auto* img = Make(name, pos, Vec2(80, 80), parent)->gameObject().AddComponent<Image>();
        img->sprite = Sprite::Create(atlas, Rect{0, 0, 32, 32});
        return img;
    }
    std::shared_ptr<Texture> atlasA, atlasB;
};

TEST_F(UiBatchTest, SameTextureItemsShareADrawCallWhereOrderAllows) {
    // A, B, A, B side by side, nothing overlapping: two draw calls.
    for (int i = 0; i < 4; ++i) Icon("I" + std::to_string(i), Vec2(-300 + i * 200, 0), i % 2 ? atlasB : atlasA);
    Pass();
    EXPECT_EQ(UiSystem::stats().items, 4);
    EXPECT_EQ(UiSystem::stats().batches, 2);
    // An A icon over a B icon over an A panel: all three must keep their order.
    Image* panel = Icon("Panel", Vec2(0, 600), atlasA);
    Icon("Badge", Vec2(0, 600), atlasB);
    Icon("Mark", Vec2(0, 600), atlasA);
    Pass();
    EXPECT_EQ(UiSystem::stats().batches, 3);  // the badge joins the B run, the mark needs its own A run
    // Off by hierarchy order only: every change of texture is a draw call.
    UiSystem::SetBatchReordering(false);
    Pass();
    EXPECT_EQ(UiSystem::stats().batches, 7);
    UiSystem::SetBatchReordering(true);
    // The panel drawn first, the mark last.
    const auto& batches = UiDrawList::batches();
    Pass();
    ASSERT_FALSE(batches.empty());
    EXPECT_EQ(batches.back().texture, atlasA);
    (void)panel;
}

TEST_F(UiBatchTest, ScreenPositionsAlphaAndClipping) {
    Image* img = Make("Red", Vec2(100, 200), Vec2(200, 100))->gameObject().AddComponent<Image>();
    img->color = Color(1, 0, 0, 1);
    auto* group = canvasGo->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    Pass();
    ASSERT_EQ(UiDrawList::vertices().size(), 6u);
    // Canvas (100, 200) is 50, 100 px from the screen's middle; 200×100 units are 100×50 px.
    const UiVertex& v0 = UiDrawList::vertices()[0];
    EXPECT_EQ(v0.position, Vec2(270 + 50 - 50, 480 + 100 - 25));
    EXPECT_FLOAT_EQ(v0.color.a, 0.5f);
    EXPECT_FALSE(UiDrawList::batches()[0].clipped);

    // Under a mask: clipped to the mask; wholly outside it: not drawn at all.
    RectTransform* viewport = Make("Viewport", Vec2(0), Vec2(400, 400));
    viewport->gameObject().AddComponent<RectMask2D>();
    img->transform().SetParent(viewport, false);
    Pass();
    ASSERT_EQ(UiDrawList::batches().size(), 1u);
    EXPECT_TRUE(UiDrawList::batches()[0].clipped);
    EXPECT_EQ(UiDrawList::batches()[0].clip, (Rect{170, 380, 200, 200}));
    static_cast<RectTransform&>(img->transform()).SetAnchoredPosition(Vec2(0, 600));
    Pass();
    EXPECT_EQ(UiSystem::stats().items, 0);
    EXPECT_TRUE(UiDrawList::vertices().empty());
}

TEST_F(UiBatchTest, TextMeshIsKeptUntilTextSizeOrColourChanges) {
    auto* t = Make("Label", Vec2(0), Vec2(600, 100))->gameObject().AddComponent<Text>();
    t->text = "<color=#FFD700>12</color> 345 金币";
    t->fontSize = 48;
    Pass();
    const int first = t->meshBuilds();
    EXPECT_EQ(first, 1);
    const size_t quads = UiDrawList::vertices().size() / 6;
    EXPECT_GE(quads, 7u) << "digits and Chinese characters all drawn";
    // Moving, scaling or fading the text reuses the glyphs.
    static_cast<RectTransform&>(t->transform()).SetAnchoredPosition(Vec2(40, 40));
    t->transform().SetLocalScale(Vec3(1.3f));
    canvasGo->AddComponent<CanvasGroup>()->alpha = 0.4f;
    for (int i = 0; i < 3; ++i) Pass();
    EXPECT_EQ(t->meshBuilds(), first);
    struct Change {
        const char* what;
        void (*apply)(Text&);
    } changes[] = {
        {"text", [](Text& x) { x.text = "999"; }},
        {"size", [](Text& x) { x.fontSize = 30; }},
        {"colour", [](Text& x) { x.color = Color(0, 1, 0, 1); }},
        {"alignment", [](Text& x) { x.alignment = TextAnchor::MiddleCenter; }},
    };
    int builds = first;
    for (const auto& c : changes) {
        c.apply(*t);
        Pass();
        EXPECT_EQ(t->meshBuilds(), ++builds) << c.what;
        Pass();
        EXPECT_EQ(t->meshBuilds(), builds) << c.what << " once";
    }
}

TEST_F(UiBatchTest, TextSpanningFontPagesDrawsEveryGlyph) {
    // 48 big Chinese glyphs (200 px each on this screen) do not fit one 1024 px page.
    const std::string chars = "赛车金币钻石氮气加速冠军亚军季军排名奖励领取设置音乐音效震动关闭开启确定取消升级速度控制商店车库关卡开始暂停继续返回胜利失败恭喜获得双倍广告";
    auto* t = Make("Big", Vec2(0), Vec2(100000, 600))->gameObject().AddComponent<Text>();
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->fontSize = 400;
    t->text = chars;
    const int resets = Font::Default().atlasResets();
    Pass();
    const size_t glyphs = RichText::DecodeUtf8(chars).size();
    size_t drawn = 0;
    for (const auto& part : t->meshParts()) drawn += size_t(part.count) / 6;
    EXPECT_EQ(drawn, glyphs);
    EXPECT_GE(t->meshParts().size(), 2u) << "glyphs on two pages at least";
    EXPECT_GE(Font::Default().pageCount(), 2);
    EXPECT_EQ(Font::Default().atlasResets(), resets) << "a new page, not a fresh start";
    Pass();
    EXPECT_EQ(t->meshBuilds(), 1) << "kept across frames like any text";
}

TEST_F(UiBatchTest, FilledAndSlicedImagesCoverWhatTheyShould) {
    auto area = [](const std::vector<UiVertex>& v) {
        float a = 0;
        for (size_t i = 0; i + 2 < v.size(); i += 3) {
            const Vec2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
            a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        }
        return a;
    };
    Image* img = Make("Fill", Vec2(0), Vec2(200, 200))->gameObject().AddComponent<Image>();
    img->type = ImageType::Filled;
    struct Case {
        FillMethod method;
        float amount;
    } cases[] = {{FillMethod::Horizontal, 0.25f}, {FillMethod::Vertical, 0.6f}, {FillMethod::Radial90, 0.5f},
                 {FillMethod::Radial180, 0.3f},   {FillMethod::Radial360, 0.75f}, {FillMethod::Radial360, 1.0f}};
    for (const auto& c : cases) {
        img->fillMethod = c.method;
        img->fillAmount = c.amount;
        const float full = 200 * 200;
        // Radial fills sweep angles, not areas, except where symmetry makes them equal.
        const float want = (c.method == FillMethod::Radial180 || c.method == FillMethod::Radial90) && c.amount != 0.5f ? -1 : full * c.amount;
        const float got = area(img->LocalMesh(0.5f));
        if (want >= 0) EXPECT_NEAR(got, want, 1.0f) << int(c.method) << " " << c.amount;
        else EXPECT_GT(got, 0);
    }
    img->fillAmount = 0;
    EXPECT_TRUE(img->LocalMesh(0.5f).empty());

    // Nine slices: the 20 px border keeps its size, the middle stretches.
    img->type = ImageType::Sliced;
    img->sprite = Sprite::Create(atlasA, Rect{0, 0, 64, 64}, Vec2(0.5f), 100, Vec4(20));
    const auto& mesh = img->LocalMesh(0.5f);
    EXPECT_EQ(mesh.size(), 9u * 6u);
    EXPECT_NEAR(mesh[0].position.x, -100, 1e-3f);
    EXPECT_NEAR(mesh[6].position.x, -80, 1e-3f);  // second slice starts after the border
    EXPECT_NEAR(mesh[6].uv.x, 20.0f / 64.0f, 1e-4f);
    img->fillCenter = false;
    EXPECT_EQ(img->LocalMesh(0.5f).size(), 8u * 6u);
}

}  // namespace
}  // namespace nl
