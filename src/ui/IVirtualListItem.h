#pragma once
// A row of a VirtualListComponent: the list takes rows from its pool, hands each the data entry
// at its `sortIndex` and gives it back when the row scrolls out of view.

#include <any>

#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"

namespace nl {

class RectTransform;

class IVirtualListItem : public Behaviour {
public:
    /// Index of the data entry the row shows.
    int sortIndex = 0;
    /// OnCreate has run.
    bool isCreated = false;
    ObjRef<RectTransform> rectTr;

    /// The first time the row is placed in the list.
    virtual void OnCreate() {}
    /// The row now shows `data`.
    virtual void OnSpawn(const std::any& data) { (void)data; }
    /// The row leaves the view (back to the pool or moved to the other end).
    virtual void OnUnSpawn() {}
};

}  // namespace nl
