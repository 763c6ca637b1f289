#pragma once
// The click of the game's controls: a button clicks when it is tapped, a slider when
// it is pressed and when it is let go.
#include "engine/core/Behaviour.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Slider.h"

class UIEffectSound : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
  public:
    static constexpr const char* kClickSound = "uiclick";

    // Plays the click through the AudioManager, when there is one.
    static void EventTriggerUISound();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

  protected:
    void Awake() override;

  private:
    engine::WeakRef<engine::Slider> slider;
};
