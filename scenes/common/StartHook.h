#pragma once
// Runs a builder's callback once, in the object's Start (after every Awake of the
// scene), so tweens and effects begin with the scene instead of while it is built.
#include <functional>

#include "engine/core/Behaviour.h"

namespace scenes {

class StartHook : public engine::Behaviour {
  public:
    std::function<void()> onStart;

  protected:
    void Start() override {
        if (onStart) onStart();
    }
};

}  // namespace scenes
