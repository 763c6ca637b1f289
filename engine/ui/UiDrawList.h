#pragma once
// What the renderer draws, in order: every visible graphic of every canvas, back
// to front, with the values it needs already combined. Draw each item's graphic
// (Image: sprite, type, fill; Text: Layout()) inside `rect`, multiplied by `color`,
// clipped to `clip` when set, rotated by `rotation` about the rect's pivot.
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct UiDrawItem {
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;
    Rect rect;                 // canvas units (Image: DrawRect, which honours preserveAspect)
    Vec2 scale{1, 1};          // LossyScale of the rect (text and nine-slice borders scale by it)
    float rotation = 0;        // degrees counter-clockwise, the sum over the parents
    Color color;               // EffectiveColor: color × tint × canvas-group alpha
    std::optional<Rect> clip;  // ClipRectOf the graphic's object
};

// Back to front. Skips the graphics of masks that hide themselves
// (showMaskGraphic false) and graphics whose effective alpha is 0 or whose clip
// rect is empty; hit testing does not use this list (a transparent graphic still
// takes touches).
std::vector<UiDrawItem> BuildUiDrawList(World& world);

}  // namespace engine
