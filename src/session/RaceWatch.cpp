#include "session/RaceWatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "frame/GameManager.h"
#include "frame/MPI.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/Game_SceneCtrl.h"
#include "race/Level.h"

namespace nl {

namespace {

// Counts the contacts of the car it sits on with other cars (opponents).
class OpponentContacts : public Behaviour {
public:
    int count = 0;
    void OnCollisionEnter(const Collision& c) override {
        GameObject* other = c.gameObject();
        if (!other || !other->CompareTag("Car")) return;
        CarRace* mine = gameObject().GetComponentInParent<CarRace>(true);
        if (other->GetComponentInParent<CarRace>(true) != mine) ++count;
    }
};

constexpr double kLoopExitMargin = 15;  // m past a loop's exit where it counts as driven out of
constexpr float kShoveWindow = 1.2f;    // s after a contact in which the car's move is measured

}  // namespace

RaceWatch::~RaceWatch() { End(); }

void RaceWatch::Begin(Game_SceneCtrl& ctrl, std::vector<std::pair<double, double>> loops, float roadWidth) {
    ctrl_ = &ctrl;
    halfWidth_ = 0.5f * roadWidth;
    loops_ = std::move(loops);
    car_ = ctrl.player ? ctrl.player->carMover.get() : nullptr;
    track_ = ctrl.currentLevel ? ctrl.currentLevel->sComputer.get() : nullptr;
    if (track_) length_ = std::max(1.0f, track_->CalculateLength());
    if (CarMover* car = car_.get()) {
        probe_ = car->gameObject().AddComponent<OpponentContacts>();
        reborn_ = car->rebornCount;
    }
    MPI::Instance().AddEventListener<float, int>("LevelProgress_Event", this, &RaceWatch::OnProgress);
    listening_ = true;
}

void RaceWatch::End() {
    if (!listening_) return;
    MPI::Instance().RemoveEventListener<float, int>("LevelProgress_Event", this, &RaceWatch::OnProgress);
    listening_ = false;
}

void RaceWatch::OnProgress(float, int rank) { lastRank_ = rank; }

void RaceWatch::Frame(double now, int resets) {
    CarMover* car = car_.get();
    SplineComputer* track = track_.get();
    if (!car || !track || !ctrl_) return;
    GameManager* gm = GameManager::Instance();
    if (!finished_ && gm->currentState == IngameState::Ingame_CompletedLevel) {
        finished_ = true;
        // The last place posted to the HUD came before the crossing in this frame.
        figures.hudPlace = lastRank_;
        figures.crossingPlace = 1 + opponentsOver_;
    }
    if (finished_) {
        End();
        return;
    }
    // Opponents over the line (a finished opponent is parked and no longer races).
    opponentsOver_ = 0;
    for (auto& ai : ctrl_->ais)
        if (ai && ai->carMover && !ai->carMover->activate) ++opponentsOver_;

    // Where the car is on the road: its fraction, its offset across and its height above (a
    // rebirth moved it: the projection starts afresh).
    if (car->rebornCount != reborn_) hint_.Reset();
    SplineSample s;
    const Vec3 pos = car->transform().position();
    track->Project(s, pos, hint_, 0.0, 1.0);
    const Vec3 rel = pos - s.position;
    const float across = glm::dot(rel, s.right);
    const float above = glm::dot(rel, s.up);
    const float speed = car->currentSpeed;
    const float halfWidth = halfWidth_ * std::max(1.0f, s.size);

    // Rebirths: after a crash, asked for by the driver, or a fall.
    if (car->isDead) deadSeen_ = true;
    const bool reborn = car->rebornCount != reborn_;
    if (reborn) {
        reborn_ = car->rebornCount;
        if (resets != resets_) {
            resets_ = resets;
        } else if (!deadSeen_) {
            ++figures.falls;
            if (offRoadSince_ >= 0) figures.fallSecondsMax = std::max(figures.fallSecondsMax, float(now - offRoadSince_));
        }
        if (shoveUntil_ >= 0 && shoveMove_ > 1.0f) {
            ++figures.shoves;
            figures.shoveMaxM = std::max(figures.shoveMaxM, shoveMove_);
        }
        if (offRoadSince_ >= 0 && !deadSeen_) figures.offRoadSecondsMax = std::max(figures.offRoadSecondsMax, float(now - offRoadSince_));
        deadSeen_ = false;
        offRoadSince_ = -1;
        inLoop_ = -1;
        exitLoop_ = -1;
        shoveUntil_ = -1;
    } else if (!car->isRestart && !car->isImpact && offRoadSince_ < 0 &&
               (std::abs(across) > halfWidth + 0.5f || above < -1.0f)) {
        offRoadSince_ = now;
    } else if (offRoadSince_ >= 0 && std::abs(across) <= halfWidth && above > -0.5f && !car->isRestart) {
        figures.offRoadSecondsMax = std::max(figures.offRoadSecondsMax, float(now - offRoadSince_));
        offRoadSince_ = -1;  // back on the road by itself
    }
    // Off the road still (the race ended with the car beside it, or in a deadly crash).
    if (offRoadSince_ >= 0 && !car->isDead && !car->isImpact)
        figures.offRoadSecondsMax = std::max(figures.offRoadSecondsMax, float(now - offRoadSince_));

    // Loops: entered when the fraction passes the entry, driven out of 15 m past the exit.
    const double p = s.percent;
    const double margin = kLoopExitMargin / length_;
    if (!reborn && progress_ >= 0 && p > progress_ && p - progress_ < 0.01) {
        if (inLoop_ < 0) {
            // A wreck sliding on over the entry (a deadly crash just before it) drives no loop.
            const bool driving = !car->isImpact && !car->isDead;
            for (size_t i = 0; driving && i < loops_.size(); ++i)
                if (progress_ < loops_[i].first && p >= loops_[i].first) {
                    inLoop_ = int(i);
                    ++figures.loopsEntered;
                    figures.loopSpeedMin = figures.loopsEntered == 1 ? speed : std::min(figures.loopSpeedMin, speed);
                }
        } else {
            figures.loopSpeedMin = std::min(figures.loopSpeedMin, speed);
            if (p >= loops_[size_t(inLoop_)].second + margin) {
                ++figures.loopsCompleted;
                figures.loopExitSpeedMin =
                    figures.loopsCompleted == 1 ? speed : std::min(figures.loopExitSpeedMin, speed);
                inLoop_ = -1;
            }
        }
    } else if (inLoop_ >= 0 && !reborn) {
        figures.loopSpeedMin = std::min(figures.loopSpeedMin, speed);
    }
    if (!car->isRestart) progress_ = p;

    // Opponent contacts and how far each moved the car off its own lane.
    // Off its lane: away from the lane it held at the contact and from the one it holds now
    // (a driver moving to a new lane is not pushed off the old one).
    const float lane = car->targetNextPositionX;
    float offLane = std::min(std::abs(across - lane), std::abs(across - shoveLane_));
    if (auto* probe = static_cast<OpponentContacts*>(probe_.get())) {
        if (probe->count != contactsSeen_) {
            if (std::getenv("NL_RACESIM_TRACE_CONTACTS"))
                for (auto& ai : ctrl_->ais)
                    if (ai && ai->carMover) {
                        const Vec3 d = ai->carMover->transform().position() - pos;
                        if (glm::length(d) < 8)
                            std::fprintf(stderr, "contact t=%.2f ahead=%.1f gap=%.1f me=%.0f lane=%.1f across=%.1f it=%.0f blocked=%d\n",
                                         now, glm::dot(d, s.direction), glm::dot(d, s.right), car->currentSpeed,
                                         car->targetNextPositionX, across, ai->carMover->currentSpeed,
                                         ai->carMover->aiBlocked ? 1 : 0);
                    }
            figures.contacts += probe->count - contactsSeen_;
            contactsSeen_ = probe->count;
            if (shoveUntil_ < 0) {
                shoveLane_ = lane;
                offLane = std::abs(across - lane);
                shoveBase_ = offLane;
                shoveMove_ = 0;
            }
            shoveUntil_ = now + kShoveWindow;
        }
    }
    if (shoveUntil_ >= 0) {
        shoveMove_ = std::max(shoveMove_, offLane - shoveBase_);
        if (now >= shoveUntil_) {
            if (shoveMove_ > 1.0f) {
                ++figures.shoves;
                figures.shoveMaxM = std::max(figures.shoveMaxM, shoveMove_);
            }
            shoveUntil_ = -1;
        }
    }
}

}  // namespace nl
