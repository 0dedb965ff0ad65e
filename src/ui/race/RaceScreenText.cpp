/*
 * Fills text table entries, writes labels with FixedMult's setter tried before the plain text, and
 * searches a view's tree by object name.
 */
#include "ui/race/RaceScreenText.h"

#include "data/FixedMult.h"
#include "data/MultMgr.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace nl {

std::string RaceScreenText::Format(const std::string& key, const std::string& arg) {
    std::string text = MultMgr::GetText(key);
    // With "{0}" in the entry, the argument takes the place of its first occurrence; otherwise the
    // entry is returned as it is.
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, arg);
    return text;
}

void RaceScreenText::Set(Text* label, const std::string& text) {
    if (!label) return;
    // The label's text is set directly only if there is no setter or it returns false.
    if (FixedMult::textSetter && FixedMult::textSetter(label->gameObject(), text)) return;
    label->text = text;
}

void RaceScreenText::SetMoney(Text* label, int amount) {
    Set(label, MultMgr::Instance().ExchangeRateConversion(float(amount), true));
}

Transform* RaceScreenText::FindDeep(Transform& root, const std::string& name) {
    for (int i = 0; i < root.childCount(); ++i) {
        Transform* child = root.GetChild(i);
        if (child->gameObject().name() == name) return child;
        // Goes down into this child before trying the next one, so the first match in tree order
        // wins.
        if (Transform* found = FindDeep(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace nl
