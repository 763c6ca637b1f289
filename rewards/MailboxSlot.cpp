/*
 * Fills one mailbox row with a mail's ID and texts; a tap passes the kept ID to the manager, which
 * opens the details panel for it.
 */
#include "rewards/MailboxSlot.h"

#include "engine/ui/Text.h"
#include "rewards/MailboxManager.h"

void MailboxSlot::AssignMailSlotData(int32_t _mailID, std::string_view _mailTitle,
                                     std::string_view _timeLimit) {
    mailID = _mailID;
    if (mailTitle) mailTitle->text = std::string(_mailTitle);
    if (timeLimit) timeLimit->text = std::string(_timeLimit);
}

void MailboxSlot::ButtonReadMail() {
    if (MailboxManager::instance) MailboxManager::instance->EnableMailboxDetailsPanel(true, mailID);
}
