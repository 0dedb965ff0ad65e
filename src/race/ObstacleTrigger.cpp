/*
 * Records the zone's direct children at Awake; when a tagged one leaves the trigger, it is dropped
 * from the list and destroyed.
 */
#include "race/ObstacleTrigger.h"

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace nl {

void ObstacleTrigger::Awake() {
    obs.clear();
    Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) obs.emplace_back(&t.GetChild(i)->gameObject());
}

void ObstacleTrigger::OnTriggerExit(Collider& other) {
    GameObject& go = other.gameObject();
    if (!go.CompareTag("Obstacle")) return;
    for (auto it = obs.begin(); it != obs.end(); ++it) {
        // Compares identity, so a tagged object this zone never recorded is left alone.
        if (it->get() == &go) {
            obs.erase(it);
            Destroy(&go);
            return;
        }
    }
}

}  // namespace nl
