#pragma once
// Which graphics are under a point. A graphic takes the point when it is active and
// enabled, a raycastTarget, its Raycast accepts the point, every canvas group above
// it blocks raycasts, and no mask above it clips the point away.
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct GraphicRaycaster {
    static bool IsHit(const Graphic& graphic, Vec2 point);
    // Every graphic taking the point, top-most first.
    static std::vector<Graphic*> RaycastAll(World& world, Vec2 point);
    // The top-most graphic taking the point, or null.
    static Graphic* RaycastTop(World& world, Vec2 point);
};

}  // namespace engine
