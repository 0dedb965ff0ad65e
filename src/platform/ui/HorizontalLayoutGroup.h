#pragma once
// Children in one row, left to right (see HorizontalOrVerticalLayoutGroup).

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace nl {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

NL_COMPONENT_ANCHOR(HorizontalLayoutGroup);

}  // namespace nl
