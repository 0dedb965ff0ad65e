#pragma once
// A list for long data on a scroll view that keeps only about a screenful of rows: a row that
// scrolls out past the `top` marker moves to the tail with the next entry (when the tail has
// room below it), a row that falls below the `bottom` marker moves back to the head (when the
// head has room above it). Vertical lists only recycle; a horizontal list places its rows at
// the origin.
//
// Row i sits at y = −(item height + space) × i under a content anchored at the top centre whose
// height covers the rows made so far.

#include <any>
#include <list>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"
#include "ui/VirtualListOrientation.h"

namespace nl {

class IVirtualListItem;
class ObjectsPool;
class RectTransform;
class ScrollRect;

class VirtualListComponent : public Behaviour {
public:
    ObjRef<ScrollRect> scrollRect;
    /// The rows' parent (made as "Content" when missing).
    ObjRef<RectTransform> content;
    /// The row template (an object in the scene carrying an IVirtualListItem).
    ObjRef<GameObject> prefab;
    /// Markers above and below the visible part.
    ObjRef<GameObject> top;
    ObjRef<GameObject> bottom;
    /// A row's size and the gap between rows, canvas units.
    Vec2 itemSize{100, 100};
    Vec2 itemSpace{0, 0};
    /// Rows kept at most.
    int maxShowCount = 10;
    VirtualListOrientation virtualListOrientation = VirtualListOrientation::Vertical;
    std::vector<std::any> m_dataSources;
    bool m_startSync = false;
    int m_currentSortIndex = 0;
    /// The rows in the list, head first.
    std::list<ObjRef<IVirtualListItem>> m_virtualListItems;
    ObjRef<ObjectsPool> m_pool;

    /// Prepares the content and the row pool ("RankItem_POOL") and shows the data from the top.
    void Init(std::vector<std::any> dataSources);
    /// Gives every row back and lays the list out again from the first entry.
    void ReLoad();
    /// New data; `reload` lays the list out again at once.
    void ResetSources(std::vector<std::any> dataSources, bool reload);
    /// maxShowCount = ceil(view height / (item height + space)) + 1 (logged).
    void CalcShowCount();
    /// Where row `sortIndex` sits in the content.
    Vec2 GetPosBySortID(int sortIndex) const;
    /// Content height for the rows up to the last one made.
    void SyncContentSize();

    void Update() override;

private:
    IVirtualListItem* Spawn(int sortIndex);
    void AddTail();
    void Place(IVirtualListItem& item) const;
    float Step() const { return itemSize.y + itemSpace.y; }
    int highest_ = -1;  // highest sort index made since the last reload
};
NL_COMPONENT_ANCHOR(VirtualListComponent);

}  // namespace nl
