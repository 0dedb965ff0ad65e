/*
 * Hands out copies of one template and takes them back through a queue of idle copies. GetObject
 * takes from the front and falls back to CreateInstance when nothing usable is queued, while
 * ReturnObject appends to the back. SetInit has to come before Initialize, which fills the queue
 * in advance. The queue holds object references that read as null once a copy is destroyed
 * elsewhere, so entries are checked when taken out.
 */
#include "services/ObjectsPool.h"

#include <algorithm>

#include "platform/content/ObjectCopier.h"
#include "platform/content/PrefabAsset.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "services/PooledObject.h"

namespace nl {
namespace {

ObjectsPool::Instantiator& CurrentInstantiator() {
    static ObjectsPool::Instantiator instantiator;
    return instantiator;
}

}  // namespace

void ObjectsPool::SetInstantiator(Instantiator instantiator) { CurrentInstantiator() = std::move(instantiator); }

void ObjectsPool::SetInit(GameObject* prefab_, int initSize_) {
    prefab = prefab_;
    // Clearing the other kind of template lets the last SetInit win, since CreateInstance tries
    // prefabAsset first.
    prefabAsset.reset();
    initSize = initSize_;
}

void ObjectsPool::SetInit(std::shared_ptr<const PrefabAsset> prefab_, int initSize_) {
    prefabAsset = std::move(prefab_);
    prefab = nullptr;
    initSize = initSize_;
}

void ObjectsPool::Initialize() {
    for (int i = 0; i < initSize; ++i) {
        GameObject* copy = CreateInstance();
        // Stops at the first failed copy, so a missing template is logged once and not initSize
        // times.
        if (!copy) return;
        copy->SetActive(false);
        instances.emplace_back(copy);
    }
}

GameObject* ObjectsPool::CreateInstance() {
    GameObject* copy = nullptr;
    if (prefabAsset) {
        copy = prefabAsset->Instantiate(&transform());
        return Mark(copy);
    }
    GameObject* source = prefab.get();
    if (!source) {
        Log::Error("ObjectsPool on \"" + name() + "\": no template object to copy");
        return nullptr;
    }
    const Instantiator& instantiate = CurrentInstantiator();
    copy = instantiate ? instantiate(*source, &transform()) : ObjectCopier::Instantiate(*source, &transform());
    return Mark(copy);
}

GameObject* ObjectsPool::Mark(GameObject* copy) {
    if (!copy) {
        Log::Error("ObjectsPool on \"" + name() + "\": copying the template failed");
        return nullptr;
    }
    // An instantiator may ignore the parent it was given; Reset searches only below the holder, so
    // the copy has to end up there.
    if (copy->transform().parent() != &transform()) copy->transform().SetParent(&transform(), false);
    PooledObject* marker = copy->GetComponent<PooledObject>();
    // A template that already carries a PooledObject keeps that one, and it is pointed at this
    // pool.
    if (!marker) marker = copy->AddComponent<PooledObject>();
    marker->Pool = this;
    return copy;
}

GameObject* ObjectsPool::GetObject() {
    GameObject* obj = nullptr;
    while (!obj && !instances.empty()) {
        obj = instances.front().get();  // null when a copy was destroyed by someone else
        instances.pop_front();
    }
    if (!obj) obj = CreateInstance();
    if (obj) obj->SetActive(true);
    return obj;
}

void ObjectsPool::ReturnObject(GameObject* obj, Transform* parent) {
    if (!obj) return;
    obj->transform().SetParent(parent);
    ReturnObject(obj);
}

void ObjectsPool::ReturnObject(GameObject* obj) {
    if (!obj) return;
    obj->SetActive(false);
    // A second entry for the same object would let GetObject hand it to two users at once.
    if (!IsQueued(obj)) instances.emplace_back(obj);
}

void ObjectsPool::Reset() {
    // The active copies are gathered first, so that deactivating and queueing begin only after the
    // search is done.
    std::vector<GameObject*> active;
    for (PooledObject* pooled : gameObject().GetComponentsInChildren<PooledObject>(true))
        if (pooled->gameObject().activeSelf()) active.push_back(&pooled->gameObject());
    for (GameObject* obj : active) ReturnObject(obj);
}

bool ObjectsPool::IsQueued(const GameObject* obj) const {
    return std::any_of(instances.begin(), instances.end(), [obj](const ObjRef<GameObject>& ref) { return ref.get() == obj; });
}

}  // namespace nl
