/*
 * Gives a race its track length, grid, parking slots and finish position. Awake measures the
 * spline and collects the child transforms; Start then hides the end effects and sets up the road
 * material. During the race, contacts with the listed obstacles can be switched off and on again.
 */
#include "race/Level.h"

#include <string>

#include "frame/GameManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "race/Stunts.h"

namespace nl {

void Level::ShowEndFx(bool show) {
    for (auto& fx : end_fx)
        if (fx) fx->SetActive(show);
}

void Level::SetIgnoreLayerCollision(Collider& collider) {
    Log::Debug("SetIgnoreLayerCollision");
    for (auto& c : deathImpacts)
        if (c) Physics::IgnoreCollision(collider, *c, true);
}

// Reaches only obstacles still in deathImpacts, so the list must not be rebuilt between ignoring
// and restoring.
void Level::RestoreCollision(Collider& collider) {
    Log::Debug("RestoreCollision");
    for (auto& c : deathImpacts)
        if (c) Physics::IgnoreCollision(collider, *c, false);
}

void Level::FindDeathImpacts() {
    deathImpacts.clear();
    for (GameObject* go : GameObject::FindGameObjectsWithTag("Impact"))
        for (Collider* c : go->GetComponents<Collider>()) deathImpacts.emplace_back(c);
    Log::Debug("找到 " + std::to_string(deathImpacts.size()) + " 个Impact标签的碰撞体");
}

double Level::FinishPercent() {
    if (finishPercent_ >= 0) return finishPercent_;
    // Stored before the search, so a missing track or finish trigger is remembered as 1 too; the
    // first call must come after both exist.
    finishPercent_ = 1.0;
    SplineComputer* track = sComputer.get();
    if (!track) return finishPercent_;
    // Asked first in a rebirth frame: found without making a list.
    const auto finish = [](const Stunts* s) { return s->stuntType == StuntType::Finish; };
    if (Stunts* s = gameObject().FindInChildren<Stunts>(finish, true))
        finishPercent_ = track->Project(s->transform().position());
    return finishPercent_;
}

void Level::Awake() {
    if (sComputer) SplineLength = sComputer->CalculateLength(0.0, 1.0);
    if (Transform* s = transform().Find("StartPoint")) startPoint = s;
    if (Transform* e = transform().Find("EndPos")) EndPoint = e;
    startPoints.clear();
    if (startPoint)
        for (int i = 0; i < startPoint->childCount(); ++i) startPoints.emplace_back(startPoint->GetChild(i));
    // Covers only colliders listed by now; FindDeathImpacts sets no layer.
    for (auto& c : deathImpacts)
        if (c) c->gameObject().SetLayer(15);
}

void Level::Start() {
    ShowEndFx(false);
    if (road_mat) {
        GameManager* gm = GameManager::InstanceIfAny();
        // Without a game manager the road is treated like any tier but "high".
        const bool high = gm && gm->strMemory == "high";
        road_mat->SetFloat("_cullmode", high ? 0.0f : 2.0f);
    }
}

}  // namespace nl
