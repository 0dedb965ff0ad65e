#pragma once
// Children in a grid of equal cells: rows filled first (`startAxis` Horizontal) or columns,
// from the `startCorner`, as many per line as fit (Flexible) or a fixed number of columns or rows.
// The grid as a whole sits inside the padding by the alignment.

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/LayoutGroup.h"

namespace nl {

enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis { Horizontal = 0, Vertical = 1 };
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize{100.0f, 100.0f};  ///< canvas units
    Vec2 spacing{0.0f};             ///< canvas units
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    /// Columns and rows the current children take.
    Vec2 GridSize() const;
    float PreferredSize(int axis) const override;

protected:
    void LayoutChildren() override;

private:
    int Columns(size_t count) const;
};

NL_COMPONENT_ANCHOR(GridLayoutGroup);

}  // namespace nl
