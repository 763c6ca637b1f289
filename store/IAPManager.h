#pragma once
// What the store's products give. Holds the content table (what each product grants,
// its time and purchase limits; loaded with the product catalogue from
// content/Store/products.json, see StoreCatalogue.h), grants a paid product through
// ItemObtainer, counts purchases per purchase-limit tag, and keeps the product tiles
// that are shown so they follow every grant.
//
// Each paid order is granted once: the order's id is recorded in the same commit of
// the save store as what it grants, and an order handed over again (after a restart
// between the grant and the store's confirmation, or twice by the store) finds that
// record and is not granted again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/core/WeakRef.h"
#include "engine/platform/PurchaseService.h"
#include "store/StoreCatalogue.h"

class IAPItems;

class IAPManager : public engine::PersistentSingleton<IAPManager> {
  public:
    static constexpr std::string_view duplicateMessage = "[IAPManager] already exsist, destory";
    using IAPContent = ::IAPContent;

    // Editor fields: the file both lists are loaded from when the manager is created.
    std::string productsFile = "Store/products.json";
    std::vector<IAPContent> iapContentList;
    std::vector<engine::ProductDefinition> productCatalogue;
    // The tiles now enabled, in the order they registered.
    std::vector<engine::WeakRef<IAPItems>> iapItemsList;

    // The first record of the product, or an empty one (no items, no limits) with a
    // warning.
    IAPContent ReadIAPContent(std::string_view _iapID) const;
    // The same without the warning; null when there is none.
    const IAPContent* FindIAPContent(std::string_view _iapID) const;
    // The record's purchase-limit tag; "" without a record.
    std::string SearchPurchaseLimitTag(std::string_view _productID) const;
    // Grants the record's items through ItemObtainer; nothing without a record.
    void AddIAPItemToPlayerInventory(std::string_view _iapID);

    enum class GrantResult {
        Granted,         // the items, the purchase count and the order's record
        AlreadyGranted,  // the order was granted before: nothing happened
        NoContent,       // the game has nothing to give for the product: nothing happened
    };
    // The grant of a paid order: the order's record, the purchase count of its tag, the
    // items, then every shown tile refreshes. The caller commits the save store before
    // it tells the store the order was delivered.
    GrantResult IAPCallBack_PurchaseComplete(const engine::Product& _purchasedProduct,
                                             std::string_view _orderID);

    void RegisterIAPItem(IAPItems* _iapItems);
    void RemoveIAPItem(IAPItems* _iapItems);
    // Every registered tile, in list order.
    void RefreshIapItems();

  protected:
    void Awake() override;
};
