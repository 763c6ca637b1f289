/*
 * Holds one number and mirrors it onto the anchors of the fill and the handle. The setters and
 * pointer input all end in Set, which stores the value, redraws and only then may notify.
 * UpdateDrag maps a pointer position to a fraction from 0 to 1, and SetNormalizedValue maps that
 * to a value. The range, direction and rects are public fields, so an edit to them reaches the
 * screen at the next UpdateVisuals.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace engine {

int Slider::Axis() const {
    return (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft)
               ? 0
               : 1;
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::ClampValue(float v) const {
    // Sorted because std::clamp needs lo <= hi, and a range may run downwards, as from 10 to 0.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const {
    return ClampValue(current);
}

float Slider::normalizedValue() const {
    if (std::abs(maxValue - minValue) < 1e-6f) return 0;
    // Both differences keep their sign, so a downward range works: from 10 to 0, the value 7.5
    // gives -2.5 / -10 = 0.25.
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(v, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
    float next = ClampValue(v);
    if (next == current) {
        // Redraws even for an equal value, since the rects or the range may have changed.
        UpdateVisuals();
        return;
    }
    current = next;
    UpdateVisuals();
    // Comes last, so a listener finds the new value stored and drawn.
    if (notify) onValueChanged.Invoke(current);
}

void Slider::UpdateVisuals() {
    int axis = Axis();
    float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        auto* image = fill->Object().GetComponent<Image>();
        Vec2 aMin{0, 0}, aMax{1, 1};
        if (image && image->type == ImageType::Filled)
            image->fillAmount = n;
        else if (Reversed())
            aMin[axis] = 1 - n;
        else
            aMax[axis] = n;
        fill->anchorMin = aMin;
        fill->anchorMax = aMax;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 aMin{0, 0}, aMax{1, 1};
        // Equal anchors pin the handle to one point of the axis: a fraction of 0.25 gives 0.75
        // when reversed.
        aMin[axis] = aMax[axis] = Reversed() ? 1 - n : n;
        handle->anchorMin = aMin;
        handle->anchorMax = aMax;
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    current = ClampValue(current);
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable()) return;
    grabOffset = {0, 0};
    if (RectTransform* handle = handleRect.Get();
        handle && handle->WorldRect().Contains(eventData.position)) {
        // UpdateDrag subtracts this offset: a press 4 right of the center, then a move of 10,
        // moves the handle by 10, not 14.
        grabOffset = eventData.position - handle->WorldRect().Center();
        return;
    }
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The value runs along the area the handle (or else the fill) moves in.
    const RectTransform* area = nullptr;
    if (RectTransform* handle = handleRect.Get()) area = handle->ParentRect();
    if (!area)
        if (RectTransform* fill = fillRect.Get()) area = fill->ParentRect();
    if (!area) area = RectOf(Object());
    if (!area) return;
    Rect r = area->WorldRect();
    int axis = Axis();
    if (r.Size()[axis] <= 0) return;
    float n = ((eventData.position - grabOffset)[axis] - r.Min()[axis]) / r.Size()[axis];
    n = std::clamp(n, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1 - n : n);
}

}  // namespace engine
