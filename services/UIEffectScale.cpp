#include "services/UIEffectScale.h"

#include "engine/ui/RectTransform.h"

void CentreEffectPivot(engine::GameObject& object) {
    engine::RectTransform* rect = engine::RectOf(object);
    if (!rect) return;
    // The rect's corner is anchors + position - size x pivot; moving the pivot by d
    // moves it by d x sizeDelta, which the position takes back.
    const engine::Vec2 d = engine::Vec2{0.5f, 0.5f} - rect->pivot;
    rect->anchoredPosition = rect->anchoredPosition + rect->sizeDelta * d;
    rect->pivot = {0.5f, 0.5f};
}

void SetEffectScale(engine::GameObject& object, float scale) {
    if (engine::RectTransform* rect = engine::RectOf(object)) rect->localScale = {scale, scale};
}
