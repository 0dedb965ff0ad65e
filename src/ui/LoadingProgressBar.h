#pragma once
// The loading view's bar: the slider, the status line under it, a spinner that turns while it
// is shown, and the bar's value as a whole percentage.

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"

namespace nl {

class Slider;
class Text;

class LoadingProgressBar : public Behaviour {
public:
    /// The bar, 0..1.
    ObjRef<Slider> progress;
    /// The status line.
    ObjRef<Text> txt1;
    /// The spinner object.
    ObjRef<GameObject> quan;
    /// The bar object.
    ObjRef<GameObject> sliderBar;
    /// Shows the bar's value as "45%" (optional).
    ObjRef<Text> percentTxt;
    /// deg/s, how fast the spinner turns.
    float spinSpeed = 240;

    /// Sets the bar (values above 1 show full).
    void SetFill(float process);
    /// Empties the bar.
    void ResetFill() { SetFill(0); }
    /// Sets the status line, when there is one.
    void SetTxt(const std::string& txt);
    /// 0 bar only; 1 spinner and status line; 2 bar and spinner; 3 nothing; other values change nothing.
    void SetStateModel(int state);
    /// The bar's value.
    float Fill() const;

    void Update() override;

private:
    float spinAngle_ = 0;  // deg
};

NL_COMPONENT_ANCHOR(LoadingProgressBar);

}  // namespace nl
