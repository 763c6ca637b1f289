#pragma once
// A scroll view that can sit inside another: a drag mostly along an axis it does not
// scroll belongs to the scroll views around it. So a row of covers scrolls sideways
// while an upward swipe on it still scrolls the library page, and the reverse.
//
// The ancestors are every parent up to the root, nearest first; each of their drag
// handlers is told. A diagonal drag (as far across as along) stays with this view.
#include "engine/ui/ScrollRect.h"

class ScrollRectEx : public engine::ScrollRect {
  public:
    // The current drag belongs to the views around this one.
    bool routeToParent = false;

    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
};
