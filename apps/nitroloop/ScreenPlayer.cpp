#include "ScreenPlayer.h"

#include <algorithm>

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

/// The button under the view that a finger could press now (null, and why in `why`, when none).
GameObject* Pressable(GameObject& view, const std::string& name, std::string* why = nullptr) {
    auto fail = [&](std::string reason) -> GameObject* {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    Transform* t = RaceScreenHelpers::FindDeep(view.transform(), name);
    if (!t) return fail("no button '" + name + "'");
    if (!t->gameObject().activeInHierarchy()) return fail("'" + name + "' is hidden");
    if (auto* s = t->gameObject().GetComponent<Selectable>(); s && !s->IsInteractable()) return fail("'" + name + "' is disabled");
    auto* rect = dynamic_cast<RectTransform*>(t);
    if (!rect) return fail("'" + name + "' is not on a canvas");
    // The top-most thing under its centre must be the button (or a part of it).
    GameObject* hit = EventSystem::RaycastTop(RectTransformUtility::ScreenCenter(*rect));
    for (const Transform* h = hit ? &hit->transform() : nullptr; h; h = h->parent())
        if (h == t) return &t->gameObject();
    if (!hit) return fail("'" + name + "' is not drawn under its centre");
    const Transform* top = &hit->transform();
    while (top->parent()) top = top->parent();
    return fail("'" + name + "' is covered by '" + hit->name() + "' of '" + top->gameObject().name() + "'");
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

std::string ScreenPlayer::Blocked(const ScreenStep& step) {
    if (step.button.empty()) return "";
    GameObject* view = OpenView(step.view);
    if (!view || (step.when && !step.when())) return "";
    std::string why;
    return Pressable(*view, step.button, &why) ? "" : why;
}

void ScreenPlayer::Touch(Vec2 at) {
    Input::FeedTouch(kFinger, PointerEventType::Down, at);
    fingerDown_ = true;
    fingerAt_ = at;
}

// Gives up on a step that wants a button it cannot press for stallLimit with no press meanwhile,
// and on a game where nothing was pressed for idleLimit outside a race.
void ScreenPlayer::Watch(double now) {
    if (!pressing) {
        lastPress_ = now;
        for (Readiness& r : ready_) r.blockedSince = -1;
        return;
    }
    for (size_t i = 0; i < steps_.size(); ++i) {
        Readiness& r = ready_[i];
        const std::string why = (steps_[i].oncePerOpening && r.pressed) ? "" : Blocked(steps_[i]);
        if (why.empty()) {
            r.blockedSince = -1;
            continue;
        }
        if (r.blockedSince < 0) r.blockedSince = now;
        const double waited = now - std::max(r.blockedSince, lastPress_);
        if (waited >= stallLimit) {
            stuck_ = "\"" + steps_[i].name + "\" waited " + std::to_string(int(waited)) + " s on " + steps_[i].view + ": " + why;
            Log::Error("autopilot: stuck: " + stuck_);
            return;
        }
    }
    if (RaceScreenHelpers::State() == IngameState::Ingame_Playing) {
        lastPress_ = now;  // a race presses nothing on the screens for minutes
        return;
    }
    if (now - lastPress_ >= idleLimit) {
        std::string open;
        for (const ScreenStep& step : steps_)
            if (OpenView(step.view) && open.find(" " + step.view + ",") == std::string::npos) open += " " + step.view + ",";
        if (!open.empty()) open.pop_back();
        stuck_ = "nothing to press for " + std::to_string(int(now - lastPress_)) + " s (game state " +
                 std::to_string(int(RaceScreenHelpers::State())) + ", open:" + (open.empty() ? " no screen of the table" : open) + ")";
        Log::Error("autopilot: stuck: " + stuck_);
    }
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
    if (lastPress_ < 0) lastPress_ = now;
    if (!stuck_.empty()) return;
    Watch(now);
    if (!stuck_.empty()) return;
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
    lastPress_ = now;
    r.pressed = true;
    r.since = -1;
    r.shot = false;
    busyUntil_ = now + 0.3;
}

}  // namespace nl
