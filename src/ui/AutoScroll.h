#pragma once
// A scroll view whose content moves by itself, endlessly: each physics step the content moves by
// `step`, and when it has passed half its overflow the first row (a grid: one row of cells) goes
// to the end and the content steps back by one row. A finger on the view stops it and hands the
// view to the player; 1 s after the finger leaves it starts again.

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"
#include "platform/tween/Tween.h"
#include "platform/ui/PointerHandlers.h"
#include "ui/ScrollDir.h"

namespace nl {

class GridLayoutGroup;
class HorizontalOrVerticalLayoutGroup;
class RectTransform;
class ScrollRect;

class AutoScroll : public Behaviour, public IPointerEnterHandler, public IPointerExitHandler {
public:
    ScrollDir AutoScrollDir = ScrollDir::BottomToTop;
    /// Content movement per physics step, canvas units.
    float step = 0.01f;
    ObjRef<HorizontalOrVerticalLayoutGroup> LayoutGroup;
    ObjRef<GridLayoutGroup> GridGroup;
    /// Gap between rows, canvas units.
    float Space = 0;
    bool scroll = true;
    ObjRef<ScrollRect> scrollrect;
    ObjRef<RectTransform> scrolltran;
    float ItemWidth = 0;
    float ItemHeight = 0;

    bool isScroll() const { return scroll; }
    /// Starts moving again and takes the view from the player.
    void StartAutoScroll();

    void Start() override;
    void FixedUpdate() override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

private:
    void MoveFirstToEnd(int count);
    void MoveLastToFront(int count);
    int Columns() const;
    TweenPtr restart_;
};
NL_COMPONENT_ANCHOR(AutoScroll);

}  // namespace nl
