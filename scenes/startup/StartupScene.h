#pragma once
// The start-up scene ("Startup", first in the build order): the managers that serve
// the whole game, and the title screen with its tap-to-start prompt.
//
// Widget paths:
//   Canvas/Background, Canvas/Logo
//   Canvas/TapToStart            the whole screen: a tap starts the game
//   Canvas/TapToStart/Prompt     "Tap to start"
#include <string_view>

#include "engine/core/GameObject.h"

namespace scenes {

inline constexpr std::string_view kStartupSceneName = "Startup";

void BuildStartupScene(engine::GameObject& root);

}  // namespace scenes
