#pragma once
// Draws an Image: flat colour without a sprite, else the picture simple, nine-sliced
// or filled (horizontal, vertical, radial), tinted by its effective colour and turned
// by its rotation around its pivot.
#include "engine-sdl/DrawContext.h"
#include "engine/ui/Image.h"

namespace engine {

void DrawImage(const Image& image, DrawContext& context);

}  // namespace engine
