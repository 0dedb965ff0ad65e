// Sprite atlases read from their description and image; bad descriptions name what is wrong and
// load nothing; sprites are found by "atlas/sprite".

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiFixture.h"

namespace nl {
namespace {

// Tests atlas parsing and the lookup of registered sprites against a real image on disk. SetUp
// writes a white 64×32 PNG into a temporary folder, and the tests hand that folder to Parse so
// that "a.png" in a description resolves there. The registry is static and would outlive a test,
// so it is cleared both before and after each one.
class SpriteAtlasTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The process id in the name keeps test programs running at the same time out of each
        // other's folder.
        dir = std::filesystem::temp_directory_path() / ("nl_atlas_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::vector<uint8_t> px(64 * 32 * 4, 255);
        ASSERT_TRUE(stbi_write_png((dir / "a.png").string().c_str(), 64, 32, 4, px.data(), 64 * 4));
        SpriteAtlas::ClearRegistry();
    }
    void TearDown() override {
        SpriteAtlas::ClearRegistry();
        std::filesystem::remove_all(dir);
        UiFixture::TearDown();
    }
    std::filesystem::path dir;
};

TEST_F(SpriteAtlasTest, ReadsSpritesAndNamesWhatIsWrong) {
    std::string error;
    auto atlas = SpriteAtlas::Parse(
        R"({"name": "hud", "texture": "a.png", "sprites": [
             {"name": "btn", "rect": [0, 0, 32, 32], "border": [10, 10, 10, 10]},
             {"name": "dot", "rect": [32, 16, 16, 16], "pivot": [0.5, 0]}]})",
        dir.string(), error);
    ASSERT_TRUE(atlas) << error;
    EXPECT_EQ(atlas->SpriteNames(), (std::vector<std::string>{"btn", "dot"}));
    auto dot = atlas->GetSprite("dot");
    ASSERT_TRUE(dot);
    // The pixel rect divided by the 64×32 image: 32/64, 16/32, 16/64, 16/32. Height matters here:
    // y stays 0.5, where a flipped axis would give 0.
    EXPECT_EQ(dot->uv(), (Rect{0.5f, 0.5f, 0.25f, 0.5f}));
    EXPECT_TRUE(atlas->GetSprite("btn")->hasBorder());
    EXPECT_EQ(atlas->GetSprite("nope"), nullptr);

    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"{not json", "not a JSON object"},
        {R"({"name": "hud"})", "\"name\" and \"texture\""},
        {R"({"name": "hud", "texture": "missing.png", "sprites": []})", "cannot read its image"},
        {R"({"name": "hud", "texture": "a.png", "sprites": [{"name": "x", "rect": [0, 0, 65, 10]}]})", "lies outside the image"},
        {R"({"name": "hud", "texture": "a.png", "sprites": [{"name": "x", "rect": [0, 0]}]})", "sprite 0 needs"},
    };
    // Each case gets its own error string, so a message left by an earlier case cannot satisfy the
    // search. The 65 px wide rect is just one pixel over the image's 64.
    for (const auto& c : cases) {
        std::string e;
        EXPECT_EQ(SpriteAtlas::Parse(c.text, dir.string(), e), nullptr) << c.text;
        EXPECT_NE(e.find(c.error), std::string::npos) << e;
    }
}

TEST_F(SpriteAtlasTest, ImagesFindSpritesByAtlasAndName) {
    std::string error;
    auto atlas = SpriteAtlas::Parse(R"({"name": "hud", "texture": "a.png", "sprites": [{"name": "dot", "rect": [0, 0, 16, 8]}]})",
                                    dir.string(), error);
    ASSERT_TRUE(atlas) << error;
    SpriteAtlas::Register(atlas);
    auto* img = Make("Icon", Vec2(0), Vec2(10, 10))->gameObject().AddComponent<Image>();
    // Only the name is set; the sprite itself is looked up during Pass, so the atlas has to be
    // registered by then.
    img->spriteName = "hud/dot";  // as a prefab file names it
    Pass();
    ASSERT_EQ(img->sprite, atlas->GetSprite("dot"));
    // The rect was made 10×10, so 16×8 can only come from the sprite's own pixel size.
    img->SetNativeSize();
    EXPECT_EQ(static_cast<RectTransform&>(img->transform()).sizeDelta(), Vec2(16, 8));
    // Unknown names keep the sprite the image has (and say so in the log).
    EXPECT_FALSE(img->SetSprite("hud/nothing"));
    // An unregistered atlas, then a name with no separator: both fail without touching the current
    // sprite.
    EXPECT_FALSE(img->SetSprite("nowhere/dot"));
    EXPECT_FALSE(img->SetSprite("no-slash"));
    EXPECT_EQ(img->sprite, atlas->GetSprite("dot"));
}

}  // namespace
}  // namespace nl
