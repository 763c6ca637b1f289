#pragma once
// The rating prompt shown after chapter 1 of a book: a row of stars to touch, the rate
// button and "Not now".
//
// Widget paths under the canvas: RateUs/Modal/Panel/Stars, .../Rate, .../NotNow.
#include "engine/core/GameObject.h"

class RateUsPopUp;

namespace scenes {

// Builds the prompt (hidden) over everything under `canvas` built before it.
RateUsPopUp* BuildRateUsPopup(engine::GameObject& canvas);

}  // namespace scenes
