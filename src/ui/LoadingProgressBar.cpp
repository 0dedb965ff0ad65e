/*
 * Drives the parts of a loading bar: its value and percentage, the status text, the spinner and
 * which of them are visible. A part that is not assigned is skipped. The value lives in the slider
 * alone, so Fill returns 0 without one.
 */
#include "ui/LoadingProgressBar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace nl {

NL_REGISTER_COMPONENT(LoadingProgressBar, "LoadingProgressBar",
    .Field("progress", &LoadingProgressBar::progress)
    .Field("txt1", &LoadingProgressBar::txt1)
    .Field("quan", &LoadingProgressBar::quan)
    .Field("sliderBar", &LoadingProgressBar::sliderBar)
    .Field("percentTxt", &LoadingProgressBar::percentTxt)
    .Field("spinSpeed", &LoadingProgressBar::spinSpeed));

void LoadingProgressBar::SetFill(float process) {
    if (progress) progress->SetValue(process);
    // Rounded down, so 0.999 still shows 99% and a value below 0 shows 0%. The clamp covers only
    // this text; the slider gets the value as passed.
    if (percentTxt) percentTxt->text = std::to_string(int(std::floor(std::clamp(process, 0.0f, 1.0f) * 100.0f))) + "%";
}

float LoadingProgressBar::Fill() const { return progress ? progress->value() : 0.0f; }

void LoadingProgressBar::SetTxt(const std::string& txt) {
    if (txt1) txt1->text = txt;
}

void LoadingProgressBar::SetStateModel(int state) {
    auto show = [](const ObjRef<GameObject>& go, bool on) {
        if (go) go->SetActive(on);
    };
    GameObject* text = txt1 ? &txt1->gameObject() : nullptr;
    switch (state) {
        case 0:
            show(sliderBar, true), show(quan, false);
            if (text) text->SetActive(false);
            break;
        case 1:
            show(sliderBar, false), show(quan, true);
            if (text) text->SetActive(true);
            break;
        case 2:
            // The status line is left alone here, so it stays as visible or hidden as the state
            // before made it.
            show(sliderBar, true), show(quan, true);
            break;
        case 3:
            show(sliderBar, false), show(quan, false);
            if (text) text->SetActive(false);
            break;
        default:
            break;
    }
}

void LoadingProgressBar::Update() {
    // Also false while a parent is hidden; the angle is then kept and the turn goes on from there.
    if (quan && quan->activeInHierarchy()) {
        // Unscaled time keeps the spinner turning when the time scale is 0. The remainder keeps
        // the angle within one turn: at 240 deg/s a frame of 0.05 s takes -355 to -367, which
        // becomes -7.
        spinAngle_ = std::fmod(spinAngle_ - spinSpeed * Time::unscaledDeltaTime(), 360.0f);
        quan->transform().SetLocalEulerAngles(Vec3(0, 0, spinAngle_));
    }
}

}  // namespace nl
