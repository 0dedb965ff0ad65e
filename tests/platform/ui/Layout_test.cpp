// Layout groups place their children; a content size fitter grows a list with its items.

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/ui/UiFixture.h"

namespace nl {
namespace {

class LayoutTest : public UiFixture {
protected:
    // Rect of a child in its parent's space, x and y from the parent's upper-left corner (down).
    static Vec4 Slot(const RectTransform& child) {
        // The child must have a parent, and that parent must be a RectTransform, because the cast
        // is not checked.
        const auto& parent = static_cast<const RectTransform&>(*child.parent());
        const Rect pr = parent.rect();
        const Vec3 lp = child.localPosition();
        const Rect r = child.rect();
        // The local position is that of the pivot, so adding the rect's own edge gives the child's
        // edge. With the parent's left edge at -300 and the child's at -90, x is 210. For y the
        // tops are subtracted the other way round, as local y grows upwards.
        return Vec4(lp.x + r.x - pr.x, pr.yMax() - (lp.y + r.yMax()), r.width, r.height);
    }
};

TEST_F(LayoutTest, HorizontalRowWithPaddingSpacingAndAlignment) {
    RectTransform* row = Make("Row", Vec2(0), Vec2(600, 100));
    auto* g = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    // The first two values are horizontal and the last two vertical, leaving 580 by 90 of room.
    g->padding = Vec4(10, 10, 5, 5);
    g->spacing = 20;
    g->childForceExpandWidth = false;
    g->childForceExpandHeight = false;
    g->childAlignment = TextAnchor::MiddleCenter;
    RectTransform* a = Make("A", Vec2(0), Vec2(100, 50), row);
    RectTransform* b = Make("B", Vec2(0), Vec2(60, 80), row);
    Make("Hidden", Vec2(0), Vec2(500, 50), row)->gameObject().SetActive(false);  // takes no room
    Pass();
    // 180 units of children in 580 of room: centred, 200 from the padding.
    EXPECT_EQ(Slot(*a), Vec4(210, 25, 100, 50));
    // x is 210 + 100 + 20 = 330, and y is 5 + (90 - 80) / 2 = 10.
    EXPECT_EQ(Slot(*b), Vec4(330, 10, 60, 80));

    // Controlled and expanded: the children share the room.
    g->childControlWidth = g->childControlHeight = true;
    g->childForceExpandWidth = g->childForceExpandHeight = true;
    a->gameObject().AddComponent<LayoutElement>()->preferredWidth = 100;
    b->gameObject().AddComponent<LayoutElement>()->preferredWidth = 200;
    // Changed settings show in the slots only after another layout pass.
    Pass();
    // 580 - 20 spacing - 300 preferred = 260 free, 130 each.
    EXPECT_EQ(Slot(*a), Vec4(10, 5, 230, 90));
    // Starts at 10 + 230 + 20 = 260 and is 200 + 130 = 330 wide, ending at 590, just before the
    // right padding.
    EXPECT_EQ(Slot(*b), Vec4(260, 5, 330, 90));
}

TEST_F(LayoutTest, VerticalListGrowsWithAFitter) {
    // The height of 10 is far too small for the items; the fitter has to replace it.
    RectTransform* list = Make("List", Vec2(0), Vec2(400, 10));
    // With the pivot on the upper edge, the list grows downwards and its top stays in place.
    list->SetPivot(Vec2(0.5f, 1));
    auto* g = list->gameObject().AddComponent<VerticalLayoutGroup>();
    g->spacing = 10;
    g->padding = Vec4(0, 0, 20, 20);
    g->childForceExpandHeight = false;
    auto* fit = list->gameObject().AddComponent<ContentSizeFitter>();
    fit->verticalFit = FitMode::PreferredSize;
    std::vector<RectTransform*> items;
    for (int i = 0; i < 5; ++i) items.push_back(Make("Item" + std::to_string(i), Vec2(0), Vec2(400, 100), list));
    Pass();
    EXPECT_FLOAT_EQ(list->rect().height, 20 + 5 * 100 + 4 * 10 + 20);
    // Each earlier item takes its 100 plus 10 of spacing.
    EXPECT_EQ(Slot(*items[3]), Vec4(0, 20 + 3 * 110, 400, 100));
    items[0]->gameObject().SetActive(false);
    Pass();
    // A hidden item gives up its height and one spacing, 580 - 110 = 470.
    EXPECT_FLOAT_EQ(list->rect().height, 20 + 4 * 100 + 3 * 10 + 20);
    EXPECT_EQ(Slot(*items[1]), Vec4(0, 20, 400, 100));
}

TEST_F(LayoutTest, GridFillsRowsFromTheChosenCorner) {
    RectTransform* grid = Make("Grid", Vec2(0), Vec2(330, 330));
    auto* g = grid->gameObject().AddComponent<GridLayoutGroup>();
    g->cellSize = Vec2(100, 100);
    g->spacing = Vec2(10, 10);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Make("C" + std::to_string(i), Vec2(0), Vec2(10, 10), grid));
    Pass();
    // Three cells need 3 * 100 + 2 * 10 = 320 and a fourth would need 430, so five cells make two
    // rows.
    EXPECT_EQ(g->GridSize(), Vec2(3, 2));  // three cells fit in 330
    EXPECT_EQ(Slot(*cells[0]), Vec4(0, 0, 100, 100));
    // Index 4 is the second cell of the second row, one step of 110 each way.
    EXPECT_EQ(Slot(*cells[4]), Vec4(110, 110, 100, 100));
    g->startCorner = GridCorner::UpperRight;
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = 2;
    Pass();
    EXPECT_EQ(Slot(*cells[0]), Vec4(110, 0, 100, 100));  // two columns of 210, left-aligned
    EXPECT_EQ(Slot(*cells[1]), Vec4(0, 0, 100, 100));
    // Index 4 opens the third row, which starts in the right column: x 110, y 2 * 110.
    EXPECT_EQ(Slot(*cells[4]), Vec4(110, 220, 100, 100));
}

}  // namespace
}  // namespace nl
