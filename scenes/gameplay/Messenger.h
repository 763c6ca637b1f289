#pragma once
// The phone messenger screen: a phone face over the dimmed scene with the contact's
// picture and name in its header, the chat bubbles (the contact's on the left, the
// player's on the right, newest at the bottom), a tap-to-continue layer over the chat
// and the reply area that slides up from below the phone with two reply buttons.
//
// Widget paths:
//   Canvas/Messenger                          the screen (MessengerManager.messengerPanel)
//   Canvas/Messenger/Phone/Header/Icon, Canvas/Messenger/Phone/Header/Name
//   Canvas/Messenger/Phone/Chat               bubbles, oldest first
//   Canvas/Messenger/Next                     tap to continue
//   Canvas/Messenger/Replies/Reply1, .../Reply2
#include <string>

#include "engine/core/GameObject.h"

class MessengerManager;

namespace scenes {

inline constexpr const char* kMessengerNextPath = "Canvas/Messenger/Next";
// Path of reply button `index` (0-based).
std::string MessengerReplyPath(int index);

void BuildMessenger(engine::GameObject& canvas, MessengerManager& messenger);

}  // namespace scenes
