#pragma once
// Child lookup and activation shortcuts on a component.

#include <string_view>

#include "platform/core/GameObject.h"

namespace nl {

class ComponentExtend {
public:
    /// Activates or deactivates the component's object.
    static void SetActive(Component& component, bool value);
    /// The child transform at `path` ("a/b"), inactive ones included; null if none.
    static Transform* Find(Component& component, std::string_view path);
    /// The T on the child at `path`; null when there is no such child or it has no T.
    template <class T>
    static T* GetComponent(Component& component, std::string_view path) {
        Transform* child = Find(component, path);
        return child ? child->gameObject().GetComponent<T>() : nullptr;
    }
};

}  // namespace nl
