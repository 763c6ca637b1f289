#pragma once
// A pressable widget: onClick runs when a press is released over it without having
// turned into a drag, while it is interactable.
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // Clicks from code (shortcuts, the debug console); ignored when not interactable.
    void Press();
};

}  // namespace engine
