/*
 * Walks from a transform up to the root and combines the enabled groups on the way, stopping early
 * at a group that ignores its parents.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace nl {

bool CanvasGroup::AllowsInteraction(const Transform& t) {
    for (const Transform* p = &t; p; p = p->parent()) {
        for (CanvasGroup* g : p->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            // Tested after the group's own flag, so such a group can still block interaction
            // itself.
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

float CanvasGroup::AlphaAt(const Transform& t) {
    float a = 1;
    for (const Transform* p = &t; p; p = p->parent()) {
        for (CanvasGroup* g : p->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // Alpha 0.5 under a parent of 0.8 gives 0.4, or 0.5 if the inner group ignores its
            // parents.
            a *= g->alpha;
            if (g->ignoreParentGroups) return a;
        }
    }
    return a;
}

NL_REGISTER_COMPONENT(CanvasGroup, "CanvasGroup",
    .Field("alpha", &CanvasGroup::alpha)
    .Field("interactable", &CanvasGroup::interactable)
    .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
    .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups));

}  // namespace nl
