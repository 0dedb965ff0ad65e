/*
 * Caches a graphic's triangles and rebuilds them only when the rectangle, colour or pixel density
 * changed or the mesh was marked dirty. LocalMesh drives it: it has the derived kind fill the
 * vertices, turns the UseTexture marks into texture runs, then records what it built from for the
 * next comparison. The tint is not among the compared inputs, so changing it alone causes no
 * rebuild.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace nl {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Graphic::canvas() const { return Canvas::Of(transform()); }

const std::shared_ptr<Texture>& Graphic::mainTexture() const {
    // The return type is a reference, so the null pointer needs storage that outlives the call.
    static const std::shared_ptr<Texture> none;
    return none;
}

bool Graphic::IsRaycastLocationValid(Vec2) const { return true; }

bool Graphic::MeshInputsChanged() {
    const RectTransform* rt = rectTransform();
    // A missing RectTransform counts as an empty rectangle here and in RememberMeshInputs, so it
    // does not force a rebuild every frame.
    const Rect r = rt ? rt->rect() : Rect{};
    return !(r == builtRect_) || !(color == builtColor_);
}

void Graphic::RememberMeshInputs() {
    const RectTransform* rt = rectTransform();
    builtRect_ = rt ? rt->rect() : Rect{};
    builtColor_ = color;
}

const std::vector<UiVertex>& Graphic::LocalMesh(float pixelsPerUnit) {
    // Asked every frame, even when a build is due anyway: kinds catch up on their fields there
    // (an image looks up a newly named sprite).
    const bool changed = MeshInputsChanged();
    if (dirty_ || changed || pixelsPerUnit != builtPixelsPerUnit_) {
        mesh_.clear();
        parts_.clear();
        const RectTransform* rt = rectTransform();
        PopulateMesh(mesh_, MeshContext{rt ? rt->rect() : Rect{}, pixelsPerUnit});
        // Close the runs: the triangles before the first UseTexture use the main texture.
        if (parts_.empty() || parts_.front().first > 0) parts_.insert(parts_.begin(), MeshPart{mainTexture(), 0, 0});
        // A run ends where the next begins, the last at the end of the mesh: starts 0 and 12 in 18
        // vertices give counts 12 and 6.
        for (size_t i = 0; i < parts_.size(); ++i)
            parts_[i].count = (i + 1 < parts_.size() ? parts_[i + 1].first : int(mesh_.size())) - parts_[i].first;
        // Runs without vertices go, as when two UseTexture calls have no triangles between them;
        // an empty mesh ends with no runs.
        std::erase_if(parts_, [](const MeshPart& p) { return p.count <= 0; });
        RememberMeshInputs();
        builtPixelsPerUnit_ = pixelsPerUnit;
        dirty_ = false;
        ++meshBuilds_;
    }
    return mesh_;
}

void Graphic::OnDisable() { UiSystem::Forget(this); }

void Graphic::UseTexture(const std::vector<UiVertex>& out, const std::shared_ptr<Texture>& texture) {
    // Asking for the current texture again extends its run instead of splitting it.
    if (!parts_.empty() && parts_.back().texture == texture) return;
    parts_.push_back(MeshPart{texture, int(out.size()), 0});
}

void Graphic::AddQuad(std::vector<UiVertex>& out, const Vec2 p[4], const Vec2 t[4], const Color& c) {
    // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way.
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) out.push_back(UiVertex{p[i], t[i], c});
}

void Graphic::AddQuad(std::vector<UiVertex>& out, const Rect& r, const Rect& uv, const Color& c) {
    const Vec2 p[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    const Vec2 t[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
    AddQuad(out, p, t, c);
}

}  // namespace nl
