#pragma once
// The gift page: the gem and key ad gifts with their countdowns, the daily login
// shortcut, and the four one-time gifts (rate us, and the three social pages).
//
// Widget paths under the page (its object is "Gifts"; in the library, Canvas/Pages/Gifts):
//   Gifts/GemAd (the card is the watch button), Gifts/GemAd/Ready, Gifts/GemAd/CoolDown,
//   Gifts/GemAd/CoolDown/Time; the same under Gifts/KeyAd
//   Gifts/DailyLogin
//   Gifts/RateUs, Gifts/Twitter, Gifts/Facebook, Gifts/Instagram, each with Reward and
//   Complete
//   Gifts/NoAdToast
#include "engine/core/GameObject.h"
#include "scenes/library/LibraryPages.h"

namespace scenes {

// The library's gift page: builds it (hidden) under `parent`, filling it, with the
// entry's name, and its GiftManager on an object "GiftManager" beside it (so the
// manager runs while the page is hidden). The screen shows and hides it through
// GiftManager.EnableGiftPanel.
LibraryScreen BuildGiftPage(engine::GameObject& parent, const LibraryPageEntry& entry);

}  // namespace scenes
