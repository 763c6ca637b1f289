#pragma once
// What a pointer handler is told about one pointer (mouse or finger). The event
// system keeps one per pointer while it is pressed; handlers may read it during the
// call and must not keep a reference.
#include "engine/core/GameObject.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Geometry.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // canvas units
    Vec2 pressPosition;  // where the current press began
    Vec2 delta;          // movement since the previous event of this pointer
    Vec2 scrollDelta;    // wheel steps of a scroll event

    WeakRef<GameObject> pointerCurrentRaycast;  // the object hit at position
    WeakRef<GameObject> pointerEnter;           // the object the pointer is over
    WeakRef<GameObject> rawPointerPress;        // the object hit when pressed
    WeakRef<GameObject> pointerPress;           // the object that took the press
    WeakRef<GameObject> pointerDrag;            // the object that takes drags of this press

    bool eligibleForClick = false;  // cleared when the press turns into a drag
    bool dragging = false;
    // A potential-drag handler may clear it to start dragging at the first move
    // (sliders do, so the handle follows the finger at once).
    bool useDragThreshold = true;
    bool used = false;  // a handler may mark the event as consumed
    int clickCount = 0;

    void Use() { used = true; }
};

}  // namespace engine
