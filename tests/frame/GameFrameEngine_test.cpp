// The boot, from the start scene to the first level scene, on the game's own configuration with
// a small level scene of the test's: its order, its waits, its reports and how it stops.

#include "frame/GameFrameEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "data/DataMgr.h"
#include "data/ExcelMgr.h"
#include "data/MultMgr.h"
#include "frame/GameManager.h"
#include "frame/GameStateData.h"
#include "frame/MPI.h"
#include "frame/M_Operation.h"
#include "frame/SceneMgr.h"
#include "platform/content/ContentFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceInfo.h"
#include "platform/net/TempDir.h"
#include "platform/prefs/PrefStore.h"
#include "sdk/SdkTestSupport.h"
#include "ui/AtlasMgr.h"

namespace nl {
namespace {

using Nimbo::test::RecordingSdk;

// Joins the captured log into one text, so that a failed expectation shows what was logged
// instead.
std::string Dump(const LogCapture& log) {
    std::string out;
    for (const auto& l : log.Lines()) out += l.text + "\n";
    return out;
}

class BootTest : public Nimbo::test::SdkFixture {
protected:
    // Fresh() leaves this folder and the open store alone, so a second boot within one test finds
    // the saves of the first.
    test::TempDir data;
    test::ContentFixture levels;
    std::vector<float> bar;  // every "progressUpdate_Event" value, in order
    std::vector<std::string> lines;  // every "progressLoadingTxt_Event" text
    int completes = 0;               // "progressComplete_Event" posts

    void SetUp() override {
        SdkFixture::SetUp();
        Engine::SetWaitForWorkers(true);  // a load asked for in one frame completes in the next
        PrefStore::Open(data.Path());
        // The scene's single root is named L1, and LevelActive() looks for that name to tell that
        // the level has arrived.
        levels.Add("Assets/QR7740/Scenes/Levels/Level1.scene", "Level1.scene", "Scene", R"({"roots": [{"name": "L1"}]})");
        Fresh();
    }
    void TearDown() override {
        // The message hub holds pointers to this object, so the listeners have to go before the
        // fixture does.
        Unlisten();
        ContentStore::Reset();
        PrefStore::Close();
        Engine::SetWaitForWorkers(false);
        SdkFixture::TearDown();
    }
    // The state a new process starts with.
    void Fresh() {
        // These are statics and singletons that would otherwise carry over from one boot to the
        // next within the same process. The recorded posts are cleared too, so that counts and
        // searches cover a single boot.
        GameStateData::Reset();
        GameManager::bootFailed = false;
        GameManager::sceneLoadFailed = false;
        M_Operation::isOperation = 0;
        M_Operation::yk_loading = false;
        ExcelMgr::soCore = nullptr;
        DataMgr::Instance().playerData.reset();
        DataMgr::Instance().commonData.reset();
        SceneMgr::Instance()._sceneInstance = ContentHandle();
        AtlasMgr::Instance().atlasSource = nullptr;
        bar.clear();
        lines.clear();
        completes = 0;
    }
    bool OpenGameContent() {
        const char* source = std::getenv("NL_SOURCE_DIR");
        // The operands run from left to right: the game's content is opened first and the test's
        // level is mounted onto it. With NL_SOURCE_DIR unset the result is false, which is why the
        // tests assert it before booting.
        return source && ContentStore::Initialize(std::string(source) + "/content") && levels.Mount();
    }
    void Listen() {
        // The template argument is the type of the event's payload, and Unlisten() repeats each
        // registration with the same name, type and method. Tests that boot several times call
        // Unlisten() between boots, because every Boot() registers again.
        MPI::Instance().AddEventListener<float>("progressUpdate_Event", this, &BootTest::OnBar);
        MPI::Instance().AddEventListener<std::string>("progressLoadingTxt_Event", this, &BootTest::OnLine);
        MPI::Instance().AddEventListener<>("progressComplete_Event", this, &BootTest::OnComplete);
    }
    void Unlisten() {
        MPI::Instance().RemoveEventListener<float>("progressUpdate_Event", this, &BootTest::OnBar);
        MPI::Instance().RemoveEventListener<std::string>("progressLoadingTxt_Event", this, &BootTest::OnLine);
        MPI::Instance().RemoveEventListener<>("progressComplete_Event", this, &BootTest::OnComplete);
    }
    void OnBar(float v) { bar.push_back(v); }
    void OnLine(const std::string& t) { lines.push_back(t); }
    void OnComplete() { ++completes; }
    // Loads the start scene as the launcher does.
    void Boot() {
        // Registered before the scene loads, so that the first posts of the boot are recorded as
        // well.
        Listen();
        ContentHandle h = ContentStore::LoadSceneAsync(GameFrameEngine::kStartScene, LoadSceneMode::Single, true);
        h.WaitForCompletion();
        ASSERT_EQ(h.Status(), AsyncOperationStatus::Succeeded) << h.OperationException();
    }
    bool LevelActive() const { return GameObject::Find("L1") != nullptr; }
    // Runs until the remote config has been asked for, then answers it.
    void AnswerRemoteConfig(const std::string& config) {
        // The pointer is tested first because the SDK object may not exist yet this early in the
        // boot; the callback is set once the config has been requested.
        ASSERT_TRUE(harness.RunUntil([] { return RecordingSdk::current && RecordingSdk::current->remoteConfig; }, 10));
        RecordingSdk::current->remoteConfig(config);
    }
    // Gives the items of every tracked event with this name as JSON text, in the order they were
    // sent, so index 0 is the earliest.
    std::vector<std::string> Tracked(const std::string& event) const {
        std::vector<std::string> out;
        for (const auto& e : RecordingSdk::current->tracked)
            if (e.name == event) out.push_back(e.items.dump());
        return out;
    }
};

TEST_F(BootTest, RemoteConfigAtOnceActivatesTheLevelWhenTheQueueIsDone) {
    ASSERT_TRUE(OpenGameContent());
    LogCapture log;
    Boot();
    AnswerRemoteConfig(R"({"rc_version":"7"})");
    ASSERT_TRUE(harness.RunUntil([&] { return LevelActive(); }, 600));

    // The steps in their order.
    std::vector<std::string> order = {"++[GameFrameEngine]++", "GameManager============", "SdkMgr============",
                                      "SDK Initializenit==True", "云控配置: "};
    // Moves forward only when a line contains the next expected text. Other lines in between are
    // ignored, but a step that comes too early is not counted, so reaching the end proves the
    // order.
    size_t at = 0;
    for (const auto& line : log.Lines())
        if (at < order.size() && line.text.find(order[at]) != std::string::npos) ++at;
    EXPECT_EQ(at, order.size()) << "missing or out of order: " << (at < order.size() ? order[at] : "");
    EXPECT_EQ(lines, (std::vector<std::string>{"Game resources loading ......1", "Game resources loading ......2", "Game Launch..."}));
    // The queue's scripted 0.5..1.3 s and the atlas pause of 0.25 s, then the scene at once.
    ASSERT_EQ(Tracked("load").size(), 2u);
    EXPECT_EQ(Tracked("load")[0], R"({"load_begin":1})");
    // The lower bound is the shortest queue plus the pause, 0.5 + 0.25 = 0.75. The longest is 1.3
    // + 0.25 = 1.55, which leaves 0.2 s for the frames in between.
    EXPECT_GE(GameStateData::enfFrame_Timer, 0.75f);
    EXPECT_LE(GameStateData::enfFrame_Timer, 1.75f);
    // The measured time differs from run to run, so the match ends just before its value.
    EXPECT_NE(Tracked("load")[1].find(R"("load_end":1,"load_time":)"), std::string::npos);
    // From the launch's 0 the bar moved 0.003 a step while the scene loaded (one frame), then 1.
    const auto launch = std::find(bar.rbegin(), bar.rend(), 0.0f);
    ASSERT_NE(launch, bar.rend());
    const std::vector<float> last(launch.base() - 1, bar.end());
    ASSERT_GE(last.size(), 2u);
    ASSERT_LE(last.size(), 4u);
    // The last difference is left out because it is the jump to 1. With 0, 0.003, 1 just one step
    // is compared; with 0, 1 there is none.
    for (size_t i = 1; i + 1 < last.size(); ++i) EXPECT_NEAR(last[i] - last[i - 1], 0.003f, 1e-5f);
    EXPECT_EQ(last.back(), 1.0f);
    EXPECT_EQ(completes, 1);  // the loading view's bar is told to run on to the end
    EXPECT_EQ(GameStateData::gameType1, 1);
    EXPECT_EQ(M_Operation::Instance().configs.rc_version, 7);

    // The frame objects hang under the boot object, which outlives the start scene.
    GameObject* boot = GameObject::Find("GameFrameEngine");
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(GameObject::Find("LoadingCanvas"), nullptr);  // gone with the start scene
    EXPECT_EQ(GameManager::Instance()->transform().parent(), &boot->transform());
    EXPECT_EQ(GameFrameEngine::VersionRandomCode().size(), 8u);
    EXPECT_FALSE(GameManager::bootFailed);
}

TEST_F(BootTest, WithoutAnAnswerTheBarCreepsUntilTheEightSecondTimeOut) {
    ASSERT_TRUE(OpenGameContent());
    Boot();
    // Half a second short of the time-out, so the level must still be waiting and the loading view
    // must not have been told to finish.
    harness.RunFor(7.5f);
    EXPECT_FALSE(LevelActive());
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(M_Operation::yk_loading);
    // After "Game Launch..." the bar creeps by 0.001 a step while the config is outstanding.
    const auto launch = std::find(bar.rbegin(), bar.rend(), 0.0f);
    ASSERT_NE(launch, bar.rend());
    // Again from the last 0 onwards, but here the bar has not jumped to 1 yet, so every difference
    // is compared, the last one included.
    const std::vector<float> held(launch.base() - 1, bar.end());
    ASSERT_GT(held.size(), 100u);
    for (size_t i = 1; i < held.size(); ++i) ASSERT_NEAR(held[i] - held[i - 1], 0.001f, 1e-5f) << i;
    ASSERT_TRUE(harness.RunUntil([&] { return LevelActive(); }, 60));
    // The level came up although nobody answered, and the flag still has the 0 that Fresh() gave
    // it.
    EXPECT_EQ(M_Operation::isOperation, 0);
    // The wait runs for the full eight seconds and adds at most a tenth for the frames around it.
    EXPECT_GE(GameStateData::enfFrame_Timer, 8.0f);
    EXPECT_LE(GameStateData::enfFrame_Timer, 8.1f);
}

TEST_F(BootTest, FirstAndLaterStartsSendTheirUserProperties) {
    ASSERT_TRUE(OpenGameContent());
    struct Start {
        std::vector<std::string> keys;  // of the first user property
        bool uadInter;
    };
    // The order of the rows matters: the second start counts as a later one only because the first
    // has already run on the same saves.
    const Start starts[] = {
        {{"is_firebase", "game_performance", "rc_version", "device_memory"}, true},
        {{"is_firebase_active", "game_performance", "rc_version"}, false},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(s.keys[0]);
        Boot();
        AnswerRemoteConfig("{}");
        ASSERT_TRUE(harness.RunUntil([&] { return LevelActive(); }, 600));
        const auto& props = RecordingSdk::current->userProperties;
        // The first start sends a second set holding uad_inter; a later start sends one set only.
        ASSERT_EQ(props.size(), s.uadInter ? 2u : 1u);
        std::vector<std::string> keys;
        // The keys are collected in the order the object stores them and compared as a list, so a
        // changed order fails as well as a missing key.
        for (const auto& [k, v] : props[0].items()) keys.push_back(k);
        EXPECT_EQ(keys, s.keys);
        if (s.uadInter) {
            EXPECT_EQ(props[1].dump(), R"({"uad_inter":0})");
        }
        // The next start: a new process on the same saves.
        Unlisten();
        // The engine is reset but the preference store stays open, which is what makes the next
        // round a later start and not another first one.
        Engine::Reset();
        Fresh();
    }
}

TEST_F(BootTest, TheRegionCodeComesFromTheLocaleTheSavedChoiceOrTheCommandLine) {
    ASSERT_TRUE(OpenGameContent());
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* saved;   // the LANGUAGE preference ("" none)
        const char* forced;  // --region ("" none)
        const char* code;
        const char* start;   // the menu's start text in that code
    };
    const Case cases[] = {
        {"", "", "pt_BR.UTF-8", "", "", "BR", "TOQUE PARA COMEÇAR"},
        {"", "", "es_AR.UTF-8", "", "", "AR", "TOCÁ PARA EMPEZAR"},
        {"", "", "th_TH.UTF-8", "", "", "TH", "แตะเพื่อเริ่ม"},
        {"", "", "es_co", "", "", "CO", "TOCA PARA COMENZAR"},        // lower-case country
        {"", "", "es_UY.UTF-8", "", "", "US", "TAP TO START"},        // Spanish elsewhere keeps US
        {"", "es_MX.UTF-8", "en_US.UTF-8", "", "", "MX", "TOCA PARA COMENZAR"},  // LC_MESSAGES before LANG
        {"vi_VN.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "", "", "VN", "CHẠM ĐỂ BẮT ĐẦU"},  // LC_ALL first
        {"", "", "ja_BR.UTF-8", "", "", "BR", "TOQUE PARA COMEÇAR"},  // region BR before language Japanese
        {"", "", "zh_JP.UTF-8", "", "", "JP", "タップしてスタート"},      // Chinese with region JP
        {"", "", "zh_CN.UTF-8", "", "", "CN", "开始游戏"},
        {"", "", "id_ID.UTF-8", "", "", "ID", "KETUK UNTUK MULAI"},
        {"", "", "C.UTF-8", "", "", "US", "TAP TO START"},
        {"", "", "th_TH.UTF-8", "CL", "", "CL", "TOCA PARA EMPEZAR"},  // the player's choice wins
        {"", "", "th_TH.UTF-8", "XX", "", "TH", "แตะเพื่อเริ่ม"},        // a bad saved value is passed over
        {"", "", "th_TH.UTF-8", "CL", "PE", "PE", "TOCA PARA COMENZAR"},  // --region wins over both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll) + "|" + c.lcMessages + "|" + c.lang + "|" + c.saved + "|" + c.forced);
        // An empty entry removes the variable instead of setting it to an empty text, so the
        // locale of the machine running the tests cannot leak into a row.
        for (auto [name, value] : {std::pair{"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}}) {
            if (*value) ::setenv(name, value, 1);
            else ::unsetenv(name);
        }
        DeviceInfo::ResetOverrides();
        // The store lives through all the rows, so a choice saved for an earlier row has to be
        // deleted when a row has none.
        if (*c.saved) PrefStore::SetString(MultMgr::kLanguageKey, c.saved);
        else PrefStore::DeleteKey(MultMgr::kLanguageKey);
        // Set before Boot(), as the region is chosen during the boot. An empty text means that no
        // region is forced, and the saved choice or the locale decides.
        MultMgr::forcedCode = c.forced;
        LogCapture log;
        Boot();
        AnswerRemoteConfig("{}");
        ASSERT_TRUE(harness.RunUntil([&] { return LevelActive(); }, 600));
        EXPECT_EQ(MultMgr::Instance().GetLanguage(), c.code);
        // Compares an actual translated text too, which shows that the chosen code reaches the
        // text lookup and is not merely stored.
        EXPECT_EQ(MultMgr::GetText("main_start"), c.start);
        EXPECT_TRUE(log.Contains("region code " + std::string(c.code) + " from ")) << Dump(log);
        EXPECT_EQ(log.Count("缺=="), 0);
        // XX is not a known code, so the row expects the locale's TH and also a log line naming
        // the rejected value.
        if (std::string(c.saved) == "XX") {
            EXPECT_TRUE(log.Contains("the saved language \"XX\" is no region code")) << Dump(log);
        }
        Unlisten();
        Engine::Reset();
        Fresh();
    }
    // The forced code and the environment belong to the process, so they are put back for the
    // tests that run afterwards.
    MultMgr::forcedCode.clear();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) ::unsetenv(name);
    DeviceInfo::ResetOverrides();
}

TEST_F(BootTest, AGameManagerAlreadyInTheScenesIsUsed) {
    ASSERT_TRUE(OpenGameContent());
    // The manager has to exist before the engine component is added, because the engine looks for
    // one at that moment. No frame is run here, so the checks hold as soon as AddComponent
    // returns.
    GameManager* placed = GameObject::Create("PlacedManager")->AddComponent<GameManager>();
    GameObject::Create("Boot")->AddComponent<GameFrameEngine>();
    EXPECT_EQ(GameManager::Instance(), placed);
    // A manager made by the boot would be found under this name; its absence shows that no second
    // one was created.
    EXPECT_EQ(GameObject::Find("GameManager"), nullptr);
    // The manager found in the scene is moved under the boot object, whose name has changed from
    // Boot to GameFrameEngine.
    EXPECT_EQ(placed->transform().parent(), GameFrameEngine::Tr.get());
    EXPECT_EQ(GameFrameEngine::Tr->gameObject().name(), "GameFrameEngine");
}

TEST_F(BootTest, ALevelSceneThatCannotLoadFallsBackToLevelOne) {
    ASSERT_TRUE(OpenGameContent());
    // Scene numbers are one above level_sheet, so 4 asks for Level5, while the fixture supplies
    // Level1 only.
    PrefStore::SetString("PLAYER", R"({"level_sheet":4})");  // Level5 is not there
    LogCapture log;
    Boot();
    AnswerRemoteConfig("{}");
    ASSERT_TRUE(harness.RunUntil([&] { return LevelActive(); }, 600));
    EXPECT_TRUE(log.Contains("Levels/Level5.scene cannot be loaded; loading level 1 instead")) << Dump(log);
    // The flag stays false because the fallback scene did load.
    EXPECT_FALSE(GameManager::sceneLoadFailed);
}

TEST_F(BootTest, ConfigurationThatCannotBeReadOrUsedStopsTheBootAtOnce) {
    struct Case {
        const char* what;
        const char* asset;  // nullptr: no configuration asset
        const char* logged;
    };
    // The damaged text fails to parse and is reported like a missing asset. The unusable one
    // parses, but its car list is empty, so it gets as far as the table check and is reported with
    // the field's path.
    const Case cases[] = {
        {"missing", nullptr, "the configuration asset did not load"},
        {"damaged", "{ not json", "the configuration asset did not load"},
        {"unusable", R"({"carsExcelData": {"items": []}})", "carsExcelData.items: the car table is empty"},
    };
    const char* source = std::getenv("NL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The start scene without the game's configuration.
        test::ContentFixture content;
        // The start scene is the game's own, read from the source folder, while OpenGameContent()
        // is avoided because it would bring the real configuration with it.
        content.Add(GameFrameEngine::kStartScene, "Start.scene", "Scene",
                    test::TempDir::Read(std::string(source) + "/content/" + GameFrameEngine::kStartScene));
        if (c.asset) content.Add(ExcelMgr::kCoreSourceAddress, "SOCoreSource.asset", "SOCoreSource", c.asset);
        ASSERT_TRUE(content.Open());
        LogCapture log;
        Boot();
        // Waits for the failure flag, as no level will ever appear in these rows.
        ASSERT_TRUE(harness.RunUntil([] { return GameManager::bootFailed; }, 10));
        EXPECT_TRUE(log.Contains(c.logged)) << Dump(log);
        // Not even the load_begin event may have been sent.
        EXPECT_EQ(Tracked("load").size(), 0u);  // the boot went no further
        Unlisten();
        Engine::Reset();
        Fresh();
    }
}

}  // namespace
}  // namespace nl
