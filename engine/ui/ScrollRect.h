#pragma once
// A scroll view: dragging moves the content inside the viewport. Elastic content
// can be pulled past its edges and springs back; Clamped stops at the edges. After
// a drag the content keeps moving with its velocity, slowing by decelerationRate
// (the fraction of speed left after one second). Runs on unscaled time, so a paused
// game still scrolls.
#include "engine/core/Behaviour.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    WeakRef<RectTransform> content;
    WeakRef<RectTransform> viewport;  // this object's rect when not set
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring back takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;  // canvas units per wheel step
    Vec2 velocity;                // content units per second
    Event<Vec2> onValueChanged;   // normalizedPosition, when the content moved

    // 0..1 per axis: 0 shows the left/bottom end of the content, 1 the right/top.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 value);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    void StopMovement() { velocity = {0, 0}; }
    bool IsDragging() const { return dragging; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

  protected:
    void Update() override;
    // At rest (not dragged, not moving, in bounds, no move left to tell): nothing.
    IdleUpdate WhenIdle() const override;
    void OnDisable() override;

  private:
    struct Bounds {
        Rect view;
        Rect content;  // at least the view's size (placed by the content's pivot)
    };
    RectTransform* ViewRect() const;
    bool Ready() const;
    Bounds CurrentBounds() const;
    // How far (canvas units) the content must move to sit inside its limits after
    // moving by delta (canvas units).
    Vec2 CalculateOffset(Vec2 delta) const;
    // Canvas units per content anchoredPosition unit.
    Vec2 ContentScale() const;
    void SetContentAnchoredPosition(Vec2 position);
    void SetNormalizedPosition(float value, int axis);
    void NotifyIfMoved();

    bool dragging = false;
    Vec2 pointerStart;
    Vec2 contentStart;
    Vec2 previousPosition;
    bool hasPrevious = false;
};

}  // namespace engine
