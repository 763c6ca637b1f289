#pragma once
// The renderer's built-in draw hooks for effects: a particle system as one batch of
// textured, tinted quads; a trail as a triangle strip whose width and colour follow
// each point's age.
#include "engine-sdl/DrawContext.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TrailRenderer.h"

namespace engine {

void DrawParticles(ParticleSystem& particles, DrawContext& context);
void DrawTrail(TrailRenderer& trail, DrawContext& context);

}  // namespace engine
