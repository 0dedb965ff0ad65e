/*
 * Static helpers that hold no state of their own: they read the current singletons on each call.
 * Label writes, money included, run through Set, so the region's text setter gets the first say.
 */
#include "ui/race/RaceScreenHelpers.h"

#include "data/DataMgr.h"
#include "data/FixedMult.h"
#include "data/MultMgr.h"
#include "frame/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace nl {

std::string RaceScreenHelpers::Format(const std::string& key, const std::string& arg) {
    std::string text = MultMgr::GetText(key);
    // Only the first "{0}" is replaced, and 3 is its length. A text without it comes back
    // unchanged.
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, arg);
    return text;
}

void RaceScreenHelpers::Set(Text* label, const std::string& text) {
    if (!label) return;
    // A true result means the setter has dealt with the label, so the plain write is skipped.
    if (FixedMult::textSetter && FixedMult::textSetter(label->gameObject(), text)) return;
    label->text = text;
}

void RaceScreenHelpers::SetMoney(Text* label, int amount) {
    Set(label, MultMgr::Instance().ExchangeRateConversion(float(amount), true));
}

Transform* RaceScreenHelpers::FindDeep(Transform& root, const std::string& name) {
    for (int i = 0; i < root.childCount(); ++i) {
        Transform* child = root.GetChild(i);
        if (child->gameObject().name() == name) return child;
        // A child's whole branch is searched before its next sibling. The root's own name is not
        // tested.
        if (Transform* found = FindDeep(*child, name)) return found;
    }
    return nullptr;
}

void RaceScreenHelpers::Show(const ObjRef<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

Player_Data* RaceScreenHelpers::Player() { return DataMgr::Instance().playerData.get(); }

IngameState RaceScreenHelpers::State() {
    const GameManager* gm = GameManager::InstanceIfAny();
    return gm ? gm->currentState : IngameState::Ingame_None;
}

}  // namespace nl
