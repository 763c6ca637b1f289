#pragma once
// The phone-call screen: a dimmed phone face over the scene with the caller's picture
// in a pulsing ring, the name and the status line (incoming notice, dialing dots or the
// call timer). An incoming call shows the decline and accept buttons; a connected call
// the hang-up row above the dialogue box (the script hangs up, so it only shows the
// state). It sits under the dialogue box, so lines of the call read over it.
//
// Widget paths:
//   Canvas/PhoneCall                          the screen (PhoneCallManager.phoneCallPanel)
//   Canvas/PhoneCall/Caller/Ring, Canvas/PhoneCall/Caller/Icon
//   Canvas/PhoneCall/Name, Canvas/PhoneCall/Info
//   Canvas/PhoneCall/Incoming/Accept          tap to take the call
//   Canvas/PhoneCall/Incoming/Decline         a call in the story must be taken: nudges Accept
//   Canvas/PhoneCall/Connected/HangUp
#include "engine/core/GameObject.h"

class PhoneCallManager;

namespace scenes {

void BuildPhoneCall(engine::GameObject& canvas, PhoneCallManager& phone);

}  // namespace scenes
