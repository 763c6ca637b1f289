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

// The canvases found the last time, in hierarchy order, with what the two roots were
// then: every layout, hit test and drawn frame asks, and the answer changes only with
// the structure (and with destroy marks, which are checked). One slot: one world lives
// at a time, and versions are never reused across worlds.
struct FoundCanvases {
    struct Root {
        uint64_t version = 0;
        bool live = false;
        // A scene is built under an inactive root that is then switched on directly,
        // with no new version: whether it is live is part of the key.
        static Root Of(const GameObject& root) {
            return {root.StructureVersion(), root.activeSelf() && !root.IsDestroyQueued()};
        }
        bool operator==(const Root&) const = default;
    };
    Root scene;
    Root persistent;
    std::vector<Canvas*> canvases;

    bool Matches(World& world) const {
        if (!(Root::Of(world.SceneRoot()) == scene) ||
            !(Root::Of(world.PersistentRoot()) == persistent))
            return false;
        // Destroy marks do not change versions: a marked canvas is looked for again.
        for (const Canvas* c : canvases)
            if (c->IsDestroyQueued() || c->Object().IsDestroyQueued()) return false;
        return true;
    }
};
FoundCanvases found;

}  // namespace

std::vector<Canvas*> CanvasesInDrawOrder(World& world) {
    if (!found.Matches(world)) {
        found.canvases.clear();
        CollectCanvases(world.SceneRoot(), found.canvases);
        CollectCanvases(world.PersistentRoot(), found.canvases);
        found.scene = FoundCanvases::Root::Of(world.SceneRoot());
        found.persistent = FoundCanvases::Root::Of(world.PersistentRoot());
    }
    // Sorting orders are plain fields: sorted on every call.
    std::vector<Canvas*> out = found.canvases;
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
