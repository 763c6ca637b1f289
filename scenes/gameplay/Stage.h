#pragma once
// The character stage of the gameplay scene: two anchors at the bottom corners of the
// screen that slide the figures on and off (the heroine's on the left, everyone else's
// on the right). Each anchor scales its figures so they stand about seven tenths of the
// screen tall, feet at the bottom edge, behind the dialogue box (the stage is drawn
// before it).
//
// Widget paths: Canvas/Stage/Left/<name>, Canvas/Stage/Right/<name> (a figure is named
// after its character, lower-case).
#include "engine/core/GameObject.h"

class CharacterManager;

namespace scenes {

// Builds the anchors under `stage` (a full-screen rect) and hands them to `characters`;
// both start off stage.
void BuildStage(engine::GameObject& stage, CharacterManager& characters);

}  // namespace scenes
