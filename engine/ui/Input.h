#pragma once
// Raw input of one world: pointer (mouse and fingers), keys and typed text, queued
// by the window layer (or by a headless driver) and consumed in the input phase of
// the next frame. Game code reads the per-frame state; widgets get routed events
// through the EventSystem.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Geometry.h"

namespace engine {

// Scroll is a mouse wheel turn at the position (no press involved).
enum class PointerPhase { Down, Move, Up, Cancel, Scroll };

// Positions are in reference units (1080 x 1920 canvas, y up).
struct PointerInput {
    int pointerId = 0;  // 0: mouse or first finger
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;
    Vec2 scrollDelta;  // Scroll only: wheel steps, y up
};

enum class Key {
    Unknown,
    Escape /* also the phone's back key */,
    Enter,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    BackQuote /* opens the debug console */,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl
};

enum class KeyPhase { Down, Up };

struct KeyInput {
    Key key = Key::Unknown;
    KeyPhase phase = KeyPhase::Down;
};

// A touch as game code sees it in the current frame.
struct Touch {
    int fingerId = 0;
    PointerPhase phase = PointerPhase::Down;  // Move also stands for "stationary"
    Vec2 position;
    Vec2 deltaPosition;  // moved since the last frame (zero when it landed or held still)
};

class Input {
  public:
    // --- fed by the window layer or a test driver (any time before the frame) ---
    void QueuePointer(const PointerInput& p) { queuedPointers.push_back(p); }
    void QueueKey(const KeyInput& k) { queuedKeys.push_back(k); }
    void QueueText(const std::string& utf8) { queuedText += utf8; }

    // Nothing queued, held or touching: the frames until new input comes see no input
    // (what the last frame saw is cleared by the next input phase that runs), so a run
    // may leave them out (FrameNeeds.h).
    bool Idle() const {
        return queuedPointers.empty() && queuedKeys.empty() && queuedText.empty() && held.empty() &&
               !pointerHeld && std::all_of(touches.begin(), touches.end(), [](const Touch& t) {
                   return t.phase == PointerPhase::Up || t.phase == PointerPhase::Cancel;
               });
    }

    // --- called by the frame's input phase ---
    // Moves the queued input into this frame's state; returns the pointer events to
    // route to widgets, in order.
    std::vector<PointerInput> BeginFrame();

    // --- read by game code during the frame ---
    bool GetKey(Key k) const;
    bool GetKeyDown(Key k) const;
    bool GetKeyUp(Key k) const;
    const std::string& TypedText() const { return frameText; }
    const std::vector<KeyInput>& FrameKeys() const { return frameKeys; }
    const std::vector<Touch>& Touches() const { return touches; }
    int TouchCount() const { return static_cast<int>(touches.size()); }
    bool GetMouseButton() const { return pointerHeld; }
    bool GetMouseButtonDown() const { return pointerDownThisFrame; }
    bool GetMouseButtonUp() const { return pointerUpThisFrame; }
    Vec2 MousePosition() const { return pointerPosition; }
    // The mouse wheel's turn this frame in steps (y up: away from the player), the sum
    // of every Scroll event; zero when the wheel did not move.
    Vec2 ScrollDelta() const { return scrollDelta; }

  private:
    std::vector<PointerInput> queuedPointers;
    std::vector<KeyInput> queuedKeys;
    std::string queuedText;

    std::vector<KeyInput> frameKeys;
    std::vector<Key> held;
    std::string frameText;
    std::vector<Touch> touches;
    void ApplyPointer(const PointerInput& p);
    bool pointerHeld = false, pointerDownThisFrame = false, pointerUpThisFrame = false;
    Vec2 pointerPosition;
    Vec2 scrollDelta;
};

}  // namespace engine
