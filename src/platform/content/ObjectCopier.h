#pragma once
// Copies of live objects: Instantiate of an object that lives in a scene (a pool's template, a
// list row, a fly-in icon). The copy gets the same tree (names, tags, layers, activation, local
// placement, transform kind) and every serialised component with the values its fields hold now.
// References that point into the copied tree are re-targeted to the copy; references to objects
// outside it stay as they are.

namespace nl {

class GameObject;
class Transform;

class ObjectCopier {
public:
    /// Copies `original` and its subtree under `parent` (or as a root of the active scene). The
    /// tree is filled while dormant and then activated as the original is, so Awake sees every
    /// field in place. With `worldPositionStays` the copy keeps the original's world placement,
    /// otherwise its local one. Components of types that are not registered are not copied.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
};

}  // namespace nl
