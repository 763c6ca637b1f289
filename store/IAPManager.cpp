/*
 * Finds what a product gives and turns a paid order into items in the player's data. The lookups
 * share one search of the table that Awake loads. A grant first rejects unknown products and
 * orders already on record, then writes the order, the count and the items, and last redraws the
 * tiles, which read the new count back. Nothing is committed to disk here; that is the caller's
 * part. Tiles are held by weak references, so the list does not keep them alive.
 */
#include "store/IAPManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "playerdata/ItemObtainer.h"
#include "playerdata/PlayerPrefManager.h"
#include "rewards/MembershipRewardManager.h"
#include "services/AnalyticsManager.h"
#include "services/SocialSdkManager.h"
#include "store/IAPItems.h"

void IAPManager::Awake() {
    // An empty file name keeps both lists as they were set instead of replacing them.
    if (productsFile.empty()) return;
    StoreCatalogue loaded = ReadStoreCatalogue(GetWorld().services.content, productsFile);
    iapContentList = std::move(loaded.contents);
    productCatalogue = std::move(loaded.catalogue);
}

// The first match wins if an id appears twice. The pointer leads into iapContentList, so it must
// not be kept across a change of that list.
const IAPManager::IAPContent* IAPManager::FindIAPContent(std::string_view _iapID) const {
    for (const IAPContent& c : iapContentList)
        if (c.iapID == _iapID) return &c;
    return nullptr;
}

// Returns a copy, so a tile can keep its record whatever happens to the list later.
IAPManager::IAPContent IAPManager::ReadIAPContent(std::string_view _iapID) const {
    if (const IAPContent* c = FindIAPContent(_iapID)) return *c;
    engine::LogWarning("IAP Manager: could not find iap content, iap id: {}", _iapID);
    return {};
}

std::string IAPManager::SearchPurchaseLimitTag(std::string_view _productID) const {
    const IAPContent* c = FindIAPContent(_productID);
    return c ? c->purchaseLimitTag : std::string();
}

void IAPManager::AddIAPItemToPlayerInventory(std::string_view _iapID) {
    const IAPContent* c = FindIAPContent(_iapID);
    if (c && ItemObtainer::instance)
        ItemObtainer::instance->AddItemToPlayerInventory(c->iapContents);
}

IAPManager::GrantResult IAPManager::IAPCallBack_PurchaseComplete(
    const engine::Product& _purchasedProduct, std::string_view _orderID) {
    const std::string& id = _purchasedProduct.definition.id;
    // Tested before anything is written: an order for an unknown product leaves no record behind
    // and can still be granted once the table has the product.
    if (!FindIAPContent(id)) {
        ReadIAPContent(id);  // says so
        return GrantResult::NoContent;
    }
    PlayerPrefManager* prefs = PlayerPrefManager::instance;
    // An order without an id can be neither looked up nor recorded, so this check covers only
    // orders that have one.
    if (prefs && !_orderID.empty() && prefs->ReadIAPOrderGranted(_orderID)) {
        engine::LogInfo("IAP Manager: order {} of {} was granted before; nothing is granted again",
                        _orderID, id);
        return GrantResult::AlreadyGranted;
    }
    // The record first, in the same frame as the items, so one commit holds both.
    if (prefs && !_orderID.empty()) prefs->SaveIAPOrderGranted(_orderID);
    // Counted per tag, not per product: two products with the same tag use up one limit. This has
    // to come before RefreshIapItems, or the tiles would show the old count.
    if (prefs) prefs->AddIAPPurchaseRecord(SearchPurchaseLimitTag(id));
    // The reports come after both early returns, so an order recognised as already granted is not
    // reported as a second sale.
    if (AnalyticsManager::instance) AnalyticsManager::instance->AnalyticsIAPPurchase(id);
    AddIAPItemToPlayerInventory(id);
    // A membership just bought can offer today's member reward at once.
    if (MembershipRewardManager::instance)
        MembershipRewardManager::instance->CheckMembershipRewardStatus();
    if (SocialSdkManager::instance)
        SocialSdkManager::instance->LogIAP(_purchasedProduct.localizedPrice,
                                           _purchasedProduct.isoCurrencyCode, id);
    RefreshIapItems();
    engine::LogInfo("IAP Manager: granted {} for order {}", id, _orderID);
    return GrantResult::Granted;
}

void IAPManager::RegisterIAPItem(IAPItems* _iapItems) {
    if (!_iapItems) return;
    // A tile registered twice stays in the list once and is refreshed once per grant.
    for (const auto& tile : iapItemsList)
        if (tile.Get() == _iapItems) return;
    iapItemsList.emplace_back(_iapItems);
}

void IAPManager::RemoveIAPItem(IAPItems* _iapItems) {
    // Also drops tiles destroyed without being disabled first.
    iapItemsList.erase(std::remove_if(iapItemsList.begin(), iapItemsList.end(),
                                      [&](const engine::WeakRef<IAPItems>& tile) {
                                          return !tile || tile.Get() == _iapItems;
                                      }),
                       iapItemsList.end());
}

void IAPManager::RefreshIapItems() {
    // A refresh can hide a tile, which removes it from the list: walk a copy.
    const auto tiles = iapItemsList;
    // The copy holds weak references too, so a tile destroyed by an earlier step of this walk is
    // skipped.
    for (const auto& tile : tiles)
        if (IAPItems* t = tile.Get()) t->RefreshIapItemDisplay();
}
