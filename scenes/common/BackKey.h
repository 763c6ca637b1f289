#pragma once
// The phone's back gesture (Escape on a keyboard) closes what is on top: it presses
// the back or close button of the topmost panel, exactly as a tap on it would.
//
// Back and close buttons are the buttons the scenes name "Back", "Close", "Later" or
// "NotNow". Of those a tap at their centre would reach (active, interactable, nothing
// over their centre), the one drawn last is pressed: canvases in drawing order, and
// later siblings over earlier ones. With none of them on screen the key does nothing;
// while a text field has the keyboard, the key is the field's. A confirmation's
// refusing answer ("Cancel", "No") is its back button.
#include <array>
#include <string_view>

namespace engine {
class World;
}

namespace scenes {

inline constexpr std::array<std::string_view, 6> kBackButtonNames = {"Back",   "Close",  "Later",
                                                                     "NotNow", "Cancel", "No"};

// Adds the rule to the world's frame (once per world).
void InstallBackKey(engine::World& world);

}  // namespace scenes
