#pragma once
// A one-line text box. A click puts the keyboard on it (it becomes the selected object); typed
// text is added at the end, Backspace removes the last character, Return or a click elsewhere
// ends the edit (`onEndEdit`). Its text component shows the text (dots for passwords) and the
// placeholder shows while it is empty. `characterLimit` counts characters, not bytes; the content
// type drops what does not fit (digits only for numbers).
//
// Typed text comes from the platform's text input (SubmitText, UTF-8, Chinese included) and, on
// keyboards without it, from the letter, digit and space keys of Input.

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace nl {

class Text;

enum class ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2, Alphanumeric = 3, Password = 4 };

class InputField : public Selectable, public IPointerClickHandler {
public:
    ObjRef<Text> textComponent;
    ObjRef<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    /// Most characters (0: no limit).
    int characterLimit = 0;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    /// Sets the text (filtered and cut to the limit) and tells onValueChanged when it changed.
    void SetText(const std::string& text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    /// Text typed on the platform's keyboard, for the focused field (UTF-8).
    static void SubmitText(const std::string& utf8);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerClick(PointerEventData& e) override;

    static bool RegisterType();

private:
    std::string Filter(const std::string& utf8) const;
    void Append(const std::string& utf8);
    void Show();
    std::string text_;
    bool focused_ = false;
    float caretBlink_ = 0;
};

NL_COMPONENT_ANCHOR(InputField);

}  // namespace nl
