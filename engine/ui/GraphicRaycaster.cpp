/*
 * Hit-tests graphics by walking canvases, and the graphics in them, against draw order, because
 * what is drawn last covers what came before. Both searches share IsHit.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasTraversal.h"
#include "engine/ui/Clipping.h"

namespace engine {

bool GraphicRaycaster::IsHit(const Graphic& graphic, Vec2 point) {
    if (!graphic.raycastTarget || !graphic.IsActiveAndEnabled()) return false;
    // The graphic's own test runs before the group and mask checks, which depend on the objects
    // above it.
    if (!graphic.Raycast(point)) return false;
    const GameObject& object = graphic.Object();
    return CanvasGroup::BlocksRaycastsOf(object) && !IsClippedAway(object, point);
}

std::vector<Graphic*> GraphicRaycaster::RaycastAll(World& world, Vec2 point) {
    std::vector<Graphic*> hits;
    auto canvases = CanvasesInDrawOrder(world);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        auto graphics = GraphicsInDrawOrder(**c);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if (IsHit(**g, point)) hits.push_back(*g);
    }
    return hits;
}

Graphic* GraphicRaycaster::RaycastTop(World& world, Vec2 point) {
    auto canvases = CanvasesInDrawOrder(world);
    const auto hit = [point](const Graphic& g) { return IsHit(g, point); };
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c)
        if (Graphic* g = FrontGraphic(**c, hit)) return g;
    return nullptr;
}

}  // namespace engine
