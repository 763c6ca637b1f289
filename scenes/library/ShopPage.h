#pragma once
// The library's shop page: the shop (scenes/common/ShopPanel.h) between the library's
// top bar and its navigation bar, without a close button or a wallet of its own (the
// top bar shows the wallet; the navigation leaves the page). Its ShopManager sits on
// an object of its own, so the shop can be opened before the page was ever shown.
//
// Widget paths: Canvas/Pages/Shop (the page), Canvas/Pages/ShopManager, and the
// shop's own paths under Canvas/Pages/.
#include "scenes/library/LibraryPages.h"

namespace scenes {

// The page entry's builder: opened with option 1 at the gems, 0 at the keys.
LibraryScreen BuildShopPage(engine::GameObject& parent, const LibraryPageEntry& entry);

}  // namespace scenes
