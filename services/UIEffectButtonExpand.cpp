#include "services/UIEffectButtonExpand.h"

#include "engine/core/GameObject.h"
#include "services/UIEffectScale.h"

void UIEffectButtonExpand::Awake() {
    button = Object().GetComponent<engine::Button>();
    CentreEffectPivot(targetObject ? *targetObject : Object());
}

void UIEffectButtonExpand::OnPointerDown(engine::PointerEventData&) {
    if (button) ExpandButton();
}

void UIEffectButtonExpand::OnPointerUp(engine::PointerEventData&) {
    if (button) RetractButton();
}

void UIEffectButtonExpand::ExpandButton() {
    if (button && button->IsInteractable()) ScaleTarget(pressingValue);
}

void UIEffectButtonExpand::RetractButton() {
    if (button && button->IsInteractable()) ScaleTarget(1);
}

void UIEffectButtonExpand::OnDisable() {
    // A panel closed under a held finger never sends the release; the button must not
    // come back shrunk the next time the panel opens.
    ScaleTarget(1);
}

void UIEffectButtonExpand::ScaleTarget(float scale) {
    SetEffectScale(targetObject ? *targetObject : Object(), scale);
}
