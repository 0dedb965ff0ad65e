/*
 * Tests mounting a second content folder beside the main one: its entries must load from their own
 * folder, and a failed mount must add nothing. Each folder is a ContentFixture written to disk,
 * while the store itself is static. Order matters, because opening a folder replaces what was
 * opened before.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "platform/content/TextAsset.h"
#include "platform/core/Log.h"

using namespace nl;
using nl::test::ContentFixture;

namespace {

// Writes a second folder's catalog without opening it.
void WriteCatalog(ContentFixture& f) {
    f.Put("catalog.json", "");
}

TEST(ContentStoreMountTest, MountedCatalogLoadsFromItsOwnFolderBesideTheMainOne) {
    Harness h;
    ContentFixture main, generated;
    main.Add("Assets/QR7740/a.txt", "a.txt", "TextAsset", "from main");
    generated.Add("Assets/QR7740/Scenes/Levels/Level1.scene", "gen/b.txt", "TextAsset", "from generated", {"levels"});
    // The generated folder's catalog is written, the store opened on the main folder.
    ASSERT_TRUE(generated.Open());
    ASSERT_TRUE(main.Open());
    ASSERT_EQ(ContentStore::Find("Assets/QR7740/Scenes/Levels/Level1.scene"), nullptr);
    ASSERT_TRUE(ContentStore::Mount(generated.Path()));
    ASSERT_NE(ContentStore::Find("Assets/QR7740/Scenes/Levels/Level1.scene"), nullptr);
    EXPECT_EQ(ContentStore::Match("levels").size(), 1u);
    // Each file path is relative to its own folder, so the loaded text tells which folder was
    // read.
    auto a = ContentStore::LoadAssetAsync<TextAsset>("Assets/QR7740/a.txt");
    auto b = ContentStore::LoadAssetAsync<TextAsset>("Assets/QR7740/Scenes/Levels/Level1.scene");
    a.WaitForCompletion();
    b.WaitForCompletion();
    ASSERT_TRUE(a.Result<TextAsset>() && b.Result<TextAsset>()) << b.OperationException();
    EXPECT_EQ(a.Result<TextAsset>()->text, "from main");
    EXPECT_EQ(b.Result<TextAsset>()->text, "from generated");
}

TEST(ContentStoreMountTest, RepeatedAddressOrBadCatalogAddsNothing) {
    Harness h;
    LogCapture log;
    ContentFixture main, clash, broken;
    main.Add("x", "x.txt", "TextAsset", "1");
    // y stands before the repeated x, so the mount meets a good entry first and must still leave
    // it out when x clashes.
    clash.Add("y", "y.txt", "TextAsset", "2");
    clash.Add("x", "x.txt", "TextAsset", "3");
    ASSERT_TRUE(clash.Open());
    WriteCatalog(broken);
    ASSERT_TRUE(main.Open());
    std::string error;
    EXPECT_FALSE(ContentStore::Mount(clash.Path(), &error));
    EXPECT_NE(error.find("already in the store: x"), std::string::npos) << error;
    EXPECT_EQ(ContentStore::Find("y"), nullptr);  // nothing of the clashing catalog
    EXPECT_FALSE(ContentStore::Mount(broken.Path(), &error));
    EXPECT_FALSE(ContentStore::Mount(main.Path() + "/missing", &error));
    // The one entry is main's own x, after three failed mounts.
    EXPECT_EQ(ContentStore::Entries().size(), 1u);
}

}  // namespace
