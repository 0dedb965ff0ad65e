/*
 * Keeps the typed string of a text box, filters what is added to it and mirrors it into the text
 * and placeholder components. Input arrives through SubmitText or the key polling in Update, and
 * both end in Append, which filters, redraws and then notifies listeners. An edit lasts while the
 * field is focused and its object stays selected in the event system. Losing the selection,
 * pressing elsewhere, Return or disabling the field all end it through DeactivateInputField.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RichText.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace nl {
namespace {

size_t CodePoints(const std::string& s) { return RichText::DecodeUtf8(s).size(); }

}  // namespace

std::string InputField::Filter(const std::string& utf8) const {
    std::string out;
    // Counting starts from the stored text because the result is meant to be appended to it. With
    // a limit of 5 and "abc" stored, "defg" yields "de".
    size_t count = CodePoints(text_);
    bool hasDot = text_.find('.') != std::string::npos;
    for (char32_t cp : RichText::DecodeUtf8(utf8)) {
        if (cp < 0x20 || cp == 0x7F || cp == U'\uFFFD') continue;  // controls and broken bytes
        if (characterLimit > 0 && count >= size_t(characterLimit)) break;
        const bool digit = cp >= U'0' && cp <= U'9';
        switch (contentType) {
            case ContentType::IntegerNumber:
                // count grows only for kept characters, so a minus is accepted until something has
                // been kept: "a-5" on an empty field becomes "-5".
                if (!digit && !(cp == U'-' && count == 0)) continue;
                break;
            case ContentType::DecimalNumber:
                if (cp == U'.') {
                    if (hasDot) continue;
                    hasDot = true;
                } else if (!digit && !(cp == U'-' && count == 0)) {
                    continue;
                }
                break;
            case ContentType::Alphanumeric:
                if (!digit && !((cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z'))) continue;
                break;
            default: break;
        }
        RichText::AppendUtf8(out, cp);
        ++count;
    }
    return out;
}

void InputField::SetText(const std::string& t) {
    const std::string old = text_;
    // Cleared first so that Filter counts the limit, the dot and the leading minus from an empty
    // field. Listeners hear about the change only if the filtered result differs from the old
    // text.
    text_.clear();
    text_ = Filter(t);
    Show();
    if (text_ != old) onValueChanged.Invoke(text_);
}

void InputField::Append(const std::string& utf8) {
    const std::string add = Filter(utf8);
    if (add.empty()) return;
    text_ += add;
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::Show() {
    if (Text* t = textComponent.get()) {
        std::string shown;
        if (contentType == ContentType::Password) {
            for (size_t i = CodePoints(text_); i > 0; --i) shown += "*";
        } else {
            shown = text_;
        }
        // A caret while editing, blinking twice a second.
        if (focused_ && std::fmod(caretBlink_, 1.0f) < 0.5f) shown += "|";
        t->supportRichText = false;  // what the player types is shown as typed
        t->text = shown;
    }
    // The placeholder also hides while an empty field is being edited, leaving only the caret.
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty() && !focused_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
    // Restarting the blink makes the caret visible at once.
    caretBlink_ = 0;
    // Moving the selection here also ends an edit in another field, which notices the loss in its
    // own Update.
    EventSystem::SetSelectedGameObject(&gameObject());
    Show();
}

void InputField::DeactivateInputField() {
    // Lets OnDisable call this unconditionally, and keeps onEndEdit to one call per edit.
    if (!focused_) return;
    focused_ = false;
    // Cleared only if it is still this object, so a newly selected object keeps its selection.
    if (EventSystem::currentSelectedGameObject() == &gameObject()) EventSystem::SetSelectedGameObject(nullptr);
    Show();
    onEndEdit.Invoke(text_);
}

void InputField::SubmitText(const std::string& utf8) {
    // Text is dropped unless the selected object has a field that is focused, active and enabled.
    GameObject* sel = EventSystem::currentSelectedGameObject();
    if (!sel) return;
    if (auto* f = sel->GetComponent<InputField>(); f && f->focused_ && f->isActiveAndEnabled()) f->Append(utf8);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    // Another object took the keyboard (a click elsewhere on the UI or on nothing).
    GameObject* pressed = Input::GetMouseButtonDown(0) ? EventSystem::RaycastTop(Input::mousePosition()) : &gameObject();
    // Without a press this frame, pressed is this object and the test passes. A hit on a child,
    // such as the text, counts as here; a press that hits nothing ends the edit.
    const bool pressedHere = pressed && (pressed == &gameObject() || pressed->transform().IsChildOf(&transform()));
    if (EventSystem::currentSelectedGameObject() != &gameObject() || !pressedHere) {
        DeactivateInputField();
        return;
    }
    caretBlink_ += Time::unscaledDeltaTime();
    if (Input::GetKeyDown(KeyCode::Return)) {
        DeactivateInputField();
        return;
    }
    if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
        // Removes a whole code point; dropping one byte would leave broken UTF-8 after a
        // multi-byte character.
        std::u32string cps = RichText::DecodeUtf8(text_);
        cps.pop_back();
        std::string s;
        for (char32_t cp : cps) RichText::AppendUtf8(s, cp);
        text_ = s;
        onValueChanged.Invoke(text_);
    }
    // Keys of keyboards that give no text input.
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    // Letters and digits are derived by offset, so their key codes must be consecutive. The result
    // goes through Append, so the content type and limit still apply.
    std::string typed;
    for (int k = int(KeyCode::A); k <= int(KeyCode::Z); ++k)
        if (Input::GetKeyDown(KeyCode(k))) typed.push_back(char((shift ? 'A' : 'a') + (k - int(KeyCode::A))));
    for (int k = int(KeyCode::Alpha0); k <= int(KeyCode::Alpha9); ++k)
        if (Input::GetKeyDown(KeyCode(k))) typed.push_back(char('0' + (k - int(KeyCode::Alpha0))));
    if (Input::GetKeyDown(KeyCode::Space)) typed.push_back(' ');
    if (!typed.empty()) Append(typed);
    // Redrawn on each focused frame because the caret depends on the advancing blink time.
    Show();
}

bool InputField::RegisterType() {
    // "text" is bound to text_ itself rather than to SetText; OnEnable then shows the value.
    ComponentRegistry::Register<InputField>("InputField")
        .Field("text", &InputField::text_)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("contentType", &InputField::contentType)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("interactable", &InputField::interactable)
        .Field("transition", &InputField::transition)
        .Field("targetGraphic", &InputField::targetGraphic)
        .Field("normalColor", &InputField::normalColor)
        .Field("highlightedColor", &InputField::highlightedColor)
        .Field("pressedColor", &InputField::pressedColor)
        .Field("disabledColor", &InputField::disabledColor)
        .Field("fadeDuration", &InputField::fadeDuration);
    return true;
}

// A namespace-scope const is internal to its source file by default; this declaration gives it
// external linkage. Its initialiser performs the registration.
extern const bool nlRegistered_InputField;
const bool nlRegistered_InputField = InputField::RegisterType();

}  // namespace nl
