#pragma once
// Keeps at most one of its toggles on (tabs, single choice lists).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/WeakRef.h"

namespace engine {

class Toggle;

class ToggleGroup : public Behaviour {
  public:
    // false: one toggle is always on (the group turns the first on at Start if none is).
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // those that are on
    void SetAllTogglesOff(bool sendCallback = true);

    // Called by toggles.
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);

  protected:
    void Start() override;

  private:
    std::vector<WeakRef<Toggle>> toggles;
};

}  // namespace engine
