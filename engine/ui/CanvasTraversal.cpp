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

}  // namespace engine
