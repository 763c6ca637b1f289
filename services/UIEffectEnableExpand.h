#pragma once
// Pops a panel in each time it is shown: from nothing to a little past its size and
// back, about its centre. It runs on real time, so it also plays while the game is
// paused (time scale 0).
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/WeakRef.h"

class UIEffectEnableExpand : public engine::Behaviour {
  public:
    // Editor fields.
    engine::WeakRef<engine::GameObject> targetObject;  // what pops; this object when unset
    float delaySecond = 0;                             // real seconds before the pop
    float totalDuration = 0.25f;                       // real seconds of the pop
    float minScale = 0.85f;
    float maxScale = 1.05f;

    // The pop is running.
    bool isExpanding = false;

    // Hidden at first, then grows from minScale to maxScale in the first half of
    // totalDuration and settles towards 1 in the second, then sits at 1.
    engine::Routine IEExpand();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::GameObject& Target();
};
