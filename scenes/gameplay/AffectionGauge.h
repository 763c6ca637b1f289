#pragma once
// The affection gauges of the gameplay scene: a card near the top of the screen that
// slides in when a score changes. The heart gauge shows the character's portrait,
// a heart that fills and a pink bar; the item gauge shows the bound item icon and
// its own bar. Both share the name and value labels.
//
// Widget paths:
//   Canvas/Affection/Heart, .../Heart/Bar, .../Heart/Medallion/Portrait,
//   .../Heart/Medallion/Heart/Fill Canvas/Affection/Item, .../Item/Bar, .../Item/Medallion/Icon
//   Canvas/Affection/Caption/Name, Canvas/Affection/Caption/Value
#include "engine/core/GameObject.h"

class AffectionManager;

namespace scenes {

void BuildAffectionGauge(engine::GameObject& canvas, AffectionManager& affection);

}  // namespace scenes
