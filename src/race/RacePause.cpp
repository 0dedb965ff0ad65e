#include "race/RacePause.h"

#include <exception>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceInfo.h"
#include "platform/input/Input.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/UiFocus.h"
#include "race/InputControl.h"
#include "race/UIEventSystems.h"
#include "sdk/NimboSdk.h"

namespace nl {

namespace {

// The RacePause enabled last; the static queries answer through it, and it is null while none is
// enabled.
RacePause* gActive = nullptr;

// Back (Escape, a controller's B) and Start resume; Q and a controller's Back quit at once.
bool ResumePressed() { return UiFocus::cancel() || Input::GetGamepadButtonDown(GamepadButton::Start); }

bool QuitPressed() { return Input::GetKeyDown(KeyCode::Q) || Input::GetGamepadButtonDown(GamepadButton::Back); }

void DrawButton(const Rect& r, const char* label, const Color& fill, float scale) {
    UiDrawList::DrawRect(r, fill);
    TextStyle style;
    style.fontSize = 34 * scale;
    style.bold = true;
    style.alignment = TextAnchor::MiddleCenter;
    style.wrap = false;
    UiDrawList::DrawText(label, r, style);
}

}  // namespace

// The resuming frame counts as blocked because Space or a button A press would otherwise also
// reach the driving input in that same frame.
bool RacePause::BlocksInput() { return gActive && (gActive->paused() || gActive->resumedFrame_ == Time::frameCount()); }

RacePause* RacePause::Active() { return gActive; }

// Both Draw and the pointer listener take their rectangles from here, so the pressed areas match
// the drawn ones. Sizes scale with height from a 960 px base: 1080×1920 gives scale 2, a panel of
// 864×760 at (108, 580), and buttons 168 high with Resume at y 880 above Quit at y 680.
RacePause::Layout RacePause::MenuLayout(float width, float height) {
    const float scale = height / 960.0f;
    Layout l;
    const float pw = width * 0.8f, ph = 380 * scale;
    l.panel = Rect{(width - pw) / 2, (height - ph) / 2, pw, ph};
    const float bw = pw * 0.8f, bh = 84 * scale, bx = l.panel.x + (pw - bw) / 2;
    l.resume = Rect{bx, l.panel.y + 150 * scale, bw, bh};
    l.quit = Rect{bx, l.panel.y + 50 * scale, bw, bh};
    return l;
}

void RacePause::Pause(Reason why) {
    if (paused() || why == Reason::None) return;
    reason_ = why;
    focus_ = 0;  // Resume
    UiFocus::SetBlocked(true);  // the menu holds the keys; the screens under it wait
    scaleBefore_ = Time::timeScale();
    Time::SetTimeScale(0);
    // Let go of everything the player was holding; the surface takes nothing while paused.
    if (InputControl* input = InputControl::InstanceIfAny()) {
        input->ThrottleRelease();
        input->SteerRelease();
        input->offsetX = 0;
    }
    for (UIEventSystems* surface : GameObject::FindObjectsOfType<UIEventSystems>()) {
        surface->SetEnabled(false);
        muted_.emplace_back(surface);
    }
    // Engines and effects hold their breath too.
    for (AudioSource* source : GameObject::FindObjectsOfType<AudioSource>())
        if (source->isPlaying()) {
            source->Pause();
            hushed_.emplace_back(source);
        }
    Log::Info(why == Reason::Player ? "race paused" : "race paused: the window lost the focus");
}

void RacePause::Resume() {
    if (!paused()) return;
    reason_ = Reason::None;
    UiFocus::SetBlocked(false);
    Time::SetTimeScale(scaleBefore_);
    resumedFrame_ = Time::frameCount();
    for (auto& surface : muted_)
        if (surface) surface->SetEnabled(true);
    muted_.clear();
    for (auto& source : hushed_)
        if (source) source->UnPause();
    hushed_.clear();
    // Leaving the game lets the clock go as the scene closes; that is no resume to report.
    if (!quitting_) Log::Info("race resumed");
}

void RacePause::Quit() {
    Log::Info("quit from the pause menu");
    quitting_ = true;
    // The channel decides how the app leaves (a host may ask first); without one, the platform's quit.
    try {
        Nimbo::NimboSdk* sdk = Nimbo::NimboSdk::Instance();
        if (sdk && sdk->Sdk()) {
            sdk->Exit();
            return;
        }
    } catch (const std::exception& e) {
        Log::Warning(std::string("RacePause: the SDK layer is not available (") + e.what() + ")");
    }
    Nimbo::NimboSdk::RequestApplicationQuit();
}

void RacePause::OnEnable() {
    gActive = this;
    UiFocus::Install();  // the menu reads its keys through the focus model's navigation input
    pointerListener_ = Input::AddPointerListener([this](const PointerEvent& e) {
        if (!paused() || e.type != PointerEventType::Down) return;
        const Layout l = MenuLayout(float(DeviceInfo::ScreenWidth()), float(DeviceInfo::ScreenHeight()));
        if (l.resume.Contains(e.position.x, e.position.y))
            Resume();
        else if (l.quit.Contains(e.position.x, e.position.y))
            Quit();
    });
    // After the canvases (900) and before the frame is drawn (1000): the menu covers the rank
    // labels, the screens and an advert's banner alike.
    ObjRef<RacePause> self(this);
    drawHook_ = Engine::AddHook(EnginePhase::Render, [self] {
        if (RacePause* p = self.get(); p && p->paused()) p->Draw();
    }, 950);
}

void RacePause::OnDisable() {
    Input::RemovePointerListener(pointerListener_);
    pointerListener_ = -1;
    Engine::RemoveHook(drawHook_);
    drawHook_ = -1;
    // A race scene that goes away while paused leaves the clock running again.
    if (paused()) Resume();
    // Another RacePause may have been enabled in the meantime, and its registration must survive.
    if (gActive == this) gActive = nullptr;
}

void RacePause::Update() {
    if (!paused()) {
        // Escape is a screen's back key first (the settings' close, the offer's close).
        const bool escape = Input::GetKeyDown(KeyCode::Escape) && !UiFocus::cancelUsed();
        if (escape || Input::GetGamepadButtonDown(GamepadButton::Start)) Pause(Reason::Player);
        return;
    }
    // Up and down move the focus between Resume and Quit; submit presses the focused one.
    if (UiFocus::move() == UiFocus::Move::Up) focus_ = 0;
    if (UiFocus::move() == UiFocus::Move::Down) focus_ = 1;
    if (QuitPressed() || (UiFocus::submit() && focus_ == 1))
        Quit();
    else if (ResumePressed() || UiFocus::submit())
        Resume();
}

void RacePause::LateUpdate() {
    if (!paused()) return;
    // Something else gave time back meanwhile (an advert closing): keep its wish for the resume,
    // and the race stopped until then.
    if (Time::timeScale() != 0) {
        scaleBefore_ = Time::timeScale();
        Time::SetTimeScale(0);
    }
}

// Only a pause caused by lost focus ends when focus returns. If the player pauses and then
// switches away, Pause is ignored, reason_ stays Player, and coming back leaves the menu up.
void RacePause::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus)
        Pause(Reason::Focus);
    else if (reason_ == Reason::Focus)
        Resume();
}

// Going to the background counts as losing focus; if both events arrive, the second one changes
// nothing.
void RacePause::OnApplicationPause(bool pause) { OnApplicationFocus(!pause); }

void RacePause::Draw() const {
    const float w = float(DeviceInfo::ScreenWidth()), h = float(DeviceInfo::ScreenHeight());
    const float scale = h / 960.0f;
    const Layout l = MenuLayout(w, h);
    UiDrawList::DrawRect(Rect{0, 0, w, h}, Color(0, 0, 0, 0.55f));
    UiDrawList::DrawRect(l.panel, Color(0.07f, 0.09f, 0.15f, 0.94f));
    TextStyle title;
    title.fontSize = 56 * scale;
    title.bold = true;
    title.alignment = TextAnchor::MiddleCenter;
    title.wrap = false;
    UiDrawList::DrawText("Paused", Rect{l.panel.x, l.panel.yMax() - 110 * scale, l.panel.width, 90 * scale}, title);
    DrawButton(l.resume, "Resume", Color(0.13f, 0.55f, 0.3f, 1), scale);
    DrawButton(l.quit, "Quit", Color(0.62f, 0.16f, 0.16f, 1), scale);
    UiFocus::DrawRing(focus_ == 0 ? l.resume : l.quit, scale * 0.5f, Time::unscaledTime());
    TextStyle hint;
    hint.fontSize = 21 * scale;
    hint.color = Color(0.8f, 0.84f, 0.9f, 1);
    hint.alignment = TextAnchor::MiddleCenter;
    hint.wrap = false;
    UiDrawList::DrawText("Esc / B / Start: resume     Q / Back: quit", Rect{l.panel.x, l.panel.y + 8 * scale, l.panel.width, 36 * scale},
                         hint);
}

}  // namespace nl
