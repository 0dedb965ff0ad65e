#pragma once
// Children in one column, top to bottom (see HorizontalOrVerticalLayoutGroup).

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace nl {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

NL_COMPONENT_ANCHOR(VerticalLayoutGroup);

}  // namespace nl
