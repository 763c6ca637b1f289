#pragma once
// Pieces the reward screens share (the login calendar, the member gift, the mission
// page): a progress bar, an item's picture with its amount, and a vertical list that
// scrolls.
#include <string>

#include "engine/core/GameObject.h"
#include "playerdata/DefinitionManager.h"
#include "scenes/common/Widgets.h"

namespace engine {
class Slider;
}

namespace scenes {

// A bar that only shows a value from 0 to 1 (no touches), at (x, y), w x h.
engine::Slider* AddProgressBar(engine::GameObject& parent, std::string name, float x, float y,
                               float w, float h);

// The item's picture (icon x icon) with its amount ("x10") to the right, in a box at
// (x, y) of the given width; returns the box.
engine::GameObject* AddRewardChip(engine::GameObject& parent, std::string name,
                                  const DefinitionManager::Item& item, float x, float y, float w,
                                  float icon, const LabelStyle& amountStyle);
// "x10": how an item's amount is written on the reward panels.
std::string RewardAmountText(const DefinitionManager::Item& item);

// A masked list that scrolls vertically at (x, y), w x h; returns the content that the
// rows go in (stacked with `spacing` between them).
engine::GameObject* AddScrollList(engine::GameObject& parent, std::string name, float x, float y,
                                  float w, float h, float spacing);

}  // namespace scenes
