#pragma once
// The panels the library opens by itself when a daily reward is due: the member's gift
// and, over it, the seven-day login calendar (both over the first-visit tutorial
// offer). Their managers sit on the scene object "Rewards".
//
// Widget paths:
//   Canvas/DailyLogin/Panel/Day1..Day7            each with Reward, Done (claimed), Next
//   Canvas/DailyLogin/Panel/Claim, .../Claim/Label   "Claim" when a day is due, else "OK"
//   Canvas/MemberReward/Panel/Rewards/Item1..
//   Canvas/MemberReward/Panel/Claim
#include "engine/core/GameObject.h"

namespace scenes {

void BuildRewardPanels(engine::GameObject& root, engine::GameObject& canvas);

}  // namespace scenes
