#pragma once
// The layers the visual effects draw in, above the characters and below the dialogue
// box: the full-screen overlays (the black backing, effect pictures, the dream,
// television and blackout presets) and the named particle effects.
//
// Object paths (under the parent given to BuildEffects):
//   Overlays/BlackBG, Overlays/Picture, Overlays/Dream, Overlays/Television,
//   Overlays/Blackout
//   Particles/<name>   one object per particle effect
//
// Particle effects a `particlevfx` row can name:
//   petals     blush petals drifting down across the screen
//   sparkles   soft gold and white twinkles scattered over the scene
//   snow       slow snowflakes
//   hearts     rose and blush hearts rising from the bottom
//   confetti   confetti in the game's colours fluttering down
//   rain       falling rain streaks
//   fireflies  warm glowing motes wandering over the lower screen
//   heart      one puff of hearts (an affection change; stops by itself)
//   redeyes, greeneyes, blueeyes, zioneyes   a pair of glowing eyes at the face of the
//              character standing on the right
//   premiumoutfit   gold sparkle around the outfit being previewed
#include "engine/core/GameObject.h"

class VfxManager;
class ParticleVFXManager;

namespace scenes {

void BuildEffects(engine::GameObject& aboveStage, VfxManager& vfx, ParticleVFXManager& particles);

}  // namespace scenes
