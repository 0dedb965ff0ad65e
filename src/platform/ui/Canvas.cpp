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
    r.roots.clear();
    for (Canvas* c : r.enabled)
        if (c->isRootCanvas()) r.roots.push_back(c);
    std::stable_sort(r.roots.begin(), r.roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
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
