#pragma once
// Who holds the phone in a headless race: the input the player's car gets each frame, written to
// the same input singleton a finger writes (throttle, the lateral drag position, the HUD's nitro
// and reset).
//
//   autopilot  throttle held, the lane aimed back across the centre line every frame, nitro spread
//              over the race, a reset after 5 s without headway: the tool that drives perfectly.
//   hold       throttle held, never steers, never fires nitro, never resets: the one-thumb player.
//   lazy       a person steering toward the centre: sees the car's offset 0.25 s late, leaves it
//              alone inside a dead band, corrects with a thumb that moves at finger speed and
//              never rests on the same spot, and now and then looks away and corrects late;
//              resets after 6 s without headway.
//   nitro      as lazy, and fires nitro (the HUD button) whenever it has a charge and no boost runs.
//
// Each model draws its noise from its own generator seeded by the race's seed, so a race repeats
// exactly and the game's own random draws stay as they are.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace nl {

class Game_SceneCtrl;

class PlaytestDriver {
public:
    enum class Model { Autopilot, Hold, Lazy, Nitro };

    /// "autopilot", "hold", "lazy", "nitro"; std::nullopt for any other name.
    static std::optional<Model> FromName(const std::string& name);
    static const char* Name(Model model);
    /// The names, for usage lines: "autopilot|hold|lazy|nitro".
    static const char* Names();

    explicit PlaytestDriver(Model model = Model::Autopilot, uint32_t seed = 1);

    /// Once per frame before the frame runs: reads the player's car and writes the input.
    /// `nitroStock` is the stock the race started with (the autopilot spreads it over the race).
    void Drive(Game_SceneCtrl& ctrl, int nitroStock);

    Model model() const { return model_; }
    /// HUD resets this driver asked for.
    int resets() const { return resets_; }

private:
    void Autopilot(Game_SceneCtrl& ctrl, int nitroStock);
    void Person(Game_SceneCtrl& ctrl);
    /// Uniform in [0, 1).
    float Next();
    /// A reset after `seconds` without headway (not while crashed or frozen).
    void ResetWhenStuck(Game_SceneCtrl& ctrl, double seconds);

    Model model_;
    uint64_t state_;
    double stuckSince_ = -1;
    float stuckProgress_ = 0;
    int resets_ = 0;
    // The lazy thumb: offsets seen, 0.25 s of frames back; where the thumb wants to be and is.
    static constexpr int kDelayFrames = 15;
    std::array<float, kDelayFrames> seen_{};
    int seenAt_ = 0;
    int frames_ = 0;
    float rest_ = 0;        ///< where the thumb drifts when left alone, m of lane
    float goal_ = 0;        ///< lane the thumb is moving to, m
    float lane_ = 0;        ///< lane the thumb holds now, m
    float lapseLeft_ = 0;   ///< s of looking away left
    bool correcting_ = false;
};

}  // namespace nl
