#pragma once
// Keeps copies of one template object for reuse (toasts, flying icons, list rows, tyre marks),
// so frequently shown short-lived objects are not created and destroyed over and over.

#include <deque>
#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjRef.h"

namespace nl {

class PrefabAsset;

/// A component on a holder object; idle copies hang under the holder, deactivated, in a
/// first-in-first-out queue. The pool never destroys a copy: it grows to the largest number of
/// copies in use at one time.
class ObjectsPool : public Behaviour {
public:
    /// Makes a copy of `prefab` under `parent`.
    using Instantiator = std::function<GameObject*(const GameObject& prefab, Transform* parent)>;

    /// Sets the template (an object in a scene) and how many copies Initialize makes.
    void SetInit(GameObject* prefab, int initSize);
    /// Sets a template loaded by address (a .prefab) and how many copies Initialize makes; copies
    /// are full instances of it, components included.
    void SetInit(std::shared_ptr<const PrefabAsset> prefab, int initSize);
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

    /// How every pool copies a template object of a scene. The default (null) is the engine's copy
    /// of a live object, which brings every serialised component and its field values along
    /// (ObjectCopier); tests put their own here.
    static void SetInstantiator(Instantiator instantiator);

    /// The template object copied for new instances (when no prefabAsset is set).
    ObjRef<GameObject> prefab;
    /// The loaded template instantiated for new instances (takes precedence over `prefab`).
    std::shared_ptr<const PrefabAsset> prefabAsset;
    /// How many copies Initialize creates up front.
    int initSize = 0;
    /// Idle copies, oldest first.
    std::deque<ObjRef<GameObject>> instances;

private:
    /// Puts a new copy under the holder and marks it with this pool.
    GameObject* Mark(GameObject* copy);
    bool IsQueued(const GameObject* obj) const;
};

}  // namespace nl
