/*
 * Finds a graphic's rect transform through a weak cache, and combines colour, tint and group alpha
 * for drawing.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Graphic::Raycast(Vec2 point) const {
    return WorldRect().Contains(point);
}

RectTransform& Graphic::rectTransform() const {
    if (RectTransform* r = rect.Get()) return *r;
    // The cache is empty before attachment or after the transform dies, so look it up again.
    RectTransform& r = EnsureRectTransform(Object());
    rect = &r;
    return r;
}

Color Graphic::EffectiveColor() const {
    Color c = color * tint;
    c.a *= CanvasGroup::AlphaOf(Object());
    return c;
}

void Graphic::OnAttached() {
    rect = &EnsureRectTransform(Object());
}

}  // namespace engine
