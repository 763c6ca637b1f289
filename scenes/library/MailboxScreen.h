#pragma once
// The library's mailbox (MailboxManager): the panel the top bar's mail button opens,
// with the player's user ID and its copy button, the list of mails, and a mail's
// details page with its rewards and its claim (or OK) button. A dot on the mail button
// says there is mail.
//
// Widget paths:
//   Canvas/MailboxManager                      the manager (always active)
//   Canvas/Mailbox                             the panel (hidden until opened)
//   Canvas/Mailbox/Close
//   Canvas/Mailbox/UserID/Text, Canvas/Mailbox/UserID/Copy (label: Copy/Label)
//   Canvas/Mailbox/List/Viewport/Content/Mail<ID>   a row (Title, Limit); tap to read
//   Canvas/Mailbox/NoMail                      shown when there are no rows
//   Canvas/Mailbox/Details                     a mail: Title, Content, Rewards/Ruby|Key|Membership
//                                              (each with Count), Confirm (Label), Back
//   Canvas/TopBar/Mailbox/Dot                  the notification dot
#include "engine/core/GameObject.h"
#include "library/LibraryManager.h"
#include "scenes/library/LibraryPages.h"

namespace scenes {

LibraryScreen BuildMailboxScreen(engine::GameObject& canvas, const LibraryPageEntry& entry);

}  // namespace scenes
