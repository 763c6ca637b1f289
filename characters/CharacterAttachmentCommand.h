#pragma once
// An attachment a script row put on a character, kept so that an attachment-outfit
// change can put it back. At most one per character name and slot (compared exactly).
#include <string>

struct characterAttachmentCommand {
    std::string characterName;  // as the row wrote it
    std::string attachmentSlotName;
    std::string attachmentSlotItemName;
};
