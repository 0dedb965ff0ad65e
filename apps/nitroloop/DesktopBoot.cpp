#include "DesktopBoot.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <memory>

#include "data/DataMgr.h"
#include "data/ExcelMgr.h"
#include "data/MultMgr.h"
#include "frame/GameManager.h"
#include "frame/M_Operation.h"
#include "platform/content/ContentStore.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "race/LevelReportSource.h"
#include "sdk/AnalyticsFile.h"
#include "sdk/NimboSdk.h"
#include "sdk/SdkSettings.h"
#include "sdk/desktop/DesktopHost.h"
#include "services/SdkMgr.h"
#include "services/SoundMgr.h"

namespace nl {

namespace {

// The saved advert counters of the player record, for the SDK facade.
class PlayerAdverts : public SdkMgr::PlayerRecord {
public:
    int& interDay_num() override { return P().interDay_num; }
    bool& dayFristInter() override { return P().dayFristInter; }
    int& bannerDay_num() override { return P().bannerDay_num; }
    int level() const override { return P().level; }
    void Save() override { DataMgr::Instance().SaveData(DataMgr::kPlayer); }

private:
    static Player_Data& P() { return *DataMgr::Instance().playerData; }
};

}  // namespace

std::string DesktopBoot::ContentDir() {
    if (const char* dir = std::getenv("NL_CONTENT_DIR"); dir && *dir) return dir;
    // An installed game carries its content beside the executable; never the working folder.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && std::filesystem::exists(exe.parent_path() / "content" / "catalog.json", ec))
        return (exe.parent_path() / "content").string();
#ifdef NL_CONTENT_DIR
    return NL_CONTENT_DIR;
#else
    return "content";
#endif
}

bool DesktopBoot::Run(const std::string& dataDir, Adverts adverts) {
    std::string error;
    if (!ContentStore::Initialize(ContentDir(), &error)) {
        Log::Error("the game's content cannot be read: " + error);
        return false;
    }
#ifdef NL_GENERATED_CONTENT_DIR
    if (!ContentStore::Mount(NL_GENERATED_CONTENT_DIR, &error)) {
        Log::Error("the generated levels and cars cannot be read (build the nl_generated_content target): " + error);
        return false;
    }
#endif
#ifdef NL_SOUND_CONTENT_DIR
    if (!ContentStore::Mount(NL_SOUND_CONTENT_DIR, &error)) Log::Warning("the game's sounds cannot be read: " + error);
#endif
#ifdef NL_SPRITE_CONTENT_DIR
    if (!ContentStore::Mount(NL_SPRITE_CONTENT_DIR, &error)) Log::Warning("the game's sprite atlases cannot be read: " + error);
#endif

    // The SDK layer: analytics to a file beside the saves. The shipped app configuration is the
    // Google Play channel; on the desktop the desktop host plays the phone host's part, so the
    // channel code is the phone's and every answer comes back as a host message. Its built-in
    // resources come from the game's content folder, not the working folder.
    Nimbo::SdkSettings::SetResourcesDir(ContentDir() + "/Resources");
    Nimbo::AnalyticsFile::SetDataDir(dataDir);
    Nimbo::NimboSdk::SetPersistentDataPath(dataDir);
    Nimbo::DesktopHostOptions host;
    host.dataDir = dataDir;
    host.adverts.draw = adverts.draw;
    host.adverts.autoClose = adverts.autoClose;
    Nimbo::DesktopHost::Install(host);
    try {
        Nimbo::NimboSdk::Instance();
    } catch (const std::exception& e) {
        Log::Warning(std::string("SDK channel unavailable on this desktop build: ") + e.what());
    }

    // The remote operation config (advert quotas): the desktop host answers from
    // remote_config.json in the data folder, or not at all, and then the 8 s time-out applies.
    // The game does not wait for it: until it arrives the defaults (no adverts) are in force.
    M_Operation::Instance().Init([] { Log::Info(M_Operation::isOperation ? "remote config in force" : "no remote config: defaults in force"); });

    // The persistent frame objects.
    GameObject* root = GameObject::Create("GameFrameEngine");
    DontDestroyOnLoad(root);
    GameManager* gm = GameManager::Instance();
    gm->transform().SetParent(&root->transform());
    SdkMgr::Instance()->transform().SetParent(&root->transform());

    // Configuration, then the saved records and languages.
    bool configured = false;
    ExcelMgr::Initialize([&] { configured = true; });
    // The worker thread reads the file; frames deliver its completion (up to 10 s).
    for (int i = 0; i < 2000 && !configured; ++i) {
        Engine::Frame(1.0f / 60.0f);
        if (!configured) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!ExcelMgr::soCore) {
        // Ask the store directly, so the log says why.
        const ContentHandle h = ContentStore::LoadAssetAsync<SOCoreSource>(ExcelMgr::kCoreSourceAddress);
        h.WaitForCompletion();
        Log::Error("the configuration asset did not load: " + h.OperationException());
        return false;
    }
    // Content the race cannot run on is refused here, naming the file and the field.
    if (std::string invalid; !ExcelMgr::soCore->Validate("SOCoreSource.asset", invalid)) {
        Log::Error("the game's configuration is not usable: " + invalid + "; the game does not start");
        return false;
    }
    gm->GetAppMemory();
    DataMgr::Instance().Initialize();
    DataMgr::Instance().LoginDayCheck(nullptr);
    MultMgr::Instance().Initialize();
    SoundMgr::Instance().SetAudioConfig(ExcelMgr::soCore->audioConfig);

    GameManager::BindRecords({[] { return DataMgr::Instance().playerData->level_sheet; },
                              [] { DataMgr::Instance().SaveAllData(); }});
    GameManager::BindLevelSheetSaver([](int sheet) {
        DataMgr::Instance().playerData->level_sheet = sheet;
        DataMgr::Instance().SaveData("PLAYER");
    });
    SdkMgr::SetPlayerRecord(std::make_shared<PlayerAdverts>());
    LevelReportSource::Bind();
    return true;
}

}  // namespace nl
