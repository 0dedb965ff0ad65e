#pragma once
// Children in one row (horizontal) or one column (vertical), `spacing` apart, inside the padding.
// Along the line each child is its preferred size when the group controls that size, else its
// own; free space goes to the children's flexible weights when the group forces expansion
// (bigger children when it controls the size, wider slots when not), else the row or column as a
// whole sits by the alignment. Across the line a child fills the room when it is controlled and
// forced to expand, else it sits by the alignment.

#include <vector>

#include "platform/ui/LayoutGroup.h"

namespace nl {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    /// Gap between children, canvas units.
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    /// Last child first.
    bool reverseArrangement = false;

    float PreferredSize(int axis) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : mainAxis_(mainAxis) {}
    void LayoutChildren() override;

private:
    int mainAxis_;  // 0: a row, 1: a column
    std::vector<float> sizes_, flex_, extra_;  // per child, reused every frame
};

}  // namespace nl
