/*
 * Turns pointer inputs into widget events. Each input is raycast first, then its phase drives
 * hover, press, drag, release or scroll. What a press finds (press target, drag target, start
 * position) is kept per pointer id, and later moves and the release work from it, while the
 * selection is one for all pointers.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {

namespace {

bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* object) {
    for (const GameObject* o = object; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

EventSystem::EventSystem(World& w, UiRuntime* r) : world(w), runtime(r) {}

void EventSystem::Process(const std::vector<PointerInput>& input) {
    for (const PointerInput& p : input) ProcessPointer(p);
}

void EventSystem::ProcessPointer(const PointerInput& p) {
    PointerEventData& d = pointers[p.pointerId];
    d.pointerId = p.pointerId;
    // Must run before the position is overwritten: a move from (10, 10) to (14, 13) gives (4, 3).
    // A Down gets zero, because the stored position may be left from an earlier touch elsewhere.
    d.delta = p.phase == PointerPhase::Down ? Vec2{} : p.position - d.position;
    d.position = p.position;
    d.used = false;
    d.pointerCurrentRaycast = RaycastObject(p.position);
    GameObject* hit = d.pointerCurrentRaycast.Get();
    switch (p.phase) {
        case PointerPhase::Down:
            UpdateHover(d, hit);
            Press(d);
            break;
        case PointerPhase::Move:
            UpdateHover(d, hit);
            Move(d);
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            Release(d, p.phase == PointerPhase::Cancel);
            UpdateHover(d, nullptr);  // a lifted finger is over nothing
            break;
        case PointerPhase::Scroll:
            d.scrollDelta = p.scrollDelta;
            Scroll(d);
            break;
    }
}

void EventSystem::Press(PointerEventData& d) {
    GameObject* hit = d.pointerCurrentRaycast.Get();
    d.pressPosition = d.position;
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;

    // Selection changes before the down event, so OnDeselect and OnSelect have run by the time
    // OnPointerDown is called.
    GameObject* selectTarget = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
    if (selectTarget != selected.Get()) SetSelectedGameObject(selectTarget);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // Without a down handler the nearest click handler holds the press, so a widget that
    // implements only clicks can still match in Release.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    d.pointerPress = pressed;
    d.rawPointerPress = hit;

    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    d.pointerDrag = drag;
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.Get();
    if (!drag) return;
    if (!d.dragging) {
        // A Move that goes nowhere starts no drag, even when a handler has cleared
        // useDragThreshold.
        if (d.delta == Vec2{}) return;
        // Measured from the press point, not the last position, so slow movement adds up: (3, 4)
        // away is 5 units, enough for a threshold of 5 but not of 6.
        float moved = (d.position - d.pressPosition).Length();
        if (d.useDragThreshold && moved < dragThreshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag,
                                                  [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        // The press became a drag: whoever took the press lets go without a click.
        GameObject* press = d.pointerPress.Get();
        // An object that holds both the press and the drag keeps its press and gets OnPointerUp at
        // the release instead.
        if (press != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(
                press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
    }
    // Read again because the handlers above receive the event data and may have changed the drag
    // target.
    if (GameObject* target = d.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerEventData& d, bool cancelled) {
    GameObject* press = d.pointerPress.Get();
    if (press)
        ExecuteEvents::Execute<IPointerUpHandler>(press,
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (!cancelled && press && d.eligibleForClick) {
        // The click handler is looked up again from what is under the pointer now: pressing a
        // button's label and releasing on its background still clicks, releasing on another button
        // does not.
        GameObject* clickTarget =
            ExecuteEvents::GetEventHandler<IPointerClickHandler>(d.pointerCurrentRaycast.Get());
        if (clickTarget == press) {
            d.clickCount += 1;
            ExecuteEvents::Execute<IPointerClickHandler>(
                press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
        }
    }
    // Pairs with OnBeginDrag, also on a cancel; a press that never became a drag gets neither.
    if (d.dragging)
        if (GameObject* drag = d.pointerDrag.Get())
            ExecuteEvents::Execute<IEndDragHandler>(drag,
                                                    [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // The pointer's entry outlives the press, so its targets are cleared; a later Move without a
    // press then finds no drag target and returns.
    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
}

void EventSystem::Scroll(PointerEventData& d) {
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(d.pointerCurrentRaycast.Get(),
                                                    [&](IScrollHandler& h) { h.OnScroll(d); });
}

void EventSystem::UpdateHover(PointerEventData& d, GameObject* now) {
    GameObject* old = d.pointerEnter.Get();
    if (old == now) return;
    // The nearest shared ancestor bounds both walks. Going from a label in button A to button B in
    // the same panel exits the label and A and enters B, while the panel hears nothing. With
    // nothing shared, both walks run to the root.
    GameObject* common = nullptr;
    for (GameObject* a = old; a && now; a = a->Parent())
        if (IsAncestorOrSelf(a, now)) {
            common = a;
            break;
        }
    for (GameObject* t = old; t && t != common; t = t->Parent())
        ExecuteEvents::Execute<IPointerExitHandler>(
            t, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    // Set between the walks, so exit handlers still see the old object in pointerEnter and enter
    // handlers see the new one.
    d.pointerEnter = now;
    for (GameObject* t = now; t && t != common; t = t->Parent())
        ExecuteEvents::Execute<IPointerEnterHandler>(
            t, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = selected.Get();
    if (old == object) return;
    // Stored before the handlers run, so one that selects the same object again returns at the
    // check above instead of recursing.
    selected = object;
    if (old)
        ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (object)
        ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

// Answers from the last processed input without a new raycast; an unknown id or a lifted finger
// gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it != pointers.end() && it->second.pointerEnter.Get() != nullptr;
}

const PointerEventData* EventSystem::PointerData(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : &it->second;
}

GameObject* EventSystem::RaycastObject(Vec2 point) const {
    Graphic* g = GraphicRaycaster::RaycastTop(world, point);
    return g ? &g->Object() : nullptr;
}

}  // namespace engine
