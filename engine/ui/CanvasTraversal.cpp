#include "engine/ui/CanvasTraversal.h"

#include <algorithm>

namespace engine {

namespace {

void CollectCanvases(GameObject& o, std::vector<Canvas*>& out) {
    if (!o.activeSelf() || o.IsDestroyQueued()) return;
    if (auto* canvas = o.GetComponent<Canvas>()) {
        out.push_back(canvas);
        return;  // canvases below draw as part of this one
    }
    for (const auto& child : o.Children()) CollectCanvases(*child, out);
}

void CollectGraphics(const GameObject& o, std::vector<Graphic*>& out) {
    if (!o.activeSelf() || o.IsDestroyQueued()) return;
    o.ForEachComponent<Graphic>([&](Graphic& g) {
        if (g.enabled()) out.push_back(&g);
    });
    for (const auto& child : o.Children()) CollectGraphics(*child, out);
}

// Children draw over their parent and later siblings over earlier ones; of an object's
// own graphics the last drawn is in front.
Graphic* FrontGraphicBelow(const GameObject& o, const std::function<bool(const Graphic&)>& takes) {
    if (!o.activeSelf() || o.IsDestroyQueued()) return nullptr;
    const auto& children = o.Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (Graphic* g = FrontGraphicBelow(**child, takes)) return g;
    Graphic* front = nullptr;
    o.ForEachComponent<Graphic>([&](Graphic& g) {
        if (g.enabled() && takes(g)) front = &g;
    });
    return front;
}

}  // namespace

std::vector<Canvas*> CanvasesInDrawOrder(World& world) {
    std::vector<Canvas*> out;
    CollectCanvases(world.SceneRoot(), out);
    CollectCanvases(world.PersistentRoot(), out);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

std::vector<Graphic*> GraphicsInDrawOrder(const Canvas& canvas) {
    std::vector<Graphic*> out;
    if (canvas.Object().activeInHierarchy()) CollectGraphics(canvas.Object(), out);
    return out;
}

Graphic* FrontGraphic(const Canvas& canvas, const std::function<bool(const Graphic&)>& takes) {
    if (!canvas.Object().activeInHierarchy()) return nullptr;
    return FrontGraphicBelow(canvas.Object(), takes);
}

}  // namespace engine
