#pragma once
// The banner a reminder shows in while the game runs: a card at the top of the screen,
// over every screen and the loading screen, built under the notification manager's
// object so it survives scene changes with it. It takes no touches.
//
// Widget paths (the manager lives among the persistent objects):
//   MobileNotificationManager/Banner, .../Banner/Card/Title, .../Banner/Card/Text
#include "engine/core/GameObject.h"

class MobileNotificationManager;

namespace scenes {

// Above the loading screen: the device shows its notifications over anything.
inline constexpr int kNotificationBannerSortingOrder = 1100;

void BuildNotificationBanner(engine::GameObject& managerObject,
                             MobileNotificationManager& notifications);

}  // namespace scenes
