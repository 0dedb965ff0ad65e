#pragma once
// A small race for the race tests: a straight 900 m level (optionally with deadly obstacles) with
// the player's car and `opponents` opponents set up by the race controller, the SDK on a recording
// channel, and the race's sounds captured.

#include <string>
#include <vector>

#include "frame/GameManager.h"
#include "frame/MPI.h"
#include "frame/M_Operation.h"
#include "platform/core/Time.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/Game_SceneCtrl.h"
#include "race/Level.h"
#include "race/RaceSounds.h"
#include "race/RacerCamera.h"
#include "sdk/SdkTestSupport.h"
#include "session/RaceSession.h"
#include "world/RaceContent.h"

namespace nl::testing {

/// The recording channel, writing into the fixture's own lists (they outlive any SDK instance).
class CaptureSdk : public Nimbo::test::RecordingSdk {
public:
    std::vector<Event>* events = nullptr;
    void Track(const std::string& eventName, const Nimbo::KVItems& items, Nimbo::EventLevel) override {
        if (events) events->push_back({eventName, items.ToJson()});
    }
};

class RaceWorld : public ::testing::Test {
protected:
    Harness h;
    RaceContent content;
    RaceSession session;
    std::vector<std::string> sounds;
    std::vector<Nimbo::test::RecordingSdk::Event> events;
    /// Obstacle zones with pushable props for the next Build.
    std::vector<TrackRecipe::Zone> zones;

    void SetUp() override {}
    void TearDown() override {
        MPI::Instance().Clear();
        RaceSounds::playOnce = nullptr;
        Game_SceneCtrl::carLoader = nullptr;
        M_Operation::Instance().configs = OperationConfig{};
        Nimbo::NimboSdk::SetInstanceNull();
        Nimbo::SdkClassRegistry::Unregister("Nimbo.QLMGoogleSdk");
        Nimbo::AppConfig::Reload();
    }

    /// Builds and sets up the race; `impacts` puts deadly obstacles on the road, `hovers` hover
    /// racers beside the grid.
    void Build(int opponents, std::vector<TrackRecipe::Impact> impacts = {},
               std::vector<TrackRecipe::HoverRacer> hovers = {}) {
        Log::SetEcho(false);
        MPI::Instance().Clear();  // listeners of earlier tests' objects
        Nimbo::NimboSdk::SetInstanceNull();
        Nimbo::SdkClassRegistry::Register("Nimbo.QLMGoogleSdk", [this] {
            auto sdk = std::make_unique<CaptureSdk>();
            sdk->events = &events;
            return sdk;
        });
        Nimbo::AppConfigAsset asset;
        asset.CHANNEL = Nimbo::AppChannel::QLMGoogle;
        Nimbo::AppConfig::SetAsset(asset);
        std::string error;
        ASSERT_TRUE(content.Load(RaceContent::DefaultDir(), error)) << error;
        TrackRecipe r;
        r.level = 1;
        for (int i = 0; i < opponents; ++i) r.opponents.push_back(0);
        r.segments.push_back({TrackRecipe::Segment::Kind::Straight, 900});
        r.impacts = std::move(impacts);
        r.zones = zones;
        r.hovers = std::move(hovers);
        content.levels = {r};
        RaceSounds::playOnce = [this](std::string_view s) { sounds.emplace_back(s); };
        session.headless = false;  // the camera, trails and effects run as with a window
        ASSERT_TRUE(session.Setup(content, 1, 7));
    }
    Game_SceneCtrl* ctrl() const { return session.ctrl(); }
    CarMover* player() const { return ctrl()->player->carMover.get(); }
    CarMover* opponent(size_t i) const { return ctrl()->ais[i]->carMover.get(); }
    SplineComputer* track() const { return ctrl()->currentLevel->sComputer.get(); }
    GameManager* gm() const { return GameManager::Instance(); }

    /// Freezes `car` at track fraction `p`, `x` m off the centre line.
    void Put(CarMover* car, double p, float x = 0, float up = 0.8f) {
        const SplineSample s = track()->Evaluate(p);
        car->body()->SetIsKinematic(true);
        car->transform().SetPositionAndRotation(s.position + s.right * x + s.up * up, s.rotation());
    }
    /// "level" events whose key `key` is `value`.
    int LevelEvents(const std::string& key, const std::string& value) const {
        int n = 0;
        for (const auto& e : events)
            if (e.name == "level" && e.items.contains(key) && e.items[key].is_string() && e.items[key] == value) ++n;
        return n;
    }
    int Count(const std::string& sound) const { return int(std::count(sounds.begin(), sounds.end(), sound)); }
};

}  // namespace nl::testing
