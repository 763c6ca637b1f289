/*
 * Holds weak references to its toggles and keeps at most one of them on. A toggle that goes on
 * calls NotifyToggleOn, which switches the others off through their own setters. Those setters
 * read allowSwitchOff and ActiveToggles again, so both must be right during the loop.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::Register(Toggle& toggle) {
    for (const auto& t : toggles)
        if (t.Get() == &toggle) return;
    toggles.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Expired references are dropped in the same pass.
    std::erase_if(toggles, [&](const WeakRef<Toggle>& t) { return !t || t.Get() == &toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

// Tests only the value, so a disabled toggle that is on is listed too.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& ref : toggles)
        if (Toggle* t = ref.Get(); t && t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool keep = allowSwitchOff;
    // Raised for the loop, as the last toggle that is on would otherwise refuse to go off.
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = keep;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    for (Toggle* t : ActiveToggles()) {
        if (t == &toggle) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::Start() {
    // One toggle on unless switching off is allowed; the first one wins.
    auto on = ActiveToggles();
    if (on.size() > 1) {
        for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOnWithoutNotify(false);
    }
    if (on.empty() && !allowSwitchOff) {
        for (const auto& ref : toggles)
            if (Toggle* t = ref.Get(); t && t->IsActiveAndEnabled()) {
                t->SetIsOnWithoutNotify(true);
                break;
            }
    }
}

}  // namespace engine
