#pragma once
// The debug console of a scene (every scene builds one): in debug mode a badge in the
// top-left corner with the chapter and row being run, which opens the console; the
// debug key (DebugManager::kConsoleKey) opens and closes it too. Drawn over the
// scene's own screens, under the loading screen. With debug mode off it stays hidden.
//
// Widget paths (its own canvas at the scene's top):
//   DebugCanvas/Badge (DebugCanvas/Badge/Line: "chapter-row"),
//   DebugCanvas/Console with the buttons Gems, Keys, Coins, Row (the field), GoToRow,
//   LastCharacter, Auto/On, Auto/Off, Reminder, AllMail, TouchEffects, Purchases,
//   Missions, Membership, AdInspector, Close
#include "engine/core/GameObject.h"

namespace scenes {

// Under the loading screen (1000) and over the celebration effects.
inline constexpr int kDebugCanvasSortingOrder = 900;

void BuildDebugPanel(engine::GameObject& root);

}  // namespace scenes
