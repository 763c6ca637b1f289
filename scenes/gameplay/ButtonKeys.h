#pragma once
// Keys that press a button on the desktop: when one of `keys` goes down, the button
// on the same object is pressed, exactly when a tap at its centre would press it:
// the button is active and interactable, nothing lies over its centre, and no text
// field has the keyboard. Inactive objects do not update, so a hidden button takes
// no keys either.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Input.h"

namespace scenes {

class ButtonKeys : public engine::Behaviour {
  public:
    std::vector<engine::Key> keys;

  protected:
    void Update() override;
    // It answers keys only, which come with input.
    engine::IdleUpdate WhenIdle() const override { return engine::IdleUpdate::Nothing; }

  private:
    bool KeyWentDown() const;
    bool TapWouldReach() const;
};

}  // namespace scenes
