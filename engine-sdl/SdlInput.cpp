/*
 * Translates SDL events into queued engine input. Each poll first brings SDL's text input in line
 * with what the game wants, then drains the event queue through one handler. Pointer events are
 * converted from window to reference coordinates before they are queued, while quit, pause, resume
 * and full screen requests are gathered in the returned summary. The pressed mouse button and the
 * list of finger slots persist between polls, so moves and releases can be matched to the press
 * that began them.
 */
#include "engine-sdl/SdlInput.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>

#include "engine-sdl/SdlWindow.h"

namespace engine {

// Letters, digits and F1 to F12 are mapped by offset: SDLK_c lies 2 past SDLK_a and becomes Key::A
// plus 2. This relies on the Key enum listing each of these runs without gaps and in the same
// order. The keypad's Enter and both Return codes share one engine key.
Key KeyFromSdl(int32_t code) {
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_BACKQUOTE:
            return Key::BackQuote;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        default:
            return Key::Unknown;
    }
}

namespace {
// Held editing keys repeat (deleting a word by holding backspace); others do not, so
// holding Escape backs out of one screen only.
bool Repeats(Key k) {
    return k == Key::Backspace || k == Key::Delete || k == Key::Left || k == Key::Right;
}
}  // namespace

SdlInput::SdlInput(SdlWindow& w, Input& i) : window(w), input(i) {
    SDL_StopTextInput();
}

// Text input is switched before the queue is read, so a focus change made since the last poll
// takes effect first.
AppEvents SdlInput::Poll() {
    AppEvents out;
    UpdateTextInput();
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, out);
    return out;
}

// Acts on changes only: SDL and the page are told once when a field gains or loses focus, not at
// each poll. With no callback set, text input stays off.
void SdlInput::UpdateTextInput() {
    bool want = wantsTextInput && wantsTextInput();
    if (want == textInputOn) return;
    textInputOn = want;
    want ? SDL_StartTextInput() : SDL_StopTextInput();
#ifdef __EMSCRIPTEN__
    // SDL puts no text field in the page, and without a focused one a phone shows no
    // keyboard: the page focuses (or leaves) its own hidden field, which passes what
    // the keyboard types on to the game.
    EM_ASM(
        {
            if (Module.storygameTextInput) Module.storygameTextInput(!!$0);
        },
        want);
#endif
}

// Maps SDL's arbitrary finger ids to small pointer numbers; the slot index itself is the pointer
// id, and -1 marks a free slot. With fingers 7 and 9 down the slots are [7, 9]; after 7 lifts they
// are [-1, 9], and a new finger 12 takes slot 0 while 9 remains pointer 1. Without allocate, an
// unknown finger gives -1.
int SdlInput::FingerSlot(int64_t fingerId, bool allocate) {
    auto it = std::find(fingers.begin(), fingers.end(), fingerId);
    if (it != fingers.end()) return static_cast<int>(it - fingers.begin());
    if (!allocate) return -1;
    // The lowest free slot, so the first finger down is pointer 0 again.
    auto freeSlot = std::find(fingers.begin(), fingers.end(), int64_t{-1});
    if (freeSlot != fingers.end()) {
        *freeSlot = fingerId;
        return static_cast<int>(freeSlot - fingers.begin());
    }
    fingers.push_back(fingerId);
    return static_cast<int>(fingers.size()) - 1;
}

// The slot is marked free, not erased, because erasing would shift the later fingers to other
// pointer ids in mid-gesture. Free slots at the end are trimmed, so the list empties once all
// fingers are up.
void SdlInput::ReleaseFinger(int64_t fingerId) {
    std::replace(fingers.begin(), fingers.end(), fingerId, int64_t{-1});
    while (!fingers.empty() && fingers.back() == -1) fingers.pop_back();
}

// Pause and resume clear each other, so the summary holds the latest of the two and not both.
void SdlInput::Handle(const SDL_Event& e, AppEvents& out) {
    auto pointer = [&](int id, PointerPhase phase, Vec2 windowPoint, Vec2 scroll = {}) {
        PointerInput p;
        p.pointerId = id;
        p.phase = phase;
        // The letterbox is fetched for each event, so a resize between two events is taken into
        // account.
        p.position = window.InputLetterbox().WindowToReference(windowPoint);
        p.scrollDelta = scroll;
        input.QueuePointer(p);
    };
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            out.pause = true;
            out.resume = false;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            out.resume = true;
            out.pause = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                out.pause = true;
                out.resume = false;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                       e.window.event == SDL_WINDOWEVENT_RESTORED) {
                out.resume = true;
                out.pause = false;
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                out.quit = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Events marked SDL_TOUCH_MOUSEID are SDL's mouse copies of touches; using them would
            // report a tap twice. The mouse shares pointer 0 with the first finger.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown = true;
            pointer(0, PointerPhase::Down, {float(e.button.x), float(e.button.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here, so the game gets no Up without its
            // Down.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mouseDown)
                break;
            mouseDown = false;
            pointer(0, PointerPhase::Up, {float(e.button.x), float(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            // Like a finger, the mouse only reports movement while pressed.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
            pointer(0, PointerPhase::Move, {float(e.motion.x), float(e.motion.y)});
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // SDL marks wheel events whose sign is reversed by the system's scroll setting; a
            // flipped step of 1 becomes -1, so both settings give the same direction.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            pointer(0, PointerPhase::Scroll, {float(e.wheel.mouseX), float(e.wheel.mouseY)},
                    {e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN: {
            int slot = FingerSlot(e.tfinger.fingerId, true);
            pointer(slot, PointerPhase::Down, window.NormalizedToWindow(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION: {
            // Does not allocate: movement of a finger whose press was not seen is dropped.
            int slot = FingerSlot(e.tfinger.fingerId, false);
            if (slot >= 0)
                pointer(slot, PointerPhase::Move,
                        window.NormalizedToWindow(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            int slot = FingerSlot(e.tfinger.fingerId, false);
            if (slot < 0) break;
            pointer(slot, PointerPhase::Up, window.NormalizedToWindow(e.tfinger.x, e.tfinger.y));
            // The Up event is queued under the finger's slot, which then becomes free for the next
            // finger.
            ReleaseFinger(e.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Leaves the switch for both press and release, before the key mapping that would turn
            // it into an engine key. Repeats are ignored, or holding F11 would flip the mode back
            // and forth.
            if (e.key.keysym.sym == SDLK_F11) {
                if (e.type == SDL_KEYDOWN && !e.key.repeat) out.toggleFullScreen = true;
                break;
            }
            Key key = KeyFromSdl(e.key.keysym.sym);
            if (key == Key::Unknown) break;
            bool down = e.type == SDL_KEYDOWN;
            // Only repeated presses are filtered; the release still goes through, so a held key is
            // properly ended.
            if (down && e.key.repeat && !Repeats(key)) break;
            input.QueueKey({key, down ? KeyPhase::Down : KeyPhase::Up});
            break;
        }
        case SDL_TEXTINPUT:
            input.QueueText(e.text.text);
            break;
        default:
            break;
    }
}

}  // namespace engine
