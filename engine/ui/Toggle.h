#pragma once
// An on/off switch: a click flips it, its graphic (the check mark) shows only while
// it is on. In a ToggleGroup at most one toggle is on.
#include "engine/core/WeakRef.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    // Shown while on (its tint alpha is 1 when on, 0 when off).
    WeakRef<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return on; }
    // Changes the value and calls onValueChanged when it changed. In a group that
    // does not allow switching off, the last toggle that is on stays on.
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return groupRef.Get(); }
    void SetGroup(ToggleGroup* newGroup);

    void OnPointerClick(PointerEventData& eventData) override;

  protected:
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void Set(bool value, bool notify);
    void ShowGraphic();
    bool on = true;
    WeakRef<ToggleGroup> groupRef;
};

}  // namespace engine
