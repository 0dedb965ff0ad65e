#include "ui/race/RaceScreenHelpers.h"

#include "data/DataMgr.h"
#include "data/FixedMult.h"
#include "data/MultMgr.h"
#include "frame/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "services/Util.h"

namespace nl {

std::string RaceScreenHelpers::Format(const std::string& key, const std::string& arg) {
    std::string text = MultMgr::GetText(key);
    // Only the first "{0}" is replaced, and 3 is its length. A text without it comes back
    // unchanged.
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, arg);
    return text;
}

std::string RaceScreenHelpers::PlaceText(int place, int numberSize, int wordSize) {
    std::string pattern = MultMgr::PlacePattern(place);
    if (pattern.empty()) pattern = MultMgr::PlaceText(place).replace(0, std::to_string(place).size(), "{0}");
    auto sized = [](const std::string& text, int size) {
        if (text.empty() || size <= 0) return text;
        return "<size=" + std::to_string(size) + ">" + text + "</size>";
    };
    // An ordinal indicator ("2º", "2.º") is a raised small letter already: it goes at the number's size.
    auto word = [&](const std::string& text) {
        const bool indicator = text == "º" || text == ".º" || text == "ª" || text == ".ª";
        return sized(text, indicator ? numberSize : wordSize);
    };
    const size_t at = pattern.find("{0}");
    const std::string number = sized(std::to_string(place), numberSize);
    if (at == std::string::npos) return number + word(pattern);
    return word(pattern.substr(0, at)) + number + word(pattern.substr(at + 3));
}

void RaceScreenHelpers::Set(Text* label, const std::string& text) {
    if (!label) return;
    // A true result means the setter has dealt with the label, so the plain write is skipped.
    if (FixedMult::textSetter && FixedMult::textSetter(label->gameObject(), text)) return;
    label->text = text;
}

void RaceScreenHelpers::SetMoney(Text* label, int amount) {
    // A coin count in thousands groups in every language: the money text of the region (which
    // writes Japanese amounts in units of 万, ten thousand) would show 100 coins as "100万".
    Set(label, Util::IntToStrSeparate(amount));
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
