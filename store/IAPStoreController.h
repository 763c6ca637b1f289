#pragma once
// The game's end of the platform's purchase service (engine/platform/PurchaseService.h,
// reached through the world's services). When created it starts the engine's online
// services, polls every 0.1 seconds until they are up, then starts the purchase
// service: registers its handlers, connects, fetches the catalogue's products, then
// the orders the store still holds and what the player owns.
//
// A pending order (paid) is granted through IAPManager, the save store is committed,
// and only then is the order confirmed to the store; an order whose grant could not
// be saved stays pending and comes back at the next start. An order the store hands
// over again is confirmed without a second grant. What the player owns (a
// non-consumable or a subscription) is checked at every start and granted only when
// its order has no grant on record. A failed or cancelled purchase is told to the
// player in one line on the shop (ShopManager::ShowPurchaseFailed).
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/platform/PurchaseService.h"

class IAPStoreController : public engine::PersistentSingleton<IAPStoreController> {
  public:
    static constexpr std::string_view duplicateMessage = "[IAPManager] already exsist, destory";
    // The online services' environment.
    static constexpr std::string_view k_Environment = "production";

    engine::PurchaseService* m_StoreController = nullptr;
    // The product list was fetched.
    bool iapStoreControllerInitialized = false;
    // The online services finished starting (set from any thread).
    std::atomic<bool> servicesInitialized{false};

    // Starts the online services; `onSuccess` when that is over whatever its outcome,
    // `onError` with the reason when it fails at once.
    void Initialize(std::function<void()> onSuccess,
                    std::function<void(const std::string&)> onError);
    void OnSuccess();
    void OnError(const std::string& message);
    engine::Routine InitializeIAP();
    void FetchProducts();
    // The store's product, or null; before the products were fetched an error is logged.
    const engine::Product* GetProduct(std::string_view _productID) const;
    void IAPPurchaseItem(std::string_view _productID);

    void OnPurchasePending(const engine::Order& order);
    void OnPurchaseConfirmed(const engine::Order& order);
    void OnPurchaseConfirmationFailed(const engine::Order& order);
    void OnPurchaseFailed(const engine::Order& order);
    void OnPurchasesFetched(const std::vector<engine::Order>& orders);
    void OnCheckEntitlement(const engine::Entitlement& entitlement);
    void OnStoreDisconnected(const std::string& description);
    void OnProductsFetched(const std::vector<engine::Product>& products);
    void OnProductsFetchedFailed(const engine::ProductFetchFailure& failure);
    // The product of the order's first cart item, or null.
    const engine::Product* GetFirstProductInOrder(const engine::Order& order) const;

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine IEWaitForServices();
    engine::PurchaseService* Service() const;
    // Commits the save store; true when the grant just made is on the disk.
    bool SaveGrant() const;
};
