#pragma once
// The repair station scene loaded as the game loads it: the game's content with the generated car
// models and sprites, the configuration, a player record with coins, the SDK on a recording
// channel (adverts answer at once), the view manager's canvas; frames repeat exactly.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "data/DataMgr.h"
#include "data/ExcelMgr.h"
#include "data/Player_Data.h"
#include "frame/GameManager.h"
#include "frame/M_Operation.h"
#include "frame/MPI.h"
#include "frame/SceneMgr.h"
#include "platform/content/ContentStore.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/headless/Harness.h"
#include "platform/ui/Button.h"
#include "race/GarageCar.h"
#include "race/Game_SceneCtrl.h"
#include "race/UpCarGarage.h"
#include "sdk/SdkTestSupport.h"
#include "services/SdkMgr.h"
#include "services/SoundMgr.h"
#include "ui/UIMgr.h"
#include "ui/garage/U_GarageUp.h"
#include "world/WorldComponents.h"  // the generated scenes name them

namespace nl::test {

class StationFixture : public ::testing::Test {
protected:
    static constexpr const char* kStation = "Assets/QR7740/Scenes/RepairStation.scene";

    /// Sets the player record up before the scene opens (override to change it).
    virtual void PreparePlayer(Player_Data& p) { p.coin = 5000; }

    void SetUp() override {
        Log::SetEcho(std::getenv("NL_TEST_LOG") != nullptr);
        DeviceInfo::SetScreenSize(540, 960);
        Engine::SetWaitForWorkers(true);
        const char* src = std::getenv("NL_SOURCE_DIR");
        ASSERT_NE(src, nullptr) << "NL_SOURCE_DIR is set by CTest";
        std::string error;
        ASSERT_TRUE(ContentStore::Initialize(std::string(src) + "/content", &error)) << error;
        ASSERT_TRUE(ContentStore::Mount(NL_GENERATED_CONTENT_DIR, &error)) << error;
        ContentStore::Mount(NL_SPRITE_CONTENT_DIR, &error);
        MPI::Instance().Clear();
        Nimbo::NimboSdk::SetInstanceNull();
        Nimbo::SdkClassRegistry::Register("Nimbo.QLMGoogleSdk", [] { return std::make_unique<Nimbo::test::RecordingSdk>(); });
        Nimbo::AppConfigAsset asset;
        asset.CHANNEL = Nimbo::AppChannel::QLMGoogle;
        Nimbo::AppConfig::SetAsset(asset);
        // The game keeps both managers across scene loads (they hang under the boot object).
        SdkMgr::Instance()->SetAdvert(Ad_Type::TestAd);
        DontDestroyOnLoad(&SdkMgr::Instance()->gameObject());
        DontDestroyOnLoad(&GameManager::Instance()->gameObject());
        M_Operation::isOperation = 0;
        M_Operation::Instance().configs = OperationConfig();
        SoundMgr::Instance().ResetState();
        ExcelMgr::soCore.reset();
        bool configured = false;
        ExcelMgr::Initialize([&] { configured = true; });
        ASSERT_TRUE(h.WaitUntil([&] { return configured; }));
        SoundMgr::Instance().SetAudioConfig(ExcelMgr::soCore->audioConfig);
        DataMgr::Instance().playerData = std::make_unique<Player_Data>();
        player().AddCar(0);
        PreparePlayer(player());
        GameManager::Instance()->currentState = IngameState::Ingame_RepairStation;
        UIMgr::Instance().ResetState();
    }

    void TearDown() override {
        MPI::Instance().Clear();
        M_Operation::isOperation = 0;
        DataMgr::Instance().playerData.reset();
        ExcelMgr::soCore.reset();
        ContentStore::Reset();
        DeviceInfo::ResetOverrides();
        Engine::SetWaitForWorkers(false);
        Nimbo::NimboSdk::SetInstanceNull();
        Nimbo::SdkClassRegistry::Unregister("Nimbo.QLMGoogleSdk");
        Nimbo::AppConfig::Reload();
        Log::SetEcho(true);
    }

    /// Loads the station and waits until the car has driven in.
    void OpenStation() {
        bool loaded = false;
        SceneMgr::Instance().LoadSceneAsync(kStation, [&] { loaded = true; }, LoadSceneMode::Single, true);
        ASSERT_TRUE(h.WaitUntil([&] { return loaded && station() && station()->currentCar; }, 600));
        ASSERT_NE(view(), nullptr) << "the station has no upgrade view";
        h.RunFor(2.2f);
    }

    Player_Data& player() { return *DataMgr::Instance().playerData; }
    CarUpAttribute& record() { return *player().GetOwnCarAttribute(player().yxCar); }
    UpCarGarage* station() { return UpCarGarage::InstanceIfAny(); }
    U_GarageUp* view() { return station() ? dynamic_cast<U_GarageUp*>(station()->u_GarageUp.get()) : nullptr; }
    const CarsExcelItem& line() { return *ExcelMgr::soCore->carsExcelData.GetExcelItem(player().yxCar); }
    Nimbo::test::RecordingSdk* sdk() { return Nimbo::test::RecordingSdk::current; }

    /// After the close button: waits until the race scene it loads has set up (a load still in
    /// flight when the test ends would be cut off by the store's reset).
    bool RaceLoaded() {
        return h.WaitUntil([] { return Game_SceneCtrl::InstanceIfAny() && Game_SceneCtrl::InstanceIfAny()->isReady; }, 900);
    }
    /// Presses a button of the view as a finger does (its click handler).
    void Press(const std::string& name) {
        Button* b = view()->GetUIComponent<Button>(name);
        ASSERT_NE(b, nullptr) << name;
        b->Press();
        h.Step();
    }
    /// The text of a descendant of a track panel.
    std::string PanelText(int k, const std::string& path);
    /// How many tracked analytics events carry `key` = `value`.
    int Reported(const std::string& event, const std::string& key, const std::string& value);

    Harness h;
};

}  // namespace nl::test
