/*
 * Forwards name, tag and transform queries to the owning object, so the component must be attached
 * first, and passes enabling and routines on to Engine and RoutineScheduler.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace nl {

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
    // Unlike the forwarders above, this also works before attachment, when gameObject_ is still
    // null.
    return !destroyed_ && IsEnabled() && gameObject_ && gameObject_->activeInHierarchy();
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Stored before the engine is told, so IsEnabled already gives the new value during the
    // notification.
    enabled_ = value;
    Engine::OnBehaviourEnabledChanged(*this);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    if (IsDestroyed() || !gameObject().activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
        return {};
    }
    return RoutineScheduler::Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) { RoutineScheduler::Stop(handle); }

void Behaviour::StopAllCoroutines() { RoutineScheduler::StopAll(this); }

}  // namespace nl
