#pragma once
// The gift page: the gem and key ad gifts with their countdowns, the daily login
// shortcut, and the four one-time gifts (rate us, and the three social pages).
//
// Widget paths under the page (its object is "Gifts"):
//   Gifts/GemAd (the card is the watch button), Gifts/GemAd/Ready, Gifts/GemAd/CoolDown,
//   Gifts/GemAd/CoolDown/Time; the same under Gifts/KeyAd
//   Gifts/DailyLogin
//   Gifts/RateUs, Gifts/Twitter, Gifts/Facebook, Gifts/Instagram, each with Reward and
//   Complete
//   Gifts/NoAdToast
#include "engine/core/GameObject.h"

class GiftManager;

namespace scenes {

// Builds the page (hidden) under `parent`, filling it, and its GiftManager on an object
// "GiftManager" beside it (so the manager runs while the page is hidden).
GiftManager* BuildGiftPage(engine::GameObject& parent);

}  // namespace scenes
