#pragma once
// The choice panel of the gameplay scene: four option slots stacked above the
// dialogue box, each able to show a normal, premium (gem price) or affection
// (requirement) option.
//
// Widget paths:
//   Canvas/Choices/Slot0 .. Slot3                 the option buttons (tap these)
//   .../SlotN/Content                             option text
//   .../SlotN/Cost, .../Cost/Price                gem price badge
//   .../SlotN/Affection/Name, .../Heart, .../Item affection overlay
//   .../SlotN/Requirement/Text                    requirement line
#include <string>

#include "engine/core/GameObject.h"

class ChoiceManager;

namespace scenes {

inline constexpr int kChoiceSlotCount = 4;

// The path of slot `index`'s button.
std::string ChoiceSlotPath(int index);

// Builds the slots on the canvas and hands them to the manager.
void BuildChoicePanel(engine::GameObject& canvas, ChoiceManager& choices);

}  // namespace scenes
