// The local-mirror archive keeper: the newer of mirror and cloud wins, writes reach the mirror,
// a modified archive is uploaded by the 30 s check, and no user id leads the mirror elsewhere.

#include <filesystem>
#include <fstream>

#include "sdk/google/QLMCloudArchiveLoader.h"
#include "sdk/google/ScriptedHost.h"

namespace Nimbo::test {
namespace {
namespace fs = std::filesystem;

class ArchiveLoaderTest : public ::testing::Test {
protected:
    nl::Harness harness;
    fs::path dir = fs::temp_directory_path() / ("nl_archive_loader_" + std::to_string(::getpid()));
    int loads = 0;
    std::vector<std::string> uploads;
    QLMCloudArchiveLoader* loader = nullptr;

    void SetUp() override {
        nl::Log::SetEcho(false);
        fs::remove_all(dir);
        fs::create_directories(dir);
        NimboSdk::SetPersistentDataPath(dir.string());
        loader = QLMCloudArchiveLoader::Create([this] { ++loads; }, [this](const std::string& j) { uploads.push_back(j); });
    }
    void TearDown() override {
        loader->FlushMirror();
        NimboSdk::SetPersistentDataPath("");
        fs::remove_all(dir);
    }
    std::string Mirror() {
        loader->FlushMirror();
        std::ifstream in(loader->localArchivePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(ArchiveLoaderTest, TheNewerOfMirrorAndCloudIsKept) {
    EXPECT_THROW(loader->LoadingAsync(), std::runtime_error);  // nobody signed in yet
    loader->Initialize("g-7");
    std::ofstream(loader->localArchivePath()) << R"([{"key":"player","version":9,"data":"local"}])";
    loader->StartCoroutine(loader->LoadingAsync());
    loader->StartCoroutine(loader->LoadingAsync());  // a load already runs: not asked again
    EXPECT_EQ(loads, 1);
    loader->LoadComplete(true, R"([{"key":"player","version":4,"data":"cloud"}])");
    EXPECT_EQ(loader->GetArchiveData("player").Content, "local");
    EXPECT_EQ(Mirror(), R"([{"key":"player","version":9,"data":"local"}])");
}

TEST_F(ArchiveLoaderTest, ModifiedArchivesAreUploadedByTheTimedCheck) {
    loader->Initialize("g-7");
    loader->LoadComplete(true, "garbage");  // unreadable cloud data: a new empty archive
    EXPECT_EQ(loader->GetKeys().KeyVersion.size(), 0u);
    loader->SetArchiveData("coins", 1, "10");
    EXPECT_EQ(Mirror(), R"([{"key":"coins","version":1,"data":"10"}])");
    harness.RunFor(29.0f);
    EXPECT_TRUE(uploads.empty());
    harness.RunFor(1.5f);
    ASSERT_EQ(uploads.size(), 1u);
    harness.RunFor(31.0f);
    EXPECT_EQ(uploads.size(), 1u) << "nothing changed: nothing uploaded";
}

TEST_F(ArchiveLoaderTest, AUserIdCannotLeadTheMirrorOutOfTheDataFolder) {
    loader->Initialize("../../etc/evil");
    const fs::path mirror = loader->localArchivePath();
    EXPECT_EQ(mirror.parent_path(), dir);
    EXPECT_EQ(mirror.filename().string().find('/'), std::string::npos);
}

}  // namespace
}  // namespace Nimbo::test
