// Delivered asset packs: the copy from the pack's assets folder into the runtime folder (same
// digest skipped, nothing written outside the target), and the channel's OnPadResult handling.

#include <filesystem>
#include <fstream>

#include "sdk/google/PlayAssetDeliveryPaths.h"
#include "sdk/google/ScriptedHost.h"

namespace Nimbo::test {
namespace {
namespace fs = std::filesystem;

// Missing parent folders are made first because an ofstream creates none. Binary mode keeps the
// bytes exact, and an existing file is replaced, which is how a test changes a pack's content.
void Put(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}
// A missing file reads as "", so a match with non-empty text also proves that the file exists.
std::string Get(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PackCopyTest : public GoogleChannelFixture {
protected:
    // Process id and test name keep parallel runs and tests apart. root must stay declared before
    // pack and to, whose initializers use it.
    fs::path root = fs::temp_directory_path() / ("nl_pad_" + std::to_string(::getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path pack = root / "packs" / "level_pack";
    // The channel test never passes this path. It must equal the folder the channel derives from
    // the persistent data path set in SetUp.
    fs::path to = root / "data" / "pad_assets";

    void SetUp() override {
        GoogleChannelFixture::SetUp();
        fs::remove_all(root);
        NimboSdk::SetPersistentDataPath((root / "data").string());
    }
    void TearDown() override {
        // The data path is static and outlives the fixture, so it is cleared before its folder
        // goes.
        NimboSdk::SetPersistentDataPath("");
        fs::remove_all(root);
        GoogleChannelFixture::TearDown();
    }
};

TEST_F(PackCopyTest, CopiesTheAssetsFolderAndSkipsWhatIsAlreadyThere) {
    Put(pack / "assets" / "aa" / "catalog.json", "{}");
    Put(pack / "assets" / "aa" / "Android" / "level1.bundle", "bundle-1");
    // The result counts the files written. The "assets" level itself is dropped:
    // assets/aa/catalog.json lands in aa/catalog.json below the target.
    EXPECT_EQ(PlayAssetDeliveryPaths::CopyFolderIfNoExistsOrMD5NoMatch(pack.string(), to.string()), 2);
    EXPECT_EQ(Get(to / "aa" / "Android" / "level1.bundle"), "bundle-1");
    EXPECT_EQ(PlayAssetDeliveryPaths::CopyFolderIfNoExistsOrMD5NoMatch(pack.string(), to.string()), 0);  // same digests
    Put(pack / "assets" / "aa" / "catalog.json", "{\"v\":2}");
    // Only the catalog's digest differs now, so 1 of the 2 files is written again.
    EXPECT_EQ(PlayAssetDeliveryPaths::CopyFolderIfNoExistsOrMD5NoMatch(pack.string(), to.string()), 1);
    EXPECT_EQ(Get(to / "aa" / "catalog.json"), "{\"v\":2}");
    // A missing pack folder gives 0 and does not throw.
    EXPECT_EQ(PlayAssetDeliveryPaths::CopyFolderIfNoExistsOrMD5NoMatch((root / "missing").string(), to.string()), 0);
}

TEST_F(PackCopyTest, NothingIsWrittenOutsideTheTarget) {
    Put(pack / "assets" / "ok.txt", "ok");
    Put(pack / "loose.txt", "not below assets");       // no place in the target: it would overwrite itself
    Put(pack / "assetsX" / "near.txt", "a look-alike");  // a folder that only starts like "assets"
    // A link inside the target that leads out of it.
    const fs::path outside = root / "outside";
    fs::create_directories(outside);
    fs::create_directories(to);
    // As text, escape/evil.txt lies below the target. Only resolving the link shows that the write
    // would end in the outside folder.
    fs::create_symlink(outside, to / "escape");
    Put(pack / "assets" / "escape" / "evil.txt", "evil");

    // Of the four files in the pack only ok.txt is written, and the refused ones do not stop the
    // copy.
    EXPECT_EQ(PlayAssetDeliveryPaths::CopyFolderIfNoExistsOrMD5NoMatch(pack.string(), to.string()), 1);
    EXPECT_EQ(Get(to / "ok.txt"), "ok");
    EXPECT_FALSE(fs::exists(outside / "evil.txt"));
    EXPECT_EQ(Get(pack / "loose.txt"), "not below assets");
    EXPECT_TRUE(Warned("[PAD] skipped"));
    EXPECT_TRUE(Warned("would be written outside"));
}

TEST_F(PackCopyTest, ADeliveredPackIsCopiedAndEveryAnswerReachesTheGame) {
    Put(pack / "assets" / "aa" / "level9.bundle", "nine");
    host->assetPath = pack.string();
    std::vector<std::string> codes;
    Sdk()->RequestAssetDelivery("level_pack", [&](const std::string& code, const std::string&) { codes.push_back(code); });
    EXPECT_EQ(host->last["requestAssetDelivery"], "level_pack");
    Message("OnPadResult", R"({"code":"2","data":"{packName=level_pack, status=2}"})");
    EXPECT_FALSE(fs::exists(to / "aa" / "level9.bundle"));  // still downloading: nothing copied
    // Here packName stands between two other fields, so it has to be found by its name and not by
    // its position.
    Message("OnPadResult", R"({"code":"4","data":"{status=4, packName=level_pack, errorCode=0}"})");
    EXPECT_EQ(host->last["getAssetPath"], "level_pack");
    EXPECT_EQ(Get(to / "aa" / "level9.bundle"), "nine");
    Message("OnPadResult", R"({"code":"4","data":"{status=4}"})");  // no pack name: no copy, still answered
    EXPECT_EQ(codes, (std::vector<std::string>{"2", "4", "4"}));
}

}  // namespace
}  // namespace Nimbo::test
