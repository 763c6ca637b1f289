#pragma once
// The shop screen and the shortage popup, built the same way in every scene that has
// them (the library's shop page, the gameplay scene). The shop's tiles are made by
// its ShopManager from the store's content table when the scene starts, gem products
// first, then key products.
//
// Widget paths, under the parent given (the gameplay canvas, the library's pages):
//   Shop                                  the shop (hidden until opened)
//   Shop/Header/Title, Shop/Header/Close  (Close only where the shop closes itself)
//   Shop/Header/Gems/Count, Shop/Header/Keys/Count   the wallet (where shown)
//   Shop/Tabs/Gems, Shop/Tabs/Keys        jump to a section
//   Shop/List/Content                     the scrolling content
//   Shop/List/Content/GemHeader, .../KeyHeader         the section headers
//   Shop/List/Content/Gems/<product id>, .../Keys/<product id>   the tiles:
//     .../Buy (the buy button), .../Buy/Price, .../Title, .../Icon, .../Amount,
//     .../TimeLimit/Text ("To 14/2"), .../PurchaseLimit/Text ("1/1")
//   PurchaseToast/Text                    the purchase-delay toast
//   PurchaseNotice/Text                   why a purchase did not go through
//   NotEnoughItem                         the shortage popup (hidden)
//   NotEnoughItem/Card/Gems, .../Card/Keys   its two messages
//   NotEnoughItem/Card/Shop, .../Card/Close  its buttons
#include "engine/core/GameObject.h"

class PopupNotEnoughItem;
class ShopManager;

namespace scenes {

struct ShopPanelLayout {
    // Where the shop sits in its parent (from the parent's top edge) and how tall it is:
    // the whole screen, or a page between a top bar and a navigation bar.
    float top = 0;
    float height = 1920;
    // The gameplay shop closes itself; the library's is a page the navigation leaves.
    bool closeButton = true;
    // Its own gem and key counters in the header (where no top bar shows the wallet).
    bool wallet = true;
};

// Builds the shop (hidden) under `parent` and fills the manager's editor fields; the
// toasts go under `parent` too, over the shop's lower part.
void BuildShopPanel(engine::GameObject& parent, ShopManager& shop, const ShopPanelLayout& layout);
// Builds the shortage popup (hidden; it hides itself when created) on the canvas.
void BuildNotEnoughItemPopup(engine::GameObject& canvas, PopupNotEnoughItem& popup);

}  // namespace scenes
