#pragma once
// Turns SDL's events into the engine's raw input: mouse and fingers become pointer
// input in reference units, keys become Key input (Escape and the phone's back key
// are both Key::Escape), typed text goes to Input::QueueText. Window and app events
// come back to the frame loop as a summary, and so does F11 (full screen).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ui/Input.h"

union SDL_Event;

namespace engine {

class SdlWindow;

// What the frame loop must react to after a poll.
struct AppEvents {
    bool quit = false;              // window closed or the app is terminating
    bool pause = false;             // lost focus, minimised, or going to the background
    bool resume = false;            // came back
    bool toggleFullScreen = false;  // F11, which the game itself never sees
};

// The engine key of an SDL key code (Key::Unknown for keys the game ignores).
Key KeyFromSdl(int32_t sdlKeycode);

class SdlInput {
  public:
    // Turns SDL's text input off (desktop SDL starts with it on) until a field wants it.
    SdlInput(SdlWindow& window, Input& input);

    // Drains SDL's queue into the Input; later events in the same poll override
    // earlier pause/resume ones.
    AppEvents Poll();
    // Handles one event (Poll calls it; tests feed events directly).
    void Handle(const SDL_Event& event, AppEvents& out);

    // Asked once per poll: true while a text field has focus, which turns SDL's
    // text input (and the on-screen keyboard on phones) on; false turns it off.
    std::function<bool()> wantsTextInput;

  private:
    int FingerSlot(int64_t fingerId, bool allocate);
    void ReleaseFinger(int64_t fingerId);
    void UpdateTextInput();

    SdlWindow& window;
    Input& input;
    bool mouseDown = false;
    std::vector<int64_t> fingers;  // slot index + 1 is the pointer id of a finger
    bool textInputOn = false;
};

}  // namespace engine
