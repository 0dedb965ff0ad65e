/*
 * Replays a tape by setting up the process-wide engine, data and content state, loading the level
 * scene and stepping frames of fixed length until the tape ends, faults or reaches its finish. The
 * order matters: the player record names the level, content must be mounted before the
 * configuration loads, and the tape deck plays before the scene is requested. The engine settings,
 * records and content mounts stay in place after the run.
 */
#include "session/ReplaySession.h"

#include <filesystem>

#include "data/Common_Data.h"
#include "data/DataMgr.h"
#include "data/ExcelMgr.h"
#include "data/Player_Data.h"
#include "data/SOCoreSource.h"
#include "frame/GameManager.h"
#include "frame/GameStateData.h"
#include "platform/content/ContentStore.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "race/Game_SceneCtrl.h"
#include "race/InputControl.h"
#include "race/RaceTapeDeck.h"
#include "session/RaceSession.h"
#include "world/RaceContent.h"
#include "world/WorldComponents.h"

namespace nl {

namespace {
constexpr float kDt = 1.0f / 60.0f;  // the game records with --fixed-dt
}

ReplaySession::Result ReplaySession::Run(const RaceTape& tape, const std::string& contentRoot,
                                         const std::function<void(int, double)>& onFrame) {
    Result r;
    // Returns a copy of r with ran still false, so each early exit can be written as one return
    // statement.
    auto fail = [&](const std::string& why) {
        r.fault = why;
        Log::Error("ReplaySession: " + why);
        return r;
    };
    if (contentRoot.empty()) return fail("this build has no generated content to race the tape's level in");
    // The game's fixed-dt run: loads finish in the frame after they were asked for, the calendar is
    // the run's own, and cars come by address the game's way (no loader of our own).
    Engine::SetWaitForWorkers(true);
    Engine::SetHeadless(true);
    DateTime::SetRunClock(DateTime(2026, 1, 1, 12, 0, 0, 0, DateTimeKind::Utc));
    DataMgr& data = DataMgr::Instance();
    data.now = [] { return std::time_t(DateTime::UtcNow().EpochSeconds()); };
    std::string error;
    std::optional<Player_Data> player = Player_Data::FromText(tape.player, error);
    if (!player) return fail("the tape's player record does not read: " + error);
    data.playerData = std::make_unique<Player_Data>(std::move(*player));
    // A common record that does not read falls back to defaults, whereas an unreadable player
    // record ends the run.
    std::optional<Common_Data> common = Common_Data::FromText(tape.common, error);
    data.commonData = std::make_unique<Common_Data>(common ? std::move(*common) : Common_Data());
    GameStateData::Reset();
    GameManager* gm = GameManager::Instance();
    gm->strMemory = "mid";
    gm->currentState = IngameState::Ingame_None;
    InputControl::Instance();
    Game_SceneCtrl::carLoader = {};

    const std::string mainRoot = std::filesystem::path(RaceContent::DefaultDir()).parent_path().string();
    if (!(ContentStore::Initialize(mainRoot, &error) && ContentStore::Mount(contentRoot, &error))) return fail(error);
    SOCoreSource::RegisterAssetType();
    const ContentHandle config = ContentStore::LoadAssetAsync<SOCoreSource>(ExcelMgr::kCoreSourceAddress);
    config.WaitForCompletion();
    if (auto core = config.Result<SOCoreSource>())
        ExcelMgr::soCore = core;
    else
        return fail("the configuration asset did not load: " + config.OperationException());

    RaceTapeDeck::Play(tape, true);
    const ContentHandle scene = ContentStore::LoadSceneAsync(GameManager::LevelSceneAddress(data.playerData->level_sheet));
    // The deck's frame number stays negative until the scene arrives; the wait ends after 600
    // frames, which is 10 s of game time at 1/60 s each.
    for (int i = 0; i < 600 && RaceTapeDeck::frame() < 0; ++i) Engine::Frame(kDt);
    if (RaceTapeDeck::frame() < 0) {
        RaceTapeDeck::Stop();
        return fail("the level scene did not arrive (" + std::to_string(int(scene.Status())) + "): " + scene.OperationException());
    }
    const double t0 = Time::timeAsDouble();
    while (size_t(RaceTapeDeck::frame()) < tape.frames.size() && RaceTapeDeck::fault().empty()) {
        Engine::Frame(kDt);
        ++r.frames;
        if (onFrame) onFrame(r.frames, Time::timeAsDouble() - t0);
        // The first test matters for a tape without a finish: its finishFrame of -1 would equal
        // the deck's -1 and end the replay after one frame.
        if (RaceTapeDeck::finishFrame() >= 0 && RaceTapeDeck::finishFrame() == tape.finishFrame) break;
    }
    // Playing without a fault is enough for ran; finishFrame and place report this race and are
    // not compared with the tape here.
    r.ran = RaceTapeDeck::fault().empty();
    r.fault = RaceTapeDeck::fault();
    r.finishFrame = RaceTapeDeck::finishFrame();
    r.place = RaceTapeDeck::place();
    RaceTapeDeck::Stop();
    return r;
}

}  // namespace nl
