/*
 * Builds the UI's share of a frame, one root canvas after another. For each canvas the tree walk
 * fills shared buffers of vertices, clip rectangles and draw items, then the batcher sorts the
 * items and appends their triangles to the draw list. Items refer to vertices and clips by index,
 * so those buffers must stay untouched until the canvas is batched, and they are emptied before
 * the next one. Raycast targets, statistics and taken areas instead gather over all the canvases
 * and are reset once per pass.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/FrameReadout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusScope.h"  // every program with canvases can load screens with focus scopes
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace nl {
namespace {

struct Item {
    // Borrowed from the graphic's mesh part, so an item must be batched before that mesh changes.
    const std::shared_ptr<Texture>* texture;
    int clip;  // index into clips, -1: none
    Rect bounds;
    int first, count;
    int depth = 0, key = 0, order = 0;
};

// Passed down by value: what a group or mask changes reaches its own subtree but not its siblings.
struct Walk {
    float alpha = 1;
    bool blocks = true;
    int clip = -1;
};

struct State {
    int hookId = -1;
    bool reorder = true;
    std::vector<UiVertex> vertices;  // this frame's screen-space triangles
    std::vector<Item> items;
    std::vector<int> sorted;
    std::vector<Rect> clips;
    std::vector<std::pair<const Texture*, int>> keys;  // (texture, clip) seen this frame, by rank
    std::vector<UiSystem::RaycastTarget> targets;
    std::vector<Rect> taken;  // screen rectangles the canvases drew in this frame
    UiSystem::Stats stats;
    float pixelsPerUnit = 1;
};
State& S() {
    static State s;
    return s;
}

// Strict comparisons: rectangles that only share an edge, such as x 0..10 and 10..20, do not
// overlap and can share a depth.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The size is divided by the scale that the transform then applies, so the canvas covers the
// screen exactly: 1920x1080 at scale 2 becomes 960x540 units, centred on pixel (960, 540).
void PlaceRootCanvas(Canvas& canvas) {
    const int w = std::max(1, DeviceInfo::ScreenWidth()), h = std::max(1, DeviceInfo::ScreenHeight());
    if (auto* scaler = canvas.GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        canvas.scaleFactor = scaler->ScaleFor(w, h);
        canvas.referencePixelsPerUnit = scaler->referencePixelsPerUnit;
    }
    const float s = canvas.scaleFactor > 0 ? canvas.scaleFactor : 1.0f;
    RectTransform* rt = canvas.rectTransform();
    if (!rt) return;
    rt->SetPivot(Vec2(0.5f));
    rt->SetAnchors(Vec2(0.0f), Vec2(0.0f));
    rt->SetSizeDelta(Vec2(float(w), float(h)) / s);
    if (rt->localScale() != Vec3(s, s, 1)) rt->SetLocalScale(Vec3(s, s, 1));
    if (rt->localRotation() != math::Identity()) rt->SetLocalRotation(math::Identity());
    rt->SetAnchoredPosition(Vec2(float(w), float(h)) * 0.5f);
}

// The raycast target is added before the tests for an empty mesh, zero alpha and clipping, so a
// graphic that draws nothing can still catch pointers.
void AddGraphic(Graphic& g, const Walk& walk) {
    State& s = S();
    const int builds = g.meshBuilds();
    const std::vector<UiVertex>& local = g.LocalMesh(s.pixelsPerUnit);
    s.stats.meshBuilds += g.meshBuilds() - builds;
    const Mat4& m = g.transform().localToWorldMatrix();
    const float a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1], tx = m[3][0], ty = m[3][1];
    ++s.stats.graphics;
    if (g.raycastTarget && walk.blocks) {
        if (const RectTransform* rt = g.rectTransform()) {
            const Rect r = rt->rect();
            UiSystem::RaycastTarget t;
            t.graphic = &g;
            const Vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
            for (int i = 0; i < 4; ++i) t.corners[i] = Vec2(a * corners[i].x + c * corners[i].y + tx, b * corners[i].x + d * corners[i].y + ty);
            // The clip is copied, not indexed, because the targets outlive the clip list, which is
            // emptied for the next canvas.
            t.clipped = walk.clip >= 0;
            if (t.clipped) t.clip = s.clips[size_t(walk.clip)];
            s.targets.push_back(t);
        }
    }
    const Color& tint = g.tint();
    // Group alpha reaches only the alpha channel: group 0.5, tint 0.5 and vertex 1 give 0.25.
    const float alpha = walk.alpha * tint.a;
    if (local.empty() || alpha <= 0.0f) return;
    const int first = int(s.vertices.size());
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const UiVertex& v : local) {
        const Vec2 p(a * v.position.x + c * v.position.y + tx, b * v.position.x + d * v.position.y + ty);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
        s.vertices.push_back(UiVertex{p, v.uv, Color(v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * alpha)});
    }
    Rect bounds{x0, y0, x1 - x0, y1 - y0};
    if (walk.clip >= 0) {
        const Rect& clip = s.clips[size_t(walk.clip)];
        if (!Overlap(bounds, clip)) {
            s.vertices.resize(size_t(first));  // wholly clipped away
            return;
        }
        // Narrowed to the visible part, so hidden areas neither force a greater depth in Batch nor
        // count as taken.
        bounds = Rect::Intersect(bounds, clip);
    }
    // One item per texture run (texts on several font pages); they share the graphic's bounds.
    for (const Graphic::MeshPart& part : g.meshParts())
        s.items.push_back(Item{&part.texture, walk.clip, bounds, first + part.first, part.count});
}

// Components are visited twice: groups, masks and layouts first, graphics second. A mask or group
// therefore affects the graphics on its own object whatever the component order. An inactive
// object ends the walk for its whole subtree.
void WalkTree(Transform& t, Walk walk) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf()) return;
    if (auto* rt = dynamic_cast<RectTransform*>(&t)) rt->ApplyLayout();
    State& s = S();
    for (const auto& cp : go.components()) {
        Component* c = cp.get();
        if (c->IsDestroyed() || !c->IsEnabled() || c == &t) continue;
        if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
            // With a parent at 0.5, a group at 0.8 gives 0.4, or 0.8 when it ignores its parents.
            walk.alpha = group->ignoreParentGroups ? group->alpha : walk.alpha * group->alpha;
            walk.blocks = group->ignoreParentGroups ? group->blocksRaycasts : walk.blocks && group->blocksRaycasts;
        } else if (dynamic_cast<RectMask2D*>(c) != nullptr) {
            if (auto* rt = dynamic_cast<RectTransform*>(&t)) {
                Rect r = rt->ScreenRect();
                // A nested mask can only shrink the clip. The result is a new entry, so the outer
                // one stays valid for siblings.
                if (walk.clip >= 0) r = Rect::Intersect(r, s.clips[size_t(walk.clip)]);
                s.clips.push_back(r);
                walk.clip = int(s.clips.size()) - 1;
            }
        } else if (auto* layout = dynamic_cast<LayoutGroup*>(c)) {
            layout->SetLayout();
        }
    }
    for (const auto& cp : go.components()) {
        if (cp->IsDestroyed() || !cp->IsEnabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(cp.get())) AddGraphic(*g, walk);
    }
    for (int i = 0; i < t.childCount(); ++i) WalkTree(*t.GetChild(i), walk);
}

// Example: panel A, a text over it, then panel B elsewhere with its own text get depths 0, 1, 0,
// 1. With one texture for panels and one for texts, and no clips, sorting leaves two runs instead
// of four. Each item is compared with all earlier ones, so the cost grows with the square of the
// item count.
void Batch() {
    State& s = S();
    const int n = int(s.items.size());
    s.keys.clear();
    for (int i = 0; i < n; ++i) {
        Item& it = s.items[size_t(i)];
        it.order = i;
        const std::pair<const Texture*, int> key{it.texture->get(), it.clip};
        auto k = std::find(s.keys.begin(), s.keys.end(), key);
        // Keys are numbered by first appearance, so the sort does not depend on texture addresses.
        it.key = int(k - s.keys.begin());
        if (k == s.keys.end()) s.keys.push_back(key);
        int depth = 0;
        if (s.reorder) {
            for (int j = 0; j < i; ++j) {
                const Item& o = s.items[size_t(j)];
                if (!Overlap(it.bounds, o.bounds)) continue;
                depth = std::max(depth, o.depth + (o.key == it.key ? 0 : 1));
            }
        } else {
            depth = i;
        }
        it.depth = depth;
    }
    s.sorted.resize(size_t(n));
    for (int i = 0; i < n; ++i) s.sorted[size_t(i)] = i;
    // Overlapping items get equal depth only if their keys match, and then the hierarchy order
    // decides. That last comparison is needed because std::sort is not stable.
    std::sort(s.sorted.begin(), s.sorted.end(), [&](int x, int y) {
        const Item& a = s.items[size_t(x)];
        const Item& b = s.items[size_t(y)];
        if (a.depth != b.depth) return a.depth < b.depth;
        if (a.key != b.key) return a.key < b.key;
        return a.order < b.order;
    });
    // The list may already hold batches, so only the growth is counted.
    const size_t before = UiDrawList::batches().size();
    for (int idx : s.sorted) {
        const Item& it = s.items[size_t(idx)];
        UiDrawList::AddTriangles(s.vertices.data() + it.first, it.count, *it.texture, it.clip >= 0 ? &s.clips[size_t(it.clip)] : nullptr);
    }
    s.stats.batches += int(UiDrawList::batches().size() - before);
    s.stats.items += n;
    s.stats.vertices += int(s.vertices.size());
}

}  // namespace

void UiSystem::Install() {
    State& s = S();
    if (s.hookId < 0) {
        s.hookId = Engine::AddHook(EnginePhase::Render, [] { Run(); }, 900);
        // Without a renderer (tests, tools) nobody empties the list: it must not grow frame by frame.
        Engine::AddHook(EnginePhase::EndOfFrame, [] { UiDrawList::Clear(); }, 1000);
    }
    EventSystem::Install();
}

void UiSystem::Run() {
    State& s = S();
    s.stats = Stats();
    s.targets.clear();
    s.taken.clear();
    for (Canvas* canvas : Canvas::RootCanvases()) {
        if (!canvas->isActiveAndEnabled()) continue;
        PlaceRootCanvas(*canvas);
        // Read after the canvas is placed, since its scaler may just have changed the factor.
        s.pixelsPerUnit = canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
        s.vertices.clear();
        s.items.clear();
        s.clips.clear();
        WalkTree(canvas->transform(), Walk{});
        Batch();
        ++s.stats.canvases;
        // What the screens show, for the frame readout to keep clear of (not the full-screen
        // backdrops and touch surfaces, which everything else lies on).
        const float screen = float(DeviceInfo::ScreenWidth()) * float(DeviceInfo::ScreenHeight());
        // On a 1920x1080 screen the limit is 1,866,240 square px: a 1920x900 panel is listed, a
        // full-screen one is not.
        for (const Item& it : s.items)
            if (it.bounds.width * it.bounds.height < 0.9f * screen) s.taken.push_back(it.bounds);
    }
    FrameReadout::SetTakenAreas(s.taken);
}

const std::vector<UiSystem::RaycastTarget>& UiSystem::raycastTargets() { return S().targets; }

// Entries are blanked rather than erased, so the list keeps its size and order while a caller
// walks it. Readers must check for null.
void UiSystem::Forget(const Graphic* graphic) {
    for (auto& t : S().targets)
        if (t.graphic == graphic) t.graphic = nullptr;
}

const UiSystem::Stats& UiSystem::stats() { return S().stats; }

void UiSystem::SetBatchReordering(bool on) { S().reorder = on; }

}  // namespace nl
