#pragma once
// Shrinks a button a little while a finger holds it, so a press feels like one. It
// works with the button on its own object; a button that does not take presses (not
// interactable) keeps its size.
#include "engine/core/Behaviour.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"

class UIEffectButtonExpand : public engine::Behaviour,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler {
  public:
    // Editor fields.
    engine::WeakRef<engine::GameObject> targetObject;  // what shrinks; this object when unset
    float pressingValue = 0.95f;
    // Found when the effect is created.
    engine::WeakRef<engine::Button> button;

    // Pointer down: the target at pressingValue (when the button is interactable).
    void ExpandButton();
    // Pointer up: the target back at full size (when the button is interactable).
    void RetractButton();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    void ScaleTarget(float scale);
};
