#pragma once
// The base of the widgets a player presses: buttons, toggles, sliders, input fields.
// It keeps the visual state (normal, highlighted, pressed, disabled) and tints the
// target graphic with the state's colour. A selectable that is not interactable,
// or sits in a canvas group that is not, does not react, but its graphic still
// takes the touch, so nothing below it reacts either.
#include "engine/core/Behaviour.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class SelectableTransition { None, ColorTint };

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1};
    Color pressedColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
    Color disabledColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // unscaled seconds; 0 switches at once
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    // Tinted by the transition; a Graphic on the same object when not set.
    WeakRef<Graphic> targetGraphic;

    // interactable, and every canvas group above allows interaction.
    bool IsInteractable() const;
    SelectionState CurrentSelectionState() const;
    // The colour the target graphic's tint is heading to in the current state.
    Color StateTint() const;
    Graphic* TargetGraphic() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect() override {}
    void OnDeselect() override {}

  protected:
    // Subclasses that override these call the base.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // A tint easing towards the state's colour only shows.
    IdleUpdate WhenIdle() const override;

    bool isPointerInside = false;
    bool isPointerDown = false;

  private:
    // Heads the tint for StateTint and advances the fade by elapsed seconds; at once
    // when instant.
    void ApplyTransition(bool instant, float elapsed);
    Color fadeFrom = Color::White();
    Color fadeTo = Color::White();
    float fadeElapsed = 0;
};

}  // namespace engine
