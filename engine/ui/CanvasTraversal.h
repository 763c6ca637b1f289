#pragma once
// The order in which the renderer draws and the event system hit-tests widgets.
// Canvases: ascending sortingOrder; equal orders keep hierarchy order (the scene's
// canvases, then the persistent ones). Inside a canvas: parents before children,
// earlier siblings before later ones, so later siblings and children are on top.
// Hit tests walk the same lists backwards.
#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Active root canvases, back to front.
std::vector<Canvas*> CanvasesInDrawOrder(World& world);
// Active and enabled graphics of a canvas, back to front (inactive subtrees skipped).
std::vector<Graphic*> GraphicsInDrawOrder(const Canvas& canvas);
// The front-most of those that `takes` accepts, or null: GraphicsInDrawOrder walked
// backwards, without listing the graphics behind it.
Graphic* FrontGraphic(const Canvas& canvas, const std::function<bool(const Graphic&)>& takes);

}  // namespace engine
