/*
 * Turns queued input into the state game code reads during a frame. BeginFrame first clears what
 * belonged to the previous frame, then replays the queued events in order. Held keys, live touches
 * and the pressed pointer carry over between frames, while key events, text, scroll and the down
 * and up flags last for one.
 */
#include "engine/ui/Input.h"

#include <algorithm>

namespace engine {

std::vector<PointerInput> Input::BeginFrame() {
    // Touches that ended last frame are gone; the rest are stationary until moved.
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == PointerPhase::Up || t.phase == PointerPhase::Cancel;
    });
    for (Touch& t : touches) {
        t.phase = PointerPhase::Move;
        t.deltaPosition = {};
    }

    // A moved-from container has no specified content, so the queue is cleared explicitly before
    // it collects the next frame's input.
    frameKeys = std::move(queuedKeys);
    queuedKeys.clear();
    for (const KeyInput& k : frameKeys) {
        auto it = std::find(held.begin(), held.end(), k.key);
        // A repeated Down for a held key is not added twice, so a single Up releases it.
        if (k.phase == KeyPhase::Down && it == held.end()) held.push_back(k.key);
        if (k.phase == KeyPhase::Up && it != held.end()) held.erase(it);
    }
    frameText = std::move(queuedText);
    queuedText.clear();

    // Both flags can be set in one frame: a quick click leaves them true with pointerHeld false.
    pointerDownThisFrame = false;
    pointerUpThisFrame = false;
    scrollDelta = {};
    std::vector<PointerInput> pointers = std::move(queuedPointers);
    queuedPointers.clear();
    for (const PointerInput& p : pointers) ApplyPointer(p);
    return pointers;
}

void Input::ApplyPointer(const PointerInput& p) {
    if (p.pointerId == 0) pointerPosition = p.position;
    if (p.phase == PointerPhase::Scroll) {
        scrollDelta += p.scrollDelta;
        return;
    }
    auto touch = std::find_if(touches.begin(), touches.end(),
                              [&](const Touch& t) { return t.fingerId == p.pointerId; });
    switch (p.phase) {
        case PointerPhase::Down:
            // Keeps one entry per finger: a second Down restarts the existing touch.
            if (touch == touches.end())
                touches.push_back({p.pointerId, PointerPhase::Down, p.position, {}});
            else
                *touch = {p.pointerId, PointerPhase::Down, p.position, {}};
            if (p.pointerId == 0) {
                pointerHeld = true;
                pointerDownThisFrame = true;
            }
            break;
        case PointerPhase::Move:
            // A mouse moving without a button held is not a touch.
            if (touch != touches.end()) {
                // Several moves in a frame add up: from 10 to 14 to 20 gives a delta of 10.
                touch->deltaPosition += p.position - touch->position;
                touch->position = p.position;
            }
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            if (touch != touches.end()) {
                // The ended touch stays in the list with this phase until the next BeginFrame, so
                // game code can see it end.
                touch->phase = p.phase;
                touch->deltaPosition += p.position - touch->position;
                touch->position = p.position;
            }
            if (p.pointerId == 0) {
                pointerHeld = false;
                pointerUpThisFrame = true;
            }
            break;
        case PointerPhase::Scroll:
            break;
    }
}

bool Input::GetKey(Key k) const {
    return std::find(held.begin(), held.end(), k) != held.end();
}

bool Input::GetKeyDown(Key k) const {
    // Searches the frame's events, not the held keys, so a key tapped within one frame is still
    // reported although GetKey is false.
    return std::any_of(frameKeys.begin(), frameKeys.end(),
                       [&](const KeyInput& e) { return e.key == k && e.phase == KeyPhase::Down; });
}

bool Input::GetKeyUp(Key k) const {
    return std::any_of(frameKeys.begin(), frameKeys.end(),
                       [&](const KeyInput& e) { return e.key == k && e.phase == KeyPhase::Up; });
}

}  // namespace engine
