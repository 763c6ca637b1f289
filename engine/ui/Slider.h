#pragma once
// A value between minValue and maxValue, shown by a fill rect and a handle rect.
// Pressing the track jumps the value to the pointer; pressing the handle and
// dragging moves it without a jump. Drags start at once (no drag threshold).
#include "engine/core/WeakRef.h"
#include "engine/ui/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
  public:
    // Stretched from the start of the track to the value (or, when the fill has a
    // Filled Image, its fillAmount is set instead).
    WeakRef<RectTransform> fillRect;
    // Anchored at the value inside its parent (the handle area).
    WeakRef<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float value() const;
    // Clamps (and rounds with wholeNumbers); calls onValueChanged when it changed.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    // Re-applies the value to the fill and handle (after changing min/max/rects).
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

  protected:
    void OnEnable() override;

  private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateDrag(const PointerEventData& eventData);
    int Axis() const;
    bool Reversed() const;
    float current = 0;
    Vec2 grabOffset;
};

}  // namespace engine
