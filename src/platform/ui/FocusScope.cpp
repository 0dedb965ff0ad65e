/*
 * Keeps one shared list of scopes, joined on enable and left on disable, for `Enabled()` to
 * expose.
 */
#include "platform/ui/FocusScope.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/UiFocus.h"

namespace nl {
namespace {
// Built on first call, so it doesn't depend on static initialisation order.
std::vector<FocusScope*>& Scopes() {
    static std::vector<FocusScope*> scopes;
    return scopes;
}
}  // namespace

const std::vector<FocusScope*>& FocusScope::Enabled() { return Scopes(); }

void FocusScope::OnEnable() {
    Scopes().push_back(this);
    UiFocus::Install();
}

// Erasing by value keeps the remaining scopes in enable order.
void FocusScope::OnDisable() { std::erase(Scopes(), this); }

NL_REGISTER_COMPONENT(FocusScope, "FocusScope",
    .Field("defaultFocus", &FocusScope::defaultFocus)
    .Field("cancelButton", &FocusScope::cancelButton));

}  // namespace nl
