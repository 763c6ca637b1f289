#include "store/PopupNotEnoughItem.h"

#include "engine/core/GameObject.h"
#include "store/ShopManager.h"

void PopupNotEnoughItem::Awake() {
    EnableNotEnoughItemPanel(false, false);
}

void PopupNotEnoughItem::EnableNotEnoughItemPanel(bool _stat, bool _isGem) {
    if (notEnoughItemPanel) notEnoughItemPanel->SetActive(_stat);
    if (notEnoughGemPanel) notEnoughGemPanel->SetActive(_stat && _isGem);
    if (notEnoughKeyPanel) notEnoughKeyPanel->SetActive(_stat && !_isGem);
}

void PopupNotEnoughItem::ButtonShop() {
    // Later, in the library: close the book page and make the shop the current page.
    EnableNotEnoughItemPanel(false, false);
    if (ShopManager::instance) ShopManager::instance->EnableShopPanel(true, true);
}

void PopupNotEnoughItem::ButtonClosePanel() {
    EnableNotEnoughItemPanel(false, false);
}
