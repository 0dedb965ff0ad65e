#pragma once
// Keeps copies of one template object for reuse (toasts, flying icons, list rows, tyre marks),
// so frequently shown short-lived objects are not created and destroyed over and over.

#include <deque>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjRef.h"

namespace nl {

/// A component on a holder object; idle copies hang under the holder, deactivated, in a
/// first-in-first-out queue. The pool never destroys a copy: it grows to the largest number of
/// copies in use at one time.
class ObjectsPool : public Behaviour {
public:
    /// Makes a copy of `prefab` under `parent`.
    using Instantiator = std::function<GameObject*(const GameObject& prefab, Transform* parent)>;

    /// Sets the template and how many copies Initialize makes.
    void SetInit(GameObject* prefab, int initSize);
    /// Makes `initSize` copies, deactivates them and queues them.
    void Initialize();
    /// Copies the template under the holder and marks the copy with a PooledObject of this pool.
    /// Null (logged) when there is no template.
    GameObject* CreateInstance();
    /// The oldest idle copy, or a new one when none is idle; activated. It keeps the parent it
    /// had (the holder, or where it was last returned); move it where it is needed.
    GameObject* GetObject();
    /// Moves `obj` under `parent`, deactivates it and queues it (once, however often returned).
    void ReturnObject(GameObject* obj, Transform* parent);
    /// Deactivates `obj` and queues it (once) where it stands in the hierarchy.
    void ReturnObject(GameObject* obj);
    /// Returns every active copy found under the holder (inactive ones included in the search).
    void Reset();

    /// Number of idle copies queued.
    int IdleCount() const { return static_cast<int>(instances.size()); }

    /// How every pool copies its template. The default copies the object tree (names, tags,
    /// layers, activation, local placement) but no components other than transforms; the content
    /// store installs its own copy, which brings the serialised components along.
    static void SetInstantiator(Instantiator instantiator);
    /// The structural copy used by default.
    static GameObject* CopyTree(const GameObject& prefab, Transform* parent);

    /// The template object copied for new instances.
    ObjRef<GameObject> prefab;
    /// How many copies Initialize creates up front.
    int initSize = 0;
    /// Idle copies, oldest first.
    std::deque<ObjRef<GameObject>> instances;

private:
    bool IsQueued(const GameObject* obj) const;
};

}  // namespace nl
