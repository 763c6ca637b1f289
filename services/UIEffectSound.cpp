/*
 * Plays one shared click sound from two sources: a listener that Awake adds to the object's
 * button, and the pointer events, which count only when Awake found a slider.
 */
#include "services/UIEffectSound.h"

#include "assets/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

void UIEffectSound::Awake() {
    if (auto* button = Object().GetComponent<engine::Button>()) {
        // The listener holds a weak reference, so a tap after this component is gone does nothing.
        engine::WeakRef<UIEffectSound> self(this);
        button->onClick.AddListener([self] {
            if (self && self->enabled()) EventTriggerUISound();
        });
    }
    slider = Object().GetComponent<engine::Slider>();
}

void UIEffectSound::OnPointerDown(engine::PointerEventData&) {
    if (slider) EventTriggerUISound();
}

void UIEffectSound::OnPointerUp(engine::PointerEventData&) {
    if (slider) EventTriggerUISound();
}

void UIEffectSound::EventTriggerUISound() {
    if (AudioManager::instance) AudioManager::instance->PlaySFX(kClickSound);
}
