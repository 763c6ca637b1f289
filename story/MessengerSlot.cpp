#include "story/MessengerSlot.h"

#include <string>

#include "engine/ui/Text.h"

void MessengerSlot::AssignMessengerSlotData(std::string_view _content) {
    if (messageContent) messageContent->text = std::string(_content);
}
