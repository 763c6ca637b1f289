/*
 * Decides at the start of each drag whether this view or its ancestors handle it, and keeps to
 * that until the end. OnBeginDrag sets routeToParent, and OnDrag and OnEndDrag follow it, so the
 * side that saw the drag begin also sees it end.
 */
#include "services/ScrollRectEx.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/ExecuteEvents.h"

namespace {

// Tells every drag handler of every ancestor.
template <typename Handler, typename Fn>
void ToAncestors(const engine::Component& from, Fn&& fn) {
    // Starts at the parent, so this view's own handlers are not called again.
    for (engine::GameObject* o = from.Object().Parent(); o; o = o->Parent())
        engine::ExecuteEvents::Execute<Handler>(o, fn);
}

}  // namespace

void ScrollRectEx::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
    // The direction is not known yet, so both the ancestors and this view are prepared.
    ToAncestors<engine::IInitializePotentialDragHandler>(
        *this, [&](engine::IInitializePotentialDragHandler& h) {
            h.OnInitializePotentialDrag(eventData);
        });
    ScrollRect::OnInitializePotentialDrag(eventData);
}

void ScrollRectEx::OnBeginDrag(engine::PointerEventData& eventData) {
    const engine::Vec2 moved = eventData.position - eventData.pressPosition;
    const float across = std::fabs(moved.x), along = std::fabs(moved.y);
    // In a view that scrolls only sideways, a move of (3, -12) goes to the ancestors, as 3 < 12;
    // (12, 3) stays.
    routeToParent = (!horizontal && across > along) || (!vertical && across < along);
    if (!routeToParent) {
        ScrollRect::OnBeginDrag(eventData);
        return;
    }
    ToAncestors<engine::IBeginDragHandler>(
        *this, [&](engine::IBeginDragHandler& h) { h.OnBeginDrag(eventData); });
}

void ScrollRectEx::OnDrag(engine::PointerEventData& eventData) {
    if (!routeToParent) {
        ScrollRect::OnDrag(eventData);
        return;
    }
    ToAncestors<engine::IDragHandler>(*this, [&](engine::IDragHandler& h) { h.OnDrag(eventData); });
}

void ScrollRectEx::OnEndDrag(engine::PointerEventData& eventData) {
    if (routeToParent)
        ToAncestors<engine::IEndDragHandler>(
            *this, [&](engine::IEndDragHandler& h) { h.OnEndDrag(eventData); });
    else
        ScrollRect::OnEndDrag(eventData);
    // Cleared last, as sending the end event still needs the choice.
    routeToParent = false;
}
