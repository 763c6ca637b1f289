#include "scenes/gameplay/ButtonKeys.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace scenes {

using namespace engine;

bool ButtonKeys::KeyWentDown() const {
    const Input* input = GetWorld().services.input;
    return input &&
           std::any_of(keys.begin(), keys.end(), [input](Key k) { return input->GetKeyDown(k); });
}

bool ButtonKeys::TapWouldReach() const {
    const EventSystem* events = GetWorld().services.events;
    const RectTransform* rect = RectOf(Object());
    if (!events || !rect) return false;
    // Space and Enter belong to a field that is being typed in.
    GameObject* selected = events->currentSelectedGameObject();
    auto* field = selected ? selected->GetComponent<InputField>() : nullptr;
    if (field && field->isFocused()) return false;
    // A choice, a prompt or a dialog over the button takes the tap there; the keys
    // must never answer one of them in the player's place.
    for (const GameObject* hit = events->RaycastObject(rect->WorldRect().Center()); hit;
         hit = hit->Parent())
        if (hit == &Object()) return true;
    return false;
}

void ButtonKeys::Update() {
    if (!KeyWentDown()) return;
    auto* button = Object().GetComponent<Button>();
    if (!button || !button->IsInteractable() || !TapWouldReach()) return;
    button->Press();
}

}  // namespace scenes
