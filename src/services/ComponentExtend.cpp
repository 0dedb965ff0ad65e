/*
 * Forwards to the component's own game object and transform, so paths start at that component.
 */
#include "services/ComponentExtend.h"

namespace nl {

void ComponentExtend::SetActive(Component& component, bool value) { component.gameObject().SetActive(value); }

Transform* ComponentExtend::Find(Component& component, std::string_view path) { return component.transform().Find(path); }

}  // namespace nl
