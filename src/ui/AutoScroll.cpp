/*
 * Drifts a scroll view's content in an endless loop by recycling its items. Start measures one
 * item and the spacing; each FixedUpdate then moves the content by `step` and, past a limit,
 * carries a line of items to the other end while shifting the content back by one item. The
 * pointer switches control: entering stops the drift and enables the ScrollRect, leaving restarts
 * the drift a second later.
 */
#include "ui/AutoScroll.h"

#include "platform/core/GameObject.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace nl {

NL_REGISTER_COMPONENT(AutoScroll, "AutoScroll",
    .Field("AutoScrollDir", &AutoScroll::AutoScrollDir)
    .Field("step", &AutoScroll::step));

void AutoScroll::Start() {
    scrollrect = GetComponent<ScrollRect>();
    scrolltran = dynamic_cast<RectTransform*>(&transform());
    RectTransform* content = scrollrect ? scrollrect->content.get() : nullptr;
    if (!content) return;
    LayoutGroup = content->gameObject().GetComponent<HorizontalOrVerticalLayoutGroup>();
    GridGroup = content->gameObject().GetComponent<GridLayoutGroup>();
    const bool vertical = AutoScrollDir == ScrollDir::BottomToTop || AutoScrollDir == ScrollDir::TopToBottom;
    if (LayoutGroup) Space = LayoutGroup->spacing;
    else if (GridGroup) Space = vertical ? GridGroup->spacing.y : GridGroup->spacing.x;
    else Space = 0;
    if (GridGroup) {
        ItemWidth = GridGroup->cellSize.x;
        ItemHeight = GridGroup->cellSize.y;
    } else if (content->childCount() > 0) {
        // Without a grid the first child's size stands for all items, so they need equal sizes for
        // the loop to stay seamless.
        if (auto* first = dynamic_cast<RectTransform*>(content->GetChild(0))) {
            ItemWidth = first->rect().width;
            ItemHeight = first->rect().height;
        }
    }
}

void AutoScroll::OnPointerEnter(PointerEventData& e) {
    (void)e;
    // Cancels a restart still pending from an earlier exit, which would otherwise start the drift
    // under the pointer.
    if (restart_) restart_->Kill();
    scroll = false;
    if (ScrollRect* sr = scrollrect.get()) sr->SetEnabled(true);
}

void AutoScroll::OnPointerExit(PointerEventData& e) {
    (void)e;
    if (restart_) restart_->Kill();
    ObjRef<AutoScroll> self(this);
    // The callback goes through the reference and checks it, and the link ties the delayed call to
    // the game object's lifetime.
    restart_ = DOTween::DelayedCall(1, [self] {
                   if (AutoScroll* a = self.get()) a->StartAutoScroll();
               })->SetLink(&gameObject());
}

void AutoScroll::StartAutoScroll() {
    scroll = true;
    if (ScrollRect* sr = scrollrect.get()) sr->SetEnabled(false);
}

int AutoScroll::Columns() const {
    GridLayoutGroup* grid = GridGroup.get();
    if (!grid) return 1;
    if (grid->constraint != GridConstraint::Flexible) return std::max(1, grid->constraintCount);
    const float width = scrolltran ? scrolltran->rect().width : 0;
    // n cells need n - 1 gaps, so one gap is added to the width before dividing: width 320, cells
    // of 100 and gaps of 10 give 330 / 110 = 3.
    return std::max(1, int((width + grid->spacing.x) / std::max(1.0f, grid->cellSize.x + grid->spacing.x)));
}

void AutoScroll::MoveFirstToEnd(int count) {
    RectTransform* content = scrollrect ? scrollrect->content.get() : nullptr;
    // Child 0 is taken anew on each pass, so the moved items keep their order: A B C D with count
    // 2 becomes C D A B.
    for (int i = 0; content && i < count && content->childCount() > 0; ++i) content->GetChild(0)->SetAsLastSibling();
}

void AutoScroll::MoveLastToFront(int count) {
    RectTransform* content = scrollrect ? scrollrect->content.get() : nullptr;
    // Going one by one from the back also keeps the order: A B C D with count 2 becomes C D A B.
    for (int i = 0; content && i < count && content->childCount() > 0; ++i)
        content->GetChild(content->childCount() - 1)->SetAsFirstSibling();
}

void AutoScroll::FixedUpdate() {
    if (!scroll) return;
    RectTransform* content = scrollrect ? scrollrect->content.get() : nullptr;
    RectTransform* view = scrolltran.get();
    if (!content || !view) return;
    const int rows = GridGroup ? Columns() : 1;
    Vec2 pos = content->anchoredPosition();
    switch (AutoScrollDir) {
        case ScrollDir::BottomToTop:
        case ScrollDir::TopToBottom: {
            const float overflow = content->rect().height - view->rect().height;
            // Wrapping at overflow / 2 must not land beyond the opposite limit. With an overflow
            // of 80 and a pitch of 100 it would go from 40 to -60, past -40, so such short content
            // stays still.
            if (overflow <= ItemHeight + Space) return;
            const bool up = AutoScrollDir == ScrollDir::BottomToTop;
            pos.y += up ? step : -step;
            if (up && pos.y > overflow / 2) {
                MoveFirstToEnd(rows);
                // Cancels the jump from reordering: the remaining items move up one pitch within
                // the content while the content moves down by one. With an overflow of 600 and a
                // pitch of 100, 301 becomes 201.
                pos.y -= ItemHeight + Space;
            } else if (!up && pos.y < -overflow / 2) {
                MoveLastToFront(rows);
                pos.y += ItemHeight + Space;
            }
            break;
        }
        case ScrollDir::LeftToRight:
        case ScrollDir::RightToLeft: {
            const float overflow = content->rect().width - view->rect().width;
            if (overflow <= ItemWidth + Space) return;
            const bool left = AutoScrollDir == ScrollDir::RightToLeft;
            pos.x += left ? -step : step;
            if (left && pos.x < -overflow / 2) {
                MoveFirstToEnd(rows);
                pos.x += ItemWidth + Space;
            } else if (!left && pos.x > overflow / 2) {
                // Drifting right uncovers the left side, so the last items go to the front and the
                // content steps back left by one pitch.
                MoveLastToFront(rows);
                pos.x -= ItemWidth + Space;
            }
            break;
        }
    }
    content->SetAnchoredPosition(pos);
}

}  // namespace nl
