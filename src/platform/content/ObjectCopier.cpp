/*
 * Copies a live object tree in two passes. The first walks the original depth first, creates
 * inactive counterparts and records in a map which copy stands for which original. The second
 * copies the registered fields with that map at hand, so references into the tree can point at the
 * copies. Activation states are restored last, once fields and placement are set.
 */
#include "platform/content/ObjectCopier.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace nl {
namespace {

// One component pair waiting for pass 2. The pointers own nothing and serve a single Instantiate
// call.
struct PendingCopy {
    const Component* from;
    Component* to;
    const ComponentRegistry::Entry* entry;
};

/// Pass 1: the objects and components of the copy, dormant; fields are copied in pass 2 once
/// every reference target inside the tree exists.
GameObject* CopyNode(const GameObject& from, Transform* parent, CopyMap& map, std::vector<PendingCopy>& fields,
                     std::vector<std::pair<GameObject*, bool>>& activations) {
    const Transform& ft = from.transform();
    const ComponentRegistry::Entry* kind = ComponentRegistry::FindByType(typeid(ft));
    // Without a registered transform kind, the node becomes a plain GameObject and only its local
    // placement is copied.
    if (kind && !kind->isTransform) kind = nullptr;
    GameObject* go = kind ? kind->createObject(from.name(), parent) : GameObject::Create(from.name(), parent);
    go->SetActive(false);
    // The wanted state is kept aside while the copy is inactive. An active root R with an inactive
    // child C gives (R, true), (C, false); replayed backwards, C is settled before R wakes.
    activations.emplace_back(go, from.activeSelf());
    go->SetTag(from.tag());
    go->SetLayer(from.layer());
    Transform& tt = go->transform();
    tt.SetLocalPositionAndRotation(ft.localPosition(), ft.localRotation());
    tt.SetLocalScale(ft.localScale());
    map.objects[&from] = go;
    map.components[&ft] = &tt;
    if (kind) fields.push_back({&ft, &tt, kind});

    for (const auto& c : from.components()) {
        // The transform already came with the new object, so adding it here would duplicate it.
        if (c.get() == &ft || c->IsDestroyed()) continue;
        const Component& source = *c;
        const ComponentRegistry::Entry* e = ComponentRegistry::FindByType(typeid(source));
        if (!e || e->isTransform) continue;  // not serialised: nothing known to copy
        std::shared_ptr<Component> copy = e->create();
        go->AddComponentShared(copy);
        map.components[c.get()] = copy.get();
        fields.push_back({c.get(), copy.get(), e});
    }
    for (int i = 0; i < ft.childCount(); ++i) CopyNode(ft.GetChild(i)->gameObject(), &tt, map, fields, activations);
    return go;
}

}  // namespace

GameObject* ObjectCopier::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    if (original.IsDestroyed()) {
        Log::Warning("Instantiate: the original \"" + original.name() + "\" is destroyed");
        return nullptr;
    }
    CopyMap map;
    std::vector<PendingCopy> fields;
    std::vector<std::pair<GameObject*, bool>> activations;
    GameObject* root = CopyNode(original, parent, map, fields, activations);
    for (const PendingCopy& p : fields)
        for (const auto& f : p.entry->fields) f.copy(*p.from, *p.to, map);
    // Replaces the local placement set in pass 1, while the tree is still inactive.
    if (worldPositionStays) {
        const Transform& ft = original.transform();
        root->transform().SetPositionAndRotation(ft.position(), ft.rotation());
    }
    // Children first, so that activating the root wakes the whole tree in one pass.
    for (auto it = activations.rbegin(); it != activations.rend(); ++it) it->first->SetActive(it->second);
    return root;
}

}  // namespace nl
