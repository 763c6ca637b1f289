#pragma once
// The background of the gameplay scene and its motion: the picture (wider than the
// portrait screen, so shifts and pans travel across the extra width and zooms scale
// about the centre), the animator that plays every position, and the cinematic bars.
//
// Object paths:
//   Canvas/Background/Pan            the animated frame (bgPanAnimatior)
//   Canvas/Background/Pan/Picture    bgImage
//   <aboveStage>/CinematicBars/Top, .../Bottom   (cinematicAnimatior on CinematicBars)
#include "engine/core/GameObject.h"

class BackgroundManager;

namespace scenes {

// Background pictures are authored at this size (the screen is 1080 x 1920).
inline constexpr float kBackdropWidth = 1620;
inline constexpr float kBackdropHeight = 1920;

// Builds the picture under `background` and the bars under `aboveStage` (drawn over
// the characters), and sets the manager's fields.
void BuildBackdrop(engine::GameObject& background, engine::GameObject& aboveStage,
                   BackgroundManager& manager);

}  // namespace scenes
