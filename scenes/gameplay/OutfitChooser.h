#pragma once
// The outfit chooser: the heroine's preview figure large in the middle of a dimmed
// screen, the heading above her, round arrows either side to page through the
// options, and a card below with the option's name and number, its price badge (a
// ruby and the price; only for options that cost gems now) and the confirm button.
//
// Widget paths:
//   Canvas/OutfitChooser                       the panel (chooseOutfitPanel)
//   Canvas/OutfitChooser/Heading
//   Canvas/OutfitChooser/Preview               anchor of the preview figure
//   Canvas/OutfitChooser/Previous, Canvas/OutfitChooser/Next
//   Canvas/OutfitChooser/Card/Name, Canvas/OutfitChooser/Card/Index
//   Canvas/OutfitChooser/Card/Price            the badge (costLabelObj), with Ruby and Text
//   Canvas/OutfitChooser/Card/Confirm
#include "engine/core/GameObject.h"

class PlayerChooseOutfitManager;

namespace scenes {

void BuildOutfitChooser(engine::GameObject& canvas, PlayerChooseOutfitManager& chooser);

}  // namespace scenes
