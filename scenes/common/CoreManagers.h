#pragma once
// The managers that serve the whole game (save store, catalogues, texts, ...). They
// belong to the start-up scene; every scene the game can start in adds them too, and
// copies made by later scene loads remove themselves.
#include "engine/core/GameObject.h"

namespace scenes {

void AddCoreManagers(engine::GameObject& root);

}  // namespace scenes
