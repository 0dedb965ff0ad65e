#include "ScreenPlayer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Selectable.h"
#include "ui/race/RaceScreenHelpers.h"

namespace nl {

namespace {

// A finger of its own, so a mouse held by a person at the same time does not mix in.
constexpr int kFinger = 7;

GameObject* OpenView(const std::string& name) {
    GameObject* view = GameObject::Find(name);
    return view && view->activeInHierarchy() ? view : nullptr;
}

/// The button under the view that a finger could press now, or null.
GameObject* Pressable(GameObject& view, const std::string& name) {
    Transform* t = RaceScreenHelpers::FindDeep(view.transform(), name);
    if (!t || !t->gameObject().activeInHierarchy()) return nullptr;
    if (auto* s = t->gameObject().GetComponent<Selectable>(); s && !s->IsInteractable()) return nullptr;
    auto* rect = dynamic_cast<RectTransform*>(t);
    if (!rect) return nullptr;
    // The top-most thing under its centre must be the button (or a part of it).
    GameObject* hit = EventSystem::RaycastTop(RectTransformUtility::ScreenCenter(*rect));
    for (const Transform* h = hit ? &hit->transform() : nullptr; h; h = h->parent())
        if (h == t) return &t->gameObject();
    return nullptr;
}

}  // namespace

ScreenPlayer::ScreenPlayer(std::vector<ScreenStep> steps) : steps_(std::move(steps)), ready_(steps_.size()) {}

GameObject* ScreenPlayer::Target(const ScreenStep& step) {
    GameObject* view = OpenView(step.view);
    if (!view) return nullptr;
    if (step.when && !step.when()) return nullptr;
    if (step.button.empty()) return view;
    return Pressable(*view, step.button);
}

void ScreenPlayer::Touch(Vec2 at) {
    Input::FeedTouch(kFinger, PointerEventType::Down, at);
    fingerDown_ = true;
    fingerAt_ = at;
}

bool ScreenPlayer::Press(const std::string& viewName, const std::string& button) {
    if (fingerDown_) return false;
    GameObject* view = OpenView(viewName);
    GameObject* target = view ? Pressable(*view, button) : nullptr;
    auto* rect = target ? dynamic_cast<RectTransform*>(&target->transform()) : nullptr;
    if (!rect) return false;
    Touch(RectTransformUtility::ScreenCenter(*rect));
    return true;
}

void ScreenPlayer::Frame() {
    if (fingerDown_) {
        Input::FeedTouch(kFinger, PointerEventType::Up, fingerAt_);
        fingerDown_ = false;
        return;
    }
    const double now = Time::realtimeAsDouble();
    // Readiness of every step; a step whose view closed may press again next time.
    GameObject* chosen = nullptr;
    size_t chosenIndex = 0;
    for (size_t i = 0; i < steps_.size(); ++i) {
        Readiness& r = ready_[i];
        if (!OpenView(steps_[i].view)) r.pressed = false;
        GameObject* target = (steps_[i].oncePerOpening && r.pressed) ? nullptr : Target(steps_[i]);
        if (!target) {
            r.since = -1;
            r.shot = false;
            continue;
        }
        if (r.since < 0) r.since = now;
        if (steps_[i].button.empty() && r.shot) continue;  // its picture is taken; nothing to press
        if (!chosen) {
            chosen = target;
            chosenIndex = i;
        }
    }
    if (!chosen || now < busyUntil_) return;
    const ScreenStep& step = steps_[chosenIndex];
    Readiness& r = ready_[chosenIndex];
    if (now - r.since < step.settle) return;
    if (!step.shot.empty() && !r.shot) {
        r.shot = true;
        if (screenshot)
            if (GameObject* view = OpenView(step.view)) screenshot(step.shot, *view);
        busyUntil_ = now + 0.05;  // the picture is taken before the press lands
        return;
    }
    if (step.button.empty() || !pressing) return;
    auto* rect = dynamic_cast<RectTransform*>(&chosen->transform());
    if (!rect) return;
    Log::Info("autopilot: " + step.name);
    Touch(RectTransformUtility::ScreenCenter(*rect));
    r.pressed = true;
    r.since = -1;
    r.shot = false;
    busyUntil_ = now + 0.3;
}

}  // namespace nl
