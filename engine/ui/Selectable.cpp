/*
 * Pointer events set two flags, and the selection state is worked out from them on demand instead
 * of being stored. ApplyTransition turns that state into a colour and fades the graphic's tint
 * towards it. Because Update asks again on each call, a change of interactable or of a canvas
 * group shows without any notification. The event handlers pass zero elapsed time, so the fade
 * itself advances in Update.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::InteractableOf(Object());
}

SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // A press shows only while the pointer is inside: dragging off gives Normal, and coming back
    // while still held gives Pressed again.
    if (isPointerDown && isPointerInside) return SelectionState::Pressed;
    if (isPointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::StateTint() const {
    Color c = colors.normalColor;
    switch (CurrentSelectionState()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    float m = colors.colorMultiplier;
    // The multiplier scales alpha too, and each channel is capped at 1: with 2, a channel of 0.4
    // becomes 0.8 and one of 0.7 becomes 1.
    return {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m),
            std::min(1.0f, c.a * m)};
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return Object().GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData&) {
    isPointerDown = true;
    ApplyTransition(false, 0);
}

void Selectable::OnPointerUp(PointerEventData&) {
    isPointerDown = false;
    ApplyTransition(false, 0);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside = true;
    ApplyTransition(false, 0);
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside = false;
    ApplyTransition(false, 0);
}

void Selectable::OnEnable() {
    ApplyTransition(true, 0);
}

void Selectable::OnDisable() {
    // Cleared so that the widget doesn't come back pressed or highlighted when enabled again.
    isPointerDown = false;
    isPointerInside = false;
    if (transition == SelectableTransition::ColorTint)
        if (Graphic* g = TargetGraphic()) g->tint = Color::White();
}

void Selectable::Update() {
    ApplyTransition(false, GetWorld().clock.unscaledDeltaTime);
}

IdleUpdate Selectable::WhenIdle() const {
    if (transition != SelectableTransition::ColorTint || !TargetGraphic())
        return IdleUpdate::Nothing;
    // The first test catches a state change that ApplyTransition has not seen yet, the second a
    // fade still under way.
    const bool settled =
        StateTint() == fadeTo && (colors.fadeDuration <= 0 || fadeElapsed >= colors.fadeDuration);
    return settled ? IdleUpdate::Nothing : IdleUpdate::Redraw;
}

void Selectable::ApplyTransition(bool instant, float elapsed) {
    if (transition != SelectableTransition::ColorTint) return;
    Graphic* g = TargetGraphic();
    if (!g) return;
    Color target = StateTint();
    if (!(target == fadeTo)) {
        // Starts from the tint now on screen, so a fade interrupted halfway turns without a jump.
        fadeFrom = g->tint;
        fadeTo = target;
        fadeElapsed = 0;
    }
    if (instant || colors.fadeDuration <= 0) {
        g->tint = target;
        // Marks the fade as finished, so WhenIdle sees it settled and later updates stay at the
        // target.
        fadeElapsed = colors.fadeDuration;
        return;
    }
    fadeElapsed += elapsed;
    // With a duration of 0.1 s, 0.025 s elapsed puts the tint a quarter of the way.
    float t = std::clamp(fadeElapsed / colors.fadeDuration, 0.0f, 1.0f);
    g->tint = Lerp(fadeFrom, fadeTo, t);
}

}  // namespace engine
