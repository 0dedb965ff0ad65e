/*
 * Lays children out as equal cells. Columns picks a count from the constraint, GridSize turns it
 * into columns and rows, and both PreferredSize and LayoutChildren build on that result, so
 * measuring and placing agree. LayoutChildren aligns the block of cells inside the padding, then
 * derives each child's cell from its index.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace nl {

int GridLayoutGroup::Columns(size_t count) const {
    const int n = std::max<int>(1, int(count));
    switch (constraint) {
        // Not limited by the number of children: 2 children with a count of 5 still reserve 5
        // columns, which also affects alignment.
        case GridConstraint::FixedColumnCount: return std::max(1, constraintCount);
        // Division rounded up: 7 children with a count of 3 give (7 + 2) / 3 = 3 columns.
        case GridConstraint::FixedRowCount: return std::max(1, (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount));
        case GridConstraint::Flexible:
        default: {
            const RectTransform* r = rect();
            const float room = (r ? r->rect().width : 0) - padding.x - padding.y;
            // The last column has no gap after it, so one spacing is added to the room: 320 wide,
            // cells of 100 and gaps of 10 give 330 / 110 = 3. The 0.001 keeps rounding error from
            // losing a column that fits exactly, and the lower bound of 1 prevents division by
            // zero.
            const int fit = int(std::floor((room + spacing.x + 0.001f) / std::max(1.0f, cellSize.x + spacing.x)));
            return std::clamp(fit, 1, n);
        }
    }
}

Vec2 GridLayoutGroup::GridSize() const {
    const size_t n = Children().size();
    if (n == 0) return Vec2(0.0f);
    int cols = Columns(n);
    int rows = (int(n) + cols - 1) / cols;
    if (startAxis == GridAxis::Vertical && constraint != GridConstraint::FixedColumnCount) std::swap(cols, rows);
    return Vec2(float(cols), float(rows));
}

float GridLayoutGroup::PreferredSize(int axis) const {
    const Vec2 g = GridSize();
    const float cells = g[axis];
    const float pad = axis == 0 ? padding.x + padding.y : padding.z + padding.w;
    // Three columns of 100 with gaps of 10 and padding 5 + 5 need 10 + 300 + 20 = 330. In Flexible
    // mode the column count, and so this size, depends on the rectangle's current width.
    return cells <= 0 ? pad : pad + cells * cellSize[axis] + (cells - 1) * spacing[axis];
}

void GridLayoutGroup::LayoutChildren() {
    const auto& kids = Children();
    // GridSize is zero without children, and the modulo below would divide by zero.
    if (kids.empty()) return;
    const Rect r = rect()->rect();
    const Vec2 g = GridSize();
    const int cols = int(g.x), rows = int(g.y);
    const float usedW = float(cols) * cellSize.x + float(cols - 1) * spacing.x;
    const float usedH = float(rows) * cellSize.y + float(rows - 1) * spacing.y;
    const float x0 = padding.x + AlignOffset(0, r.width - padding.x - padding.y, usedW);
    const float y0 = padding.z + AlignOffset(1, r.height - padding.z - padding.w, usedH);
    const bool right = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool bottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (size_t i = 0; i < kids.size(); ++i) {
        int col = 0, row = 0;
        // Child 4 lands in column 1, row 1 of a three-column grid filled by rows, or in column 2,
        // row 0 of a two-row grid filled by columns.
        if (startAxis == GridAxis::Horizontal) {
            col = int(i) % cols;
            row = int(i) / cols;
        } else {
            row = int(i) % rows;
            col = int(i) / rows;
        }
        // Mirroring the finished cell keeps the fill order and moves only the starting side: with
        // 3 columns, 0 becomes 2.
        if (right) col = cols - 1 - col;
        if (bottom) row = rows - 1 - row;
        Place(*kids[i], x0 + float(col) * (cellSize.x + spacing.x), y0 + float(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y,
              true, true);
    }
}

NL_REGISTER_COMPONENT(GridLayoutGroup, "GridLayoutGroup",
    .Field("padding", &GridLayoutGroup::padding)
    .Field("childAlignment", &GridLayoutGroup::childAlignment)
    .Field("cellSize", &GridLayoutGroup::cellSize)
    .Field("spacing", &GridLayoutGroup::spacing)
    .Field("startCorner", &GridLayoutGroup::startCorner)
    .Field("startAxis", &GridLayoutGroup::startAxis)
    .Field("constraint", &GridLayoutGroup::constraint)
    .Field("constraintCount", &GridLayoutGroup::constraintCount));

}  // namespace nl
