/*
 * Keeps a shared list of the enabled canvases and works out from it which are roots and in what
 * order they draw. OnEnable and OnDisable maintain the list, and RootCanvases filters and sorts it
 * anew on each call. Enabling a canvas also installs the UI system.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace nl {
namespace {
struct Registry {
    std::vector<Canvas*> enabled;  // in the order they were enabled
    std::vector<Canvas*> roots;    // RootCanvases() result, reused
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

bool Canvas::isRootCanvas() const {
    // Starts at the parent, since the canvas itself must not count as one above it.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    return true;
}

Canvas* Canvas::Of(const Transform& t) {
    for (const Transform* p = &t; p; p = p->parent())
        if (auto* c = p->gameObject().GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

const std::vector<Canvas*>& Canvas::RootCanvases() {
    Registry& r = Reg();
    // One shared buffer is refilled, so a result that a caller still holds changes with the next
    // call.
    r.roots.clear();
    for (Canvas* c : r.enabled)
        if (c->isRootCanvas()) r.roots.push_back(c);
    // Few canvases: an insertion sort keeps ties in enabling order and allocates nothing.
    for (size_t i = 1; i < r.roots.size(); ++i)
        for (size_t j = i; j > 0 && r.roots[j]->sortingOrder < r.roots[j - 1]->sortingOrder; --j) std::swap(r.roots[j], r.roots[j - 1]);
    return r.roots;
}

void Canvas::OnEnable() {
    Reg().enabled.push_back(this);
    UiSystem::Install();
}

void Canvas::OnDisable() { std::erase(Reg().enabled, this); }

NL_REGISTER_COMPONENT(Canvas, "Canvas",
    .Field("sortingOrder", &Canvas::sortingOrder)
    .Field("scaleFactor", &Canvas::scaleFactor)
    .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit));

}  // namespace nl
