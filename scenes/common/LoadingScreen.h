#pragma once
// The shared loading screen, built under the scene controller's object so it survives
// scene changes with it. Drawn above every screen, and it takes every touch while up.
//
// Widget paths (the controller lives among the persistent objects):
//   SceneController/LoadingScreen            the screen (inactive while nothing loads)
//   SceneController/LoadingScreen/Bar        the progress slider
//   SceneController/LoadingScreen/Percent    "45.6%"
//   SceneController/LoadingScreen/Tip        the current tip
#include "engine/core/GameObject.h"

class SceneController;

namespace scenes {

// Above the celebration effects, which must not show through it.
inline constexpr int kLoadingScreenSortingOrder = 1000;

void BuildLoadingScreen(engine::GameObject& controllerObject, SceneController& controller);

}  // namespace scenes
