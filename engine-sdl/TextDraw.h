#pragma once
// Draws a Text label from the model's layout: each run in its font, size, style and
// colour, with strike-through and underline lines. Runs are rasterised at the size
// they cover on the output, so text stays crisp at every window size.
#include "engine-sdl/DrawContext.h"
#include "engine-sdl/FontCache.h"
#include "engine-sdl/TextRunCache.h"
#include "engine/ui/Text.h"

namespace engine {

void DrawText(const Text& text, DrawContext& context, FontCache& fonts, TextRunCache& runs);

}  // namespace engine
