/*
 * Shows a long data list with a small set of row objects that are moved from one end to the other
 * as the view scrolls. Init stores the data, prepares the content and the pool, and hands over to
 * ReLoad, which fills the list through AddTail and then lets Update run. Update compares the end
 * rows with the two markers and gives a row that has left the view the next index at the opposite
 * end. All of this relies on m_virtualListItems staying in index order without gaps, since new
 * indices are counted from its front and back.
 */
#include "ui/VirtualListComponent.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "services/ObjectsPool.h"
#include "ui/IVirtualListItem.h"

namespace nl {

NL_REGISTER_COMPONENT(VirtualListComponent, "VirtualListComponent",
    .Field("scrollRect", &VirtualListComponent::scrollRect)
    .Field("content", &VirtualListComponent::content)
    .Field("prefab", &VirtualListComponent::prefab)
    .Field("top", &VirtualListComponent::top)
    .Field("bottom", &VirtualListComponent::bottom)
    .Field("itemSize", &VirtualListComponent::itemSize)
    .Field("itemSpace", &VirtualListComponent::itemSpace)
    .Field("maxShowCount", &VirtualListComponent::maxShowCount)
    .Field("virtualListOrientation", &VirtualListComponent::virtualListOrientation));

namespace {

// With both anchors on one point, the size delta is the plain size, and an anchored y of 0 is the
// parent's top edge, with rows going down into negative y.
void TopCentre(RectTransform& rt) {
    rt.SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
    rt.SetPivot(Vec2(0.5f, 1));
}

}  // namespace

void VirtualListComponent::Init(std::vector<std::any> dataSources) {
    m_dataSources = std::move(dataSources);
    if (!prefab) {
        Log::Error("未配置预制体,不能初始化");
        return;
    }
    if (!content) {
        // The new content goes under the scroll view's viewport if there is one, otherwise under
        // this object itself.
        Transform* parent = &transform();
        if (ScrollRect* sr = scrollRect.get())
            if (RectTransform* vp = sr->viewport.get()) parent = vp;
        GameObject* made = GameObject::CreateWith<RectTransform>("Content", parent);
        content = dynamic_cast<RectTransform*>(&made->transform());
        if (ScrollRect* sr = scrollRect.get()) sr->content = content;
    }
    TopCentre(*content);
    // The pool is built once. A later Init reuses it, so a prefab or maxShowCount changed in
    // between does not reach SetInit.
    if (!m_pool) {
        GameObject* holder = GameObject::CreateWith<RectTransform>("RankItem_POOL", &transform());
        ObjectsPool* pool = holder->AddComponent<ObjectsPool>();
        pool->SetInit(prefab.get(), maxShowCount);
        pool->Initialize();
        m_pool = pool;
    }
    ReLoad();
}

void VirtualListComponent::ResetSources(std::vector<std::any> dataSources, bool reload) {
    // Without a reload no row is spawned again here: the rows on screen stay as they are, and only
    // rows recycled later are handed entries of the new data.
    m_dataSources = std::move(dataSources);
    if (reload) ReLoad();
}

void VirtualListComponent::ReLoad() {
    RectTransform* c = content.get();
    ObjectsPool* pool = m_pool.get();
    if (!c || !pool) return;
    // Each row is told it is leaving before the pool takes its object back.
    for (auto& ref : m_virtualListItems)
        if (IVirtualListItem* item = ref.get()) {
            item->OnUnSpawn();
            pool->ReturnObject(&item->gameObject());
        }
    m_virtualListItems.clear();
    highest_ = -1;
    c->SetSizeDelta(Vec2(itemSize.x, 0));
    c->SetAnchoredPosition(Vec2(0));
    // Scrolling left over from before would otherwise carry the content away from the top position
    // just set.
    if (ScrollRect* sr = scrollRect.get()) sr->StopMovement();
    // The smaller number wins: 4 entries with a maxShowCount of 10 need 4 rows.
    while (int(m_virtualListItems.size()) < maxShowCount && int(m_virtualListItems.size()) < int(m_dataSources.size()))
        AddTail();
    m_startSync = true;
}

// Takes an object from the pool and ties it to one entry. A row's sortIndex is set before OnSpawn,
// so the row can read it there, but on an object's first use OnSpawn runs before OnCreate and
// before rectTr is set. `sortIndex` must be a valid index into m_dataSources.
IVirtualListItem* VirtualListComponent::Spawn(int sortIndex) {
    ObjectsPool* pool = m_pool.get();
    GameObject* go = pool ? pool->GetObject() : nullptr;
    IVirtualListItem* item = go ? go->GetComponent<IVirtualListItem>() : nullptr;
    if (!item) {
        Log::Error("VirtualListComponent " + name() + ": the row template has no list item component");
        if (go && pool) pool->ReturnObject(go);
        return nullptr;
    }
    item->sortIndex = sortIndex;
    item->OnSpawn(m_dataSources[size_t(sortIndex)]);
    go->transform().SetParent(content.get(), false);
    // The flag stays on the item, so an object that comes back from the pool does not run OnCreate
    // twice.
    if (!item->isCreated) {
        item->isCreated = true;
        item->OnCreate();
    }
    if (auto* rt = dynamic_cast<RectTransform*>(&go->transform())) {
        item->rectTr = rt;
        TopCentre(*rt);
    }
    return item;
}

void VirtualListComponent::AddTail() {
    const int next = m_virtualListItems.empty() ? 0 : m_virtualListItems.back()->sortIndex + 1;
    IVirtualListItem* item = Spawn(next);
    if (!item) return;
    m_virtualListItems.emplace_back(item);
    m_currentSortIndex = next;
    highest_ = std::max(highest_, next);
    SyncContentSize();
    for (auto& ref : m_virtualListItems)
        if (IVirtualListItem* i = ref.get()) Place(*i);
}

// The height covers rows 0 to highest_ without a gap after the last. With rows 100 high, a gap of
// 10 and highest_ 4 it is 110 × 5 − 10 = 540. As highest_ only falls on a reload, scrolling back
// up does not shrink the content.
void VirtualListComponent::SyncContentSize() {
    RectTransform* c = content.get();
    if (!c || virtualListOrientation != VirtualListOrientation::Vertical) return;
    const float height = highest_ < 0 ? 0 : Step() * float(highest_ + 1) - itemSpace.y;
    c->SetSizeDelta(Vec2(itemSize.x, height));
}

Vec2 VirtualListComponent::GetPosBySortID(int sortIndex) const {
    if (virtualListOrientation != VirtualListOrientation::Vertical) return Vec2(0);
    // With a step of 110, row 3 sits at y = −330.
    return Vec2(0, -Step() * float(sortIndex));
}

void VirtualListComponent::Place(IVirtualListItem& item) const {
    if (RectTransform* rt = item.rectTr.get()) rt->SetAnchoredPosition(GetPosBySortID(item.sortIndex));
}

void VirtualListComponent::CalcShowCount() {
    float viewHeight = 0;
    if (ScrollRect* sr = scrollRect.get()) {
        RectTransform* view = sr->viewport.get();
        if (!view) view = dynamic_cast<RectTransform*>(&sr->transform());
        if (view) viewHeight = view->rect().height;
    }
    // A view 800 high with a step of 110 gives ceil(7.27) + 1 = 9 rows; the extra one covers the
    // moment when both end rows are partly visible. A step of zero or less leaves the count alone.
    if (Step() > 0) maxShowCount = int(std::ceil(viewHeight / Step())) + 1;
    Log::Debug("maxShowCount=" + std::to_string(maxShowCount));
}

void VirtualListComponent::Update() {
    if (!m_startSync || virtualListOrientation != VirtualListOrientation::Vertical || m_virtualListItems.empty()) return;
    GameObject* topMarker = top.get();
    GameObject* bottomMarker = bottom.get();
    const int last = int(m_dataSources.size()) - 1;
    // A quick fling can pass several rows in one frame: recycle until the ends are right again.
    for (int guard = 0; guard < maxShowCount && topMarker; ++guard) {
        IVirtualListItem* first = m_virtualListItems.front().get();
        IVirtualListItem* tail = m_virtualListItems.back().get();
        // Nothing is left to move on to once the tail shows the last entry.
        if (!first || !tail || !first->rectTr || tail->sortIndex >= last) break;
        Vec3 corners[4], tailCorners[4];
        first->rectTr->GetWorldCorners(corners);
        if (corners[0].y <= topMarker->transform().position().y) break;  // its bottom edge is still below the top
        // Only when the tail has room below it: a row moved on into hiding below the view would
        // come straight back up next frame, and the two rules would trade it every frame.
        if (!tail->rectTr || !bottomMarker) break;
        tail->rectTr->GetWorldCorners(tailCorners);
        if (tailCorners[0].y < bottomMarker->transform().position().y) break;
        // A recycled row skips the pool: it leaves its old entry, takes the new index and spawns
        // again. The index has to change before Place, which derives the position from it.
        m_virtualListItems.pop_front();
        first->OnUnSpawn();
        first->sortIndex = tail->sortIndex + 1;
        first->OnSpawn(m_dataSources[size_t(first->sortIndex)]);
        m_virtualListItems.emplace_back(first);
        highest_ = std::max(highest_, first->sortIndex);
        m_currentSortIndex = first->sortIndex;
        SyncContentSize();
        Place(*first);
    }
    for (int guard = 0; guard < maxShowCount && bottomMarker; ++guard) {
        IVirtualListItem* first = m_virtualListItems.front().get();
        IVirtualListItem* tail = m_virtualListItems.back().get();
        // Row 0 at the head means there is no earlier entry to bring back.
        if (!first || !tail || !tail->rectTr || first->sortIndex <= 0) break;
        Vec3 corners[4], headCorners[4];
        tail->rectTr->GetWorldCorners(corners);
        if (corners[1].y >= bottomMarker->transform().position().y) break;  // its top edge is still above the bottom
        // Only when the head has room above it (see above).
        if (!first->rectTr || !topMarker) break;
        first->rectTr->GetWorldCorners(headCorners);
        if (headCorners[1].y > topMarker->transform().position().y) break;
        Log::Debug("尾部越界删除");
        m_virtualListItems.pop_back();
        tail->OnUnSpawn();
        // The mirrored move: with rows 5 to 14 in the list, row 14 becomes row 4 at the head. The
        // content height needs no update, because highest_ already covers this index.
        tail->sortIndex = first->sortIndex - 1;
        tail->OnSpawn(m_dataSources[size_t(tail->sortIndex)]);
        m_virtualListItems.emplace_front(tail);
        Place(*tail);
    }
}

}  // namespace nl
