/*
 * Registers the mask by name; it has no fields to list.
 */
#include "platform/ui/RectMask2D.h"

namespace nl {

NL_REGISTER_COMPONENT(RectMask2D, "RectMask2D", );

}  // namespace nl
