#include "platform/ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceInfo.h"
#include "platform/input/Input.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/RectTransform.h"

namespace nl {
namespace {

// Held directions repeat after this long, then at this pace (s, unscaled).
constexpr float kRepeatDelay = 0.4f;
constexpr float kRepeatEvery = 0.15f;
// A stick counts as pushed past this, and as let go below the lower value.
constexpr float kStickOn = 0.5f;
constexpr float kStickOff = 0.3f;

struct State {
    int hook = -1;
    int drawHook = -1;
    int pointerListener = -1;
    bool blocked = false;
    bool ringShown = false;
    ObjRef<FocusScope> top;
    ObjRef<Button> focused;
    ObjRef<Button> tinted;  // the button shown in its focused colour
    std::string saidScreen, saidButton;  // what the last "focus:" line named
    bool chosen = false;    // the player moved the focus on this scope (else it follows the default)
    // Navigation input.
    UiFocus::Move held = UiFocus::Move::None;
    float nextRepeat = 0;
    UiFocus::Move move = UiFocus::Move::None;
    bool submit = false, cancel = false, submitUsed = false, cancelUsed = false;
    std::vector<Button*> buttons;     // reused each frame
    std::vector<Button*> candidates;  // reused each frame
};
State& S() {
    static State s;
    return s;
}

Vec2 Centre(const Rect& r) { return Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f); }

Rect ScreenRectOf(const Button& b) {
    const auto* rt = dynamic_cast<const RectTransform*>(&b.transform());
    return rt ? rt->ScreenRect() : Rect{};
}

bool OnScreen(const Button& b) {
    const Vec2 c = Centre(ScreenRectOf(b));
    return c.x >= 0 && c.y >= 0 && c.x <= float(DeviceInfo::ScreenWidth()) && c.y <= float(DeviceInfo::ScreenHeight());
}

// The direction held now: arrow keys, then the d-pad, then the left stick (with a little
// hysteresis, so a stick resting near the threshold does not flutter).
UiFocus::Move HeldDirection(UiFocus::Move before) {
    using M = UiFocus::Move;
    if (Input::GetKey(KeyCode::UpArrow) || Input::GetGamepadButton(GamepadButton::DpadUp)) return M::Up;
    if (Input::GetKey(KeyCode::DownArrow) || Input::GetGamepadButton(GamepadButton::DpadDown)) return M::Down;
    if (Input::GetKey(KeyCode::LeftArrow) || Input::GetGamepadButton(GamepadButton::DpadLeft)) return M::Left;
    if (Input::GetKey(KeyCode::RightArrow) || Input::GetGamepadButton(GamepadButton::DpadRight)) return M::Right;
    const float x = Input::GetGamepadAxis(GamepadAxis::LeftX), y = Input::GetGamepadAxis(GamepadAxis::LeftY);
    const float threshold = before == M::None ? kStickOn : kStickOff;
    if (std::max(std::abs(x), std::abs(y)) < threshold) return M::None;
    if (std::abs(y) >= std::abs(x)) return y < 0 ? M::Up : M::Down;  // stick y is -1 up
    return x < 0 ? M::Left : M::Right;
}

// A key pressed and let go within one frame still counts once.
UiFocus::Move TappedDirection() {
    using M = UiFocus::Move;
    if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetGamepadButtonDown(GamepadButton::DpadUp)) return M::Up;
    if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetGamepadButtonDown(GamepadButton::DpadDown)) return M::Down;
    if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetGamepadButtonDown(GamepadButton::DpadLeft)) return M::Left;
    if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetGamepadButtonDown(GamepadButton::DpadRight)) return M::Right;
    return M::None;
}

void ReadInput() {
    State& s = S();
    const float now = Time::unscaledTime();
    const UiFocus::Move tapped = TappedDirection();
    const UiFocus::Move held = HeldDirection(s.held);
    s.move = UiFocus::Move::None;
    if (tapped != UiFocus::Move::None) {
        s.move = tapped;
        s.nextRepeat = now + kRepeatDelay;
    } else if (held != s.held && held != UiFocus::Move::None) {
        s.move = held;  // the stick pushed over
        s.nextRepeat = now + kRepeatDelay;
    } else if (held != UiFocus::Move::None && now >= s.nextRepeat) {
        s.move = held;
        s.nextRepeat = now + kRepeatEvery;
    }
    s.held = held;
    s.submit = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space) ||
               Input::GetGamepadButtonDown(GamepadButton::A);
    s.cancel = Input::GetKeyDown(KeyCode::Escape) || Input::GetGamepadButtonDown(GamepadButton::B);
    s.submitUsed = s.cancelUsed = false;
}

// Draw rank of a transform: the index of its root canvas among the canvases as drawn, then the
// sibling indices down from there (later in that order is drawn later, on top).
void RankOf(const Transform& t, std::vector<int>& rank) {
    rank.clear();
    const Transform* rootCanvas = nullptr;
    for (const Transform* p = &t; p; p = p->parent())
        if (auto* c = p->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->isRootCanvas()) rootCanvas = p;
    int canvasIndex = -1;
    if (rootCanvas) {
        const auto& roots = Canvas::RootCanvases();
        for (size_t i = 0; i < roots.size(); ++i)
            if (&roots[i]->transform() == rootCanvas) canvasIndex = int(i);
    }
    for (const Transform* p = &t; p && p != rootCanvas; p = p->parent()) rank.push_back(p->GetSiblingIndex());
    rank.push_back(canvasIndex);
    std::reverse(rank.begin(), rank.end());
}

FocusScope* FindTop() {
    FocusScope* best = nullptr;
    static std::vector<int> bestRank, rank;
    for (FocusScope* scope : FocusScope::Enabled()) {
        if (!scope->isActiveAndEnabled()) continue;
        RankOf(scope->transform(), rank);
        if (!best || std::lexicographical_compare(bestRank.begin(), bestRank.end(), rank.begin(), rank.end())) {
            best = scope;
            bestRank = rank;
        }
    }
    return best;
}

// Shown, working, and the scope's own (not a nested scope's).
bool Eligible(const Button* b, const FocusScope& scope) {
    if (!b || b->IsDestroyed() || !b->navigable || !b->isActiveAndEnabled() || !b->IsInteractable()) return false;
    const Transform* stop = &scope.transform();
    const Transform* t = &b->transform();
    for (; t && t != stop; t = t->parent())
        if (auto* inner = t->gameObject().GetComponent<FocusScope>(); inner && inner != &scope && inner->isActiveAndEnabled()) return false;
    return t == stop;
}

void Collect(FocusScope& scope) {
    State& s = S();
    s.buttons.clear();
    s.candidates.clear();
    scope.gameObject().GetComponentsInChildren<Button>(s.buttons, false);
    for (Button* b : s.buttons)
        if (Eligible(b, scope) && OnScreen(*b)) s.candidates.push_back(b);
}

bool IsCandidate(const Button* b) { return b && std::find(S().candidates.begin(), S().candidates.end(), b) != S().candidates.end(); }

// The scope's remembered button, else its first default shown, else the top-left candidate.
Button* Initial(FocusScope& scope) {
    State& s = S();
    if (IsCandidate(scope.lastFocused.get())) return scope.lastFocused.get();
    for (const auto& d : scope.defaultFocus)
        if (IsCandidate(d.get())) return d.get();
    Button* best = nullptr;
    Rect bestRect;
    for (Button* b : s.candidates) {
        const Rect r = ScreenRectOf(*b);
        const bool higher = !best || r.yMax() > bestRect.yMax() + 10 || (std::abs(r.yMax() - bestRect.yMax()) <= 10 && r.x < bestRect.x);
        if (higher) {
            best = b;
            bestRect = r;
        }
    }
    return best;
}

// The nearest candidate in the direction: from the middle of the focused button's edge on that
// side, to the nearest point of each candidate's rectangle; of those ahead, the one most in line
// and closest (distance ahead / squared distance). Nearest points, not centres: a wide panel
// just above a button is the one above it, however far its centre lies to the side.
Button* Neighbour(Button* from, UiFocus::Move move) {
    const Rect r = ScreenRectOf(*from);
    Vec2 d(0.0f);
    switch (move) {
        case UiFocus::Move::Up: d = Vec2(0, 1); break;
        case UiFocus::Move::Down: d = Vec2(0, -1); break;
        case UiFocus::Move::Left: d = Vec2(-1, 0); break;
        case UiFocus::Move::Right: d = Vec2(1, 0); break;
        case UiFocus::Move::None: return nullptr;
    }
    const Vec2 edge = Centre(r) + Vec2(d.x * r.width * 0.5f, d.y * r.height * 0.5f);
    Button* best = nullptr;
    float bestScore = 0;
    for (Button* b : S().candidates) {
        if (b == from) continue;
        const Rect c = ScreenRectOf(*b);
        const Vec2 nearest(std::clamp(edge.x, c.x, c.xMax()), std::clamp(edge.y, c.y, c.yMax()));
        const Vec2 v = nearest - edge;
        const float along = v.x * d.x + v.y * d.y;
        // Ahead of the edge, and not overlapping the focused button on this axis.
        const Vec2 centreOffset = Centre(c) - Centre(r);
        if (along <= 0 || centreOffset.x * d.x + centreOffset.y * d.y <= 0) continue;
        const float score = along / std::max(1.0f, v.x * v.x + v.y * v.y);
        if (score > bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

void Tint(Button* b) {
    State& s = S();
    if (s.tinted.get() == b) return;
    if (Button* old = s.tinted.get()) old->SetFocused(false);
    s.tinted = b;
    if (b) b->SetFocused(true);
}

void DrawFocus() {
    State& s = S();
    Button* b = s.focused.get();
    if (s.blocked || !s.ringShown || !b || !s.top || !OnScreen(*b) || !b->isActiveAndEnabled()) return;
    const auto* rt = dynamic_cast<const RectTransform*>(&b->transform());
    if (!rt) return;
    const Rect r = rt->ScreenRect();
    const float units = rt->rect().width;
    UiFocus::DrawRing(r, units > 0 ? r.width / units : 1.0f, Time::unscaledTime());
}

// A ring around a rounded rectangle: the band between two rounded contours.
void Band(const Rect& r, float radius, float outset, float width, const Color& c) {
    constexpr int kSegments = 6;  // per corner
    const float ro = std::max(0.0f, radius + outset), ri = std::max(0.0f, radius + outset - width);
    const Rect o{r.x - outset, r.y - outset, r.width + 2 * outset, r.height + 2 * outset};
    const Vec2 centres[4] = {{o.xMax() - ro, o.yMax() - ro}, {o.x + ro, o.yMax() - ro}, {o.x + ro, o.y + ro}, {o.xMax() - ro, o.y + ro}};
    static std::vector<UiVertex> tris;
    tris.clear();
    Vec2 prevO{0.0f}, prevI{0.0f};
    bool first = true;
    Vec2 firstO{0.0f}, firstI{0.0f};
    auto emit = [&](Vec2 po, Vec2 pi) {
        if (!first) {
            tris.push_back({prevO, Vec2(0), c});
            tris.push_back({po, Vec2(0), c});
            tris.push_back({pi, Vec2(0), c});
            tris.push_back({prevO, Vec2(0), c});
            tris.push_back({pi, Vec2(0), c});
            tris.push_back({prevI, Vec2(0), c});
        } else {
            firstO = po;
            firstI = pi;
            first = false;
        }
        prevO = po;
        prevI = pi;
    };
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= kSegments; ++i) {
            const float a = (float(corner) + float(i) / kSegments) * 1.5707964f;
            const Vec2 dir(std::cos(a), std::sin(a));
            // Both contours turn about the same centre, so the band keeps its width all round.
            emit(centres[corner] + dir * ro, centres[corner] + dir * ri);
        }
    }
    emit(firstO, firstI);
    UiDrawList::AddTriangles(tris.data(), int(tris.size()), nullptr, nullptr);
}

}  // namespace

void UiFocus::Install() {
    State& s = S();
    if (s.pointerListener >= 0) Input::RemovePointerListener(s.pointerListener);
    s.pointerListener = Input::AddPointerListener([](const PointerEvent& e) {
        if (e.type == PointerEventType::Down) S().ringShown = false;
    });
    if (s.hook < 0) s.hook = Engine::AddHook(EnginePhase::Input, [] { Run(); }, 50);
    // After the canvases (900) and a menu drawn by code (950), before the frame is drawn.
    if (s.drawHook < 0) s.drawHook = Engine::AddHook(EnginePhase::Render, [] { DrawFocus(); }, 960);
}

void UiFocus::Reset() {
    State& s = S();
    Tint(nullptr);
    s.top = nullptr;
    s.focused = nullptr;
    s.blocked = false;
    s.ringShown = false;
    s.held = Move::None;
    s.move = Move::None;
    s.submit = s.cancel = s.submitUsed = s.cancelUsed = false;
}

UiFocus::Move UiFocus::move() { return S().move; }
bool UiFocus::submit() { return S().submit; }
bool UiFocus::cancel() { return S().cancel; }
bool UiFocus::submitUsed() { return S().submitUsed; }
bool UiFocus::cancelUsed() { return S().cancelUsed; }
void UiFocus::SetBlocked(bool blocked) { S().blocked = blocked; }
bool UiFocus::blocked() { return S().blocked; }
FocusScope* UiFocus::topScope() { return S().top.get(); }
Button* UiFocus::focused() { return S().focused.get(); }
bool UiFocus::ringShown() { return S().ringShown; }
void UiFocus::SetRingShown(bool shown) { S().ringShown = shown; }

void UiFocus::SetFocus(Button* button) {
    State& s = S();
    FocusScope* scope = s.top.get();
    if (!scope || !Eligible(button, *scope)) return;
    s.focused = button;
    scope->lastFocused = button;
    s.chosen = true;
}

namespace {

// A debug line whenever the screen on top or its focused button changes (log.txt; the end-to-end
// tests follow the screens by it).
void SayWhere() {
    // Runs every frame: compared in place, the line is only put together when it changes.
    State& s = S();
    static const std::string kNoScreen = "no screen", kNone = "none";
    const std::string& screen = s.top ? s.top->gameObject().name() : kNoScreen;
    const std::string& button = s.focused ? s.focused->gameObject().name() : kNone;
    if (screen == s.saidScreen && button == s.saidButton) return;
    s.saidScreen = screen;
    s.saidButton = button;
    Log::Debug("focus: " + screen + " -> " + button);
}

}  // namespace

void UiFocus::Run() {
    State& s = S();
    ReadInput();
    struct Said {
        ~Said() { SayWhere(); }
    } said;
    FocusScope* scope = FindTop();
    if (scope != s.top.get()) {
        // The screen left behind keeps where its focus was for when it is on top again.
        if (FocusScope* old = s.top.get(); old && s.ringShown && s.focused) old->lastFocused = s.focused;
        s.top = scope;
        s.focused = nullptr;
        s.chosen = false;
    }
    if (!scope) {
        Tint(nullptr);
        return;
    }
    Collect(*scope);
    // Until the player uses a key the focus follows the scope's first choice (the screen may
    // still be building); after that it stays where it was while its button is shown (even slid
    // off the screen for a moment), else it goes back to the first choice.
    if (!s.ringShown || !s.chosen || !Eligible(s.focused.get(), *scope)) s.focused = Initial(*scope);
    if (s.blocked) {
        Tint(nullptr);
        return;
    }

    const bool keyUsed = s.move != Move::None || s.submit || s.cancel;
    if (s.move != Move::None && s.focused) {
        if (s.ringShown) {
            if (Button* next = Neighbour(s.focused.get(), s.move)) {
                s.focused = next;
                scope->lastFocused = next;
                s.chosen = true;
            }
        }
    }
    if (keyUsed) s.ringShown = true;
    Tint(s.ringShown ? s.focused.get() : nullptr);
    if (s.submit && s.focused && IsCandidate(s.focused.get())) {
        s.submitUsed = true;
        ObjRef<Button> pressed = s.focused;
        pressed->Press();
    }
    if (s.cancel) {
        Button* back = scope->cancelButton.get();
        if (back && back->isActiveAndEnabled() && back->IsInteractable()) {
            s.cancelUsed = true;
            back->Press();
        } else if (scope->onCancel.listenerCount() > 0) {
            s.cancelUsed = true;
            scope->onCancel.Invoke();
        }
    }
}

void UiFocus::DrawRing(const Rect& rect, float scale, float time) {
    const float pulse = 0.5f + 0.5f * std::sin(time * 6.2831853f / 1.1f);
    const float radius = std::min(std::min(rect.width, rect.height) * 0.3f, 40.0f * scale);
    const float gap = 6.0f * scale;
    // A soft glow outside, the ink line of the art, then the bright band.
    Band(rect, radius, gap + (14.0f + 6.0f * pulse) * scale, (10.0f + 6.0f * pulse) * scale, Color(1.0f, 0.85f, 0.2f, 0.25f + 0.15f * pulse));
    Band(rect, radius, gap + 12.0f * scale, 16.0f * scale, Color(0.1f, 0.05f, 0.2f, 0.95f));
    Band(rect, radius, gap + 9.0f * scale, 10.0f * scale, Color(1.0f, 0.86f + 0.1f * pulse, 0.25f + 0.3f * pulse, 1.0f));
}

}  // namespace nl
