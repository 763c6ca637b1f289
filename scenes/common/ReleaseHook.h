#pragma once
// Runs a builder's callback when the finger that pressed the object lets go (a slider
// that is let go, say), wherever the finger then is.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace scenes {

class ReleaseHook : public engine::Behaviour, public engine::IPointerUpHandler {
  public:
    std::function<void()> onRelease;

    void OnPointerUp(engine::PointerEventData&) override {
        if (onRelease) onRelease();
    }
};

}  // namespace scenes
