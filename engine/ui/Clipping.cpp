/*
 * Finds what enclosing masks leave visible by walking from the object's parent to the root and
 * intersecting the rects of clipping ancestors.
 */
#include "engine/ui/Clipping.h"

#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

bool ClipsChildren(const GameObject& o) {
    auto* mask = o.GetComponent<Mask>();
    if (mask && mask->IsActiveAndEnabled()) return true;
    auto* rectMask = o.GetComponent<RectMask2D>();
    return rectMask && rectMask->IsActiveAndEnabled();
}

}  // namespace

std::optional<Rect> ClipRectOf(const GameObject& object) {
    std::optional<Rect> clip;
    for (const GameObject* o = object.Parent(); o; o = o->Parent()) {
        if (!ClipsChildren(*o)) continue;
        const RectTransform* rect = RectOf(*o);
        if (!rect) continue;
        Rect r = rect->WorldRect();
        // The first rect is taken whole, since an empty optional means no clipping rather than an
        // empty area; 0 to 100 and then 50 to 200 leave 50 to 100.
        clip = clip ? clip->Intersect(r) : r;
    }
    return clip;
}

bool IsClippedAway(const GameObject& object, Vec2 point) {
    std::optional<Rect> clip = ClipRectOf(object);
    return clip && !clip->Contains(point);
}

}  // namespace engine
