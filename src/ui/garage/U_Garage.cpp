/*
 * Registers U_Garage as a component with the base view's fields.
 */
#include "ui/garage/U_Garage.h"

#include "platform/ui/RectTransform.h"

namespace nl {

NL_REGISTER_COMPONENT(U_Garage, "U_Garage", NL_VIEW_BASE_FIELDS(U_Garage));

}  // namespace nl
