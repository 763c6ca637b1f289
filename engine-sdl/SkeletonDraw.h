#pragma once
// The renderer's draw hook for skeletal figures: each picture of the figure, in draw
// order, as one textured, tinted quad.
#include "engine-sdl/DrawContext.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace engine {

void DrawSkeleton(SkeletonAnimation& figure, DrawContext& context);

}  // namespace engine
