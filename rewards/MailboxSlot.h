#pragma once
// One row of the mailbox: a mail's title and last day; a tap opens its details.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

class MailboxSlot : public engine::Behaviour {
  public:
    // Editor fields.
    engine::Text* mailTitle = nullptr;
    engine::Text* timeLimit = nullptr;

    int32_t mailID = 0;

    void AssignMailSlotData(int32_t _mailID, std::string_view _mailTitle,
                            std::string_view _timeLimit);
    // Opens the mail's details page.
    void ButtonReadMail();
    bool DetectRemoveMail(int32_t _mailID) const { return mailID == _mailID; }
};
