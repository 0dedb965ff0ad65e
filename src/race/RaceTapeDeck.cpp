/*
 * Records a race's input or feeds a recorded one back, with all state in one static Deck. Record
 * and Play clear the deck and make sure its two engine hooks exist; SceneArrived then only marks
 * the race as pending, and the input hook runs Begin, which opens frame 0. During a frame the
 * car's reads go through Accelerating and Shift, and the controller's commands through Carried or
 * DueCommands. EndOfFrame notes the finish, closes the frame and sets up the next one. While
 * playing, the first mismatch is kept as the fault and the race runs on.
 */
#include "race/RaceTapeDeck.h"

#include <sstream>

#include "data/Common_Data.h"
#include "data/DataMgr.h"
#include "data/Player_Data.h"
#include "frame/GameManager.h"
#include "frame/GameStateData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "services/Util.h"

namespace nl {

namespace {

// The finish frame and place here belong to the running race; the tape has its own pair, so
// playback can compare the two.
struct Deck {
    RaceTapeDeck::Mode mode = RaceTapeDeck::Mode::Off;
    std::string path;
    RaceTape tape;
    bool restoreStart = false;
    bool pending = false;   // the race scene arrived; the tape begins at the next frame's input
    int arrivedLevel = 0;
    bool arrived = false;   // the tape has begun (frame 0 on)
    bool saved = false;
    int frame = -1;
    size_t accRead = 0, shiftRead = 0;  // cursors into the current frame (playing)
    int finishFrame = -1, place = 0;
    std::string fault;
    int hook = -1, inputHook = -1;
};

Deck& D() {
    static Deck d;
    return d;
}

// Keeps the first fault only, the point where race and tape parted; later mismatches may just
// follow from it.
void Fault(const std::string& why) {
    Deck& d = D();
    if (!d.fault.empty()) return;
    d.fault = "frame " + std::to_string(d.frame) + ": " + why;
    Log::Error("RaceTapeDeck: " + d.fault);
}

void SaveTape() {
    Deck& d = D();
    // After a recorded finish EndOfFrame calls this again every frame, and the flag makes it write
    // once. It is set before the write, so a failed write is not tried again.
    if (d.saved || d.path.empty()) return;
    d.saved = true;
    d.tape.finishFrame = d.finishFrame;
    d.tape.place = d.place;
    std::string error;
    if (d.tape.Save(d.path, error))
        Log::Info("race tape written: " + d.path + " (" + std::to_string(d.tape.frames.size()) + " frames, finished in frame " +
                  std::to_string(d.finishFrame) + ", place " + std::to_string(d.place) + ")");
    else
        Log::Error("RaceTapeDeck: " + error);
}

// End of every frame after the arrival: the finish, then the next frame's time scale.
void EndOfFrame() {
    Deck& d = D();
    if (!d.arrived || d.mode == RaceTapeDeck::Mode::Off) return;
    const GameManager* gm = GameManager::InstanceIfAny();
    // The finish is taken once, in the first frame that ends in the completed state.
    if (d.finishFrame < 0 && gm && gm->currentState == IngameState::Ingame_CompletedLevel) {
        d.finishFrame = d.frame;
        d.place = GameStateData::rank;
        if (d.mode == RaceTapeDeck::Mode::Play) {
            const bool same = d.finishFrame == d.tape.finishFrame && d.place == d.tape.place;
            Log::Info("race tape played: finished in frame " + std::to_string(d.finishFrame) + ", place " +
                      std::to_string(d.place) + (same ? ", as recorded" : ", NOT as recorded (frame " +
                      std::to_string(d.tape.finishFrame) + ", place " + std::to_string(d.tape.place) + ")"));
        }
    }
    if (d.mode == RaceTapeDeck::Mode::Record) {
        // No frame is added after the finish, so the finish frame is the last on the tape: a
        // finish in frame 2 leaves 3 frames.
        if (d.finishFrame >= 0) {
            SaveTape();
            return;
        }
        // The next frame is opened now, so its reads have a place to go. It takes the time scale
        // in force at this point, the same point where playback sets it.
        RaceTape::Frame next;
        next.timeScale = Time::timeScale();
        d.tape.frames.push_back(std::move(next));
        ++d.frame;
        return;
    }
    // Playing: every read of the frame came from the tape.
    if (size_t(d.frame) < d.tape.frames.size()) {
        const RaceTape::Frame& f = d.tape.frames[size_t(d.frame)];
        // Catches too few reads: with "110" on the tape and two throttle reads made, the cursor
        // stands at 2 of 3. Too many are caught in Accelerating and Shift.
        if (d.accRead != f.accelerating.size() || d.shiftRead != f.shifts.size())
            Fault("the car read its input " + std::to_string(d.accRead) + "/" + std::to_string(d.shiftRead) +
                  " times, the tape holds " + std::to_string(f.accelerating.size()) + "/" + std::to_string(f.shifts.size()));
    }
    // The count goes on past the end of the tape; Current then gives null and the next read
    // faults.
    ++d.frame;
    d.accRead = d.shiftRead = 0;
    if (size_t(d.frame) < d.tape.frames.size()) Time::SetTimeScale(d.tape.frames[size_t(d.frame)].timeScale);
}

// Null before the race begins and past the tape's end. The pointer goes into a vector that grows
// at the end of a recorded frame, so don't keep it across frames.
RaceTape::Frame* Current() {
    Deck& d = D();
    if (!d.arrived || d.frame < 0 || size_t(d.frame) >= d.tape.frames.size()) return nullptr;
    return &d.tape.frames[size_t(d.frame)];
}

void Begin();

// Clears everything but the hook ids. Were those lost, the next call would add the hooks again and
// each frame would be counted twice.
void Reset(RaceTapeDeck::Mode mode) {
    Deck& d = D();
    const int hook = d.hook, inputHook = d.inputHook;
    d = Deck();
    d.hook = hook;
    d.inputHook = inputHook;
    d.mode = mode;
    if (d.hook < 0) d.hook = Engine::AddHook(EnginePhase::EndOfFrame, EndOfFrame, -100);
    // Right after the frame's main-thread queue, before any Start or Update: the same point of
    // the frame whichever way the scene arrived (a routine of the loading screen in the game, the
    // queue in racesim).
    if (d.inputHook < 0) d.inputHook = Engine::AddHook(EnginePhase::Input, [] { if (D().pending) Begin(); }, -10000);
}

}  // namespace

void RaceTapeDeck::Record(const std::string& path) {
    Reset(Mode::Record);
    // Must follow Reset, which empties the path.
    D().path = path;
}

void RaceTapeDeck::Play(RaceTape tape, bool restoreStart) {
    Reset(Mode::Play);
    D().tape = std::move(tape);
    D().restoreStart = restoreStart;
}

void RaceTapeDeck::Stop() { Reset(Mode::Off); }

void RaceTapeDeck::WriteUnfinished() {
    Deck& d = D();
    if (d.mode != Mode::Record || d.saved) return;
    if (!d.arrived) {
        Log::Warning("no race tape written: no race began");
        return;
    }
    // The last frame was opened at the end of the one before, so it may hold only part of its
    // reads, or none.
    Log::Warning("the race did not finish: its tape so far is written");
    SaveTape();
}

RaceTapeDeck::Mode RaceTapeDeck::mode() { return D().mode; }

void RaceTapeDeck::SceneArrived(int level) {
    Deck& d = D();
    // One deck takes one race: a second arrival is ignored until Record or Play resets it.
    if (d.mode == Mode::Off || d.arrived || d.pending) return;
    d.pending = true;
    d.arrivedLevel = level;
}

namespace {

void Begin() {
    Deck& d = D();
    const int level = d.arrivedLevel;
    d.pending = false;
    d.arrived = true;
    d.frame = 0;
    if (d.mode == RaceTapeDeck::Mode::Record) {
        d.tape = RaceTape();
        d.tape.level = level;
        d.tape.clock = Engine::GetClock();
        std::ostringstream random;
        // The stream operators write and read the generator's whole state as text, so the restored
        // one continues with the same numbers.
        random << Util::Random();
        d.tape.random = random.str();
        const DataMgr& data = DataMgr::Instance();
        if (data.playerData) d.tape.player = data.playerData->ToJson().dump();
        if (data.commonData) d.tape.common = data.commonData->ToJson().dump();
        // Frame 0 has to exist before the first read; EndOfFrame opens only the frames after it.
        RaceTape::Frame first;
        first.timeScale = Time::timeScale();
        d.tape.frames.push_back(std::move(first));
        Log::Info("recording the race of level " + std::to_string(level) + " into " + d.path);
        return;
    }
    // A wrong level is reported but does not stop the playback.
    if (level != d.tape.level) Fault("the tape is of level " + std::to_string(d.tape.level) + ", this is level " + std::to_string(level));
    // Only the clocks and the generator are put back here; the tape's player and common records
    // are not applied.
    if (d.restoreStart) {
        Engine::SetClock(d.tape.clock);
        std::istringstream random(d.tape.random);
        random >> Util::Random();
        if (!random) Fault("the tape's random generator state does not read");
    }
    // EndOfFrame sets the scale from frame 1 on, so frame 0 gets its own here.
    if (!d.tape.frames.empty()) Time::SetTimeScale(d.tape.frames[0].timeScale);
}

}  // namespace

// Recording notes the live value and returns it unchanged. Playing ignores it once the race has
// begun: "110" answers true, true, false, and a fourth read in that frame faults and returns
// false. Before that, and with the deck off, the live value passes through.
bool RaceTapeDeck::Accelerating(bool live) {
    Deck& d = D();
    RaceTape::Frame* f = Current();
    if (d.mode == Mode::Record) {
        if (f) f->accelerating += live ? '1' : '0';
        return live;
    }
    if (d.mode == Mode::Play && d.arrived) {
        if (!f || d.accRead >= f->accelerating.size()) {
            Fault("the car read the throttle more often than the tape holds");
            return false;
        }
        return f->accelerating[d.accRead++] == '1';
    }
    return live;
}

// Works as Accelerating does, with its own cursor, so the order between throttle and lane reads is
// not kept. A read past the tape gives 0, no lane movement.
float RaceTapeDeck::Shift(float live) {
    Deck& d = D();
    RaceTape::Frame* f = Current();
    if (d.mode == Mode::Record) {
        if (f) f->shifts.push_back(live);
        return live;
    }
    if (d.mode == Mode::Play && d.arrived) {
        if (!f || d.shiftRead >= f->shifts.size()) {
            Fault("the car read the lane input more often than the tape holds");
            return 0;
        }
        return f->shifts[d.shiftRead++];
    }
    return live;
}

void RaceTapeDeck::Carried(char command) {
    if (D().mode != Mode::Record) return;
    if (RaceTape::Frame* f = Current()) f->commands += command;
}

// Nothing is used up: a second call in the same frame returns the same commands, so the caller
// should carry them out once per frame.
std::string RaceTapeDeck::DueCommands() {
    if (D().mode != Mode::Play) return "";
    const RaceTape::Frame* f = Current();
    return f ? f->commands : "";
}

int RaceTapeDeck::frame() { return D().frame; }
int RaceTapeDeck::finishFrame() { return D().finishFrame; }
int RaceTapeDeck::place() { return D().place; }
const std::string& RaceTapeDeck::fault() { return D().fault; }
// Refers to the deck's own tape, whose contents are replaced by Record, Play, Stop and the start
// of a recording.
const RaceTape& RaceTapeDeck::tape() { return D().tape; }

}  // namespace nl
