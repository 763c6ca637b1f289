#pragma once
// One chat bubble of the phone messenger: the player's own or the contact's message.
// The bubble is as tall as its text, in the reader's text size and font.
#include <string_view>

#include "engine/core/Behaviour.h"
#include "story/ReaderLook.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class MessengerSlot : public engine::Behaviour {
  public:
    // Editor fields: the bubble's text label, and the bubble around it (both placed by
    // their top-left corners in the row this slot is on).
    engine::Text* messageContent = nullptr;
    engine::RectTransform* bubble = nullptr;

    // Sets the bubble text and grows the bubble (and its row) to hold all of it.
    void AssignMessengerSlotData(std::string_view _content);

  protected:
    void Awake() override;

  private:
    ReaderLabel label;
};
