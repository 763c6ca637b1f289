/*
 * Switches one popup between its gem and key messages and leads from it to the shop, through the
 * same method that opens and closes it.
 */
#include "store/PopupNotEnoughItem.h"

#include "engine/core/GameObject.h"
#include "library/BookDetailsManager.h"
#include "library/LibraryManager.h"
#include "store/ShopManager.h"

void PopupNotEnoughItem::Awake() {
    EnableNotEnoughItemPanel(false, false);
}

void PopupNotEnoughItem::EnableNotEnoughItemPanel(bool _stat, bool _isGem) {
    if (notEnoughItemPanel) notEnoughItemPanel->SetActive(_stat);
    // (true, false) shows the popup with the key message; with _stat false all three objects go
    // off and _isGem has no effect.
    if (notEnoughGemPanel) notEnoughGemPanel->SetActive(_stat && _isGem);
    if (notEnoughKeyPanel) notEnoughKeyPanel->SetActive(_stat && !_isGem);
}

void PopupNotEnoughItem::ButtonShop() {
    // In the library: leave the book page and make the shop the current page.
    if (BookDetailsManager::instance) {
        BookDetailsManager::instance->EnableBookDetailsPanel(false, 0);
        if (LibraryManager::instance) LibraryManager::instance->ButtonShop(true);
    }
    // Outside the library the block above is skipped, and the popup simply gives way to the shop.
    EnableNotEnoughItemPanel(false, false);
    if (ShopManager::instance) ShopManager::instance->EnableShopPanel(true, true);
}

void PopupNotEnoughItem::ButtonClosePanel() {
    EnableNotEnoughItemPanel(false, false);
}
