#pragma once
// The managers that serve the whole game (save store, catalogues, texts, audio, the
// scene controller with its loading screen, ...). They belong to the start-up scene
// and survive every scene change from there; a copy that a later load of the
// start-up scene makes removes itself.
//
// A scene the game can also be opened in directly (the gameplay scene for authors,
// any scene a test builds alone) adds the ones that are not there yet, so it works
// the same with or without the start-up scene before it.
#include "engine/core/GameObject.h"

namespace scenes {

// Every core manager, under root (the start-up scene).
void AddCoreManagers(engine::GameObject& root);
// Only the core managers that do not exist yet, under root.
void AddMissingCoreManagers(engine::GameObject& root);

}  // namespace scenes
