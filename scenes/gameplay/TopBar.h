#pragma once
// The gameplay screen's top bar: the gem ("rubies") and key counters on the left and
// the skip switch and the history, settings and shop buttons on the right. The
// counters follow the wallet.
//
// Widget paths:
//   Canvas/TopBar, Canvas/TopBar/Gems/Count, Canvas/TopBar/Keys/Count,
//   Canvas/TopBar/Skip (Skip/On: lit while skipping), Canvas/TopBar/History,
//   Canvas/TopBar/Settings, Canvas/TopBar/Shop
#include "engine/core/GameObject.h"

class GameplaySystemCanvasManager;
class ReadSkipManager;

namespace scenes {

void BuildTopBar(engine::GameObject& canvas, GameplaySystemCanvasManager& bar,
                 ReadSkipManager& skip);

}  // namespace scenes
