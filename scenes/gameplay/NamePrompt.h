#pragma once
// The name prompt: a dimmed overlay with a card that asks for the heroine's name, a
// text field (its placeholder asks for the name, or says why the last one was
// refused), a button that suggests a random name and the confirm button.
//
// Widget paths:
//   Canvas/NamePrompt                        the panel (PlayerNameManager.enterNamePanel)
//   Canvas/NamePrompt/Card/Title
//   Canvas/NamePrompt/Card/Field             tap, then type
//   Canvas/NamePrompt/Card/Field/Text, Canvas/NamePrompt/Card/Field/Placeholder
//   Canvas/NamePrompt/Card/Random, Canvas/NamePrompt/Card/Confirm
#include "engine/core/GameObject.h"

class PlayerNameManager;

namespace scenes {

void BuildNamePrompt(engine::GameObject& canvas, PlayerNameManager& names);

}  // namespace scenes
