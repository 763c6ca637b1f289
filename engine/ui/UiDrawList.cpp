/*
 * Flattens the world's canvases into one list of draw items, keeping the order in which canvases
 * and their graphics are handed over. Cheap rejections come first, so the rectangle, scale and
 * rotation are worked out only for graphics that stay.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/ui/CanvasTraversal.h"
#include "engine/ui/Clipping.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"

namespace engine {

namespace {

// A disabled mask hides nothing, whatever its showMaskGraphic says.
bool HiddenMaskGraphic(const Graphic& g) {
    auto* mask = g.Object().GetComponent<Mask>();
    return mask && mask->IsActiveAndEnabled() && !mask->showMaskGraphic;
}

}  // namespace

std::vector<UiDrawItem> BuildUiDrawList(World& world) {
    std::vector<UiDrawItem> items;
    for (Canvas* canvas : CanvasesInDrawOrder(world)) {
        for (Graphic* g : GraphicsInDrawOrder(*canvas)) {
            if (HiddenMaskGraphic(*g)) continue;
            UiDrawItem item;
            item.graphic = g;
            item.canvas = canvas;
            item.color = g->EffectiveColor();
            if (item.color.a <= 0) continue;
            item.clip = ClipRectOf(g->Object());
            // No clip means unclipped and is kept; a clip without width or height leaves nothing
            // to draw.
            if (item.clip && (item.clip->width <= 0 || item.clip->height <= 0)) continue;
            const RectTransform& rect = g->rectTransform();
            auto* image = dynamic_cast<const Image*>(g);
            item.rect = image ? image->DrawRect() : rect.WorldRect();
            item.scale = rect.LossyScale();
            item.rotation = rect.WorldRotation();
            items.push_back(item);
        }
    }
    return items;
}

}  // namespace engine
