#pragma once
// Clips everything drawn under the object to its rectangle (its screen bounds: a mask is not
// turned with the object), and pointers outside it do not reach what it hides. Scroll views clip
// their lists with it.

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace nl {

class RectMask2D : public Behaviour {};

NL_COMPONENT_ANCHOR(RectMask2D);

}  // namespace nl
