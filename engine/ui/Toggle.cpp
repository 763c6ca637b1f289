/*
 * Flips an on/off value and carries the change to the group, the graphic and the listeners. Clicks
 * and both public setters meet in Set, which may refuse the change. Otherwise it stores the value,
 * has the group turn the others off, updates the graphic and invokes the event last.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group()) old->Unregister(*this);
    groupRef = newGroup;
    if (!newGroup) return;
    newGroup->Register(*this);
    if (on && IsActiveAndEnabled() && newGroup->IsActiveAndEnabled())
        newGroup->NotifyToggleOn(*this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!on);
}

void Toggle::Set(bool value, bool notify) {
    if (on == value) return;
    ToggleGroup* g = group();
    bool grouped = g && g->IsActiveAndEnabled() && IsActiveAndEnabled();
    if (grouped && !value && !g->allowSwitchOff) {
        // The last toggle that is on stays on.
        bool othersOn = false;
        for (Toggle* t : g->ActiveToggles()) othersOn = othersOn || t != this;
        if (!othersOn) return;
    }
    // Stored before the group is told: the others go off through Set too, and would refuse if they
    // found no other toggle on.
    on = value;
    if (grouped && on) g->NotifyToggleOn(*this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->tint.a = on ? 1.0f : 0.0f;
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group()) g->Unregister(*this);
}

}  // namespace engine
