#pragma once
// One chat bubble of the phone messenger: the player's own or the contact's message.
#include <string_view>

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}  // namespace engine

class MessengerSlot : public engine::Behaviour {
  public:
    // Editor field: the bubble's text label.
    engine::Text* messageContent = nullptr;

    // Sets the bubble text.
    void AssignMessengerSlotData(std::string_view _content);
};
