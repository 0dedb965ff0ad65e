// The on-device archive of channels without their own: missing keys read version 0, a write is in
// the preference store before it returns, a damaged stored archive is kept aside.

#include <filesystem>

#include "platform/prefs/PrefStore.h"
#include "sdk/LocalHostCloudArchiveServer.h"
#include "sdk/SdkTestSupport.h"

namespace Nimbo::test {
namespace {
namespace fs = std::filesystem;

class LocalArchiveTest : public SdkFixture {
protected:
    fs::path dir = fs::temp_directory_path() / ("nl_local_archive_" + std::to_string(::getpid()));
    void SetUp() override {
        SdkFixture::SetUp();
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(nl::PrefStore::Open(dir.string()));
        UseChannel(AppChannel::Test);
        NimboSdk::SetInstanceNull();
    }
    void TearDown() override {
        NimboSdk::SetInstanceNull();
        nl::PrefStore::Close();
        fs::remove_all(dir);
        SdkFixture::TearDown();
    }
};

TEST_F(LocalArchiveTest, TheTestChannelKeepsItsArchiveInThePreferenceStore) {
    NimboSdk* sdk = NimboSdk::Instance();
    std::vector<CloudArchiveGetDateResult> got;
    sdk->CloudArchive_GetData("player", [&](const CloudArchiveGetDateResult& r) { got.push_back(r); }, nullptr);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Version, 0);  // version 0 here, where the Google channel answers -1
    EXPECT_EQ(got[0].Content, "");
    sdk->CloudArchive_SetData("player", 4, "lvl4");
    const std::string stored = nl::PrefStore::GetString(LocalHostCloudArchiveServer::kPrefsKey);
    EXPECT_EQ(stored, R"({"player":{"Key":"player","Version":4,"Content":"lvl4"}})");
    // Reopened store, new server: the write is there.
    nl::PrefStore::Close();
    ASSERT_TRUE(nl::PrefStore::Open(dir.string()));
    LocalHostCloudArchiveServer::Instance()->StartServer(30);
    std::vector<ArchiveKeyInfo> keys;
    sdk->CloudArchive_GetKeys([&](const CloudArchiveGetKeysResult& r) { keys = r.KeyVersion; }, nullptr);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].version, 4);
}

TEST_F(LocalArchiveTest, ADamagedStoredArchiveIsKeptAside) {
    nl::PrefStore::SetString(LocalHostCloudArchiveServer::kPrefsKey, "{damaged");
    NimboSdk* sdk = NimboSdk::Instance();
    sdk->CloudArchive_SetData("coins", 1, "10");
    EXPECT_EQ(nl::PrefStore::GetString(std::string(LocalHostCloudArchiveServer::kPrefsKey) + ".damaged"), "{damaged");
    EXPECT_NE(nl::PrefStore::GetString(LocalHostCloudArchiveServer::kPrefsKey).find("coins"), std::string::npos);
}

}  // namespace
}  // namespace Nimbo::test
