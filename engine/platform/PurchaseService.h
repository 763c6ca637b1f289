#pragma once
// The in-app purchase service of the device, the way a platform store offers it to a
// game: the engine's online services are started first, then the game connects,
// fetches its products (localised prices, product types), buys them, confirms what it
// has delivered, fetches the orders the store still holds and asks what the player
// owns. Every answer arrives later, on the main thread, through the handlers in
// `events` (set them before Connect); the completion of the online-services start is
// the one callback that may arrive on another thread.
//
// An order the store reports as pending is paid. The game delivers it, then confirms
// it; a pending order that was never confirmed is handed over as pending again after
// the next connection (the game may have stopped between its grant and its
// confirmation, so it must recognise an order it has already delivered by its id).
// Consumables are used up by the confirmation; non-consumables and subscriptions
// stay owned.
//
// Implementations: PurchaseStandIn (the desktop stand-in with a persistent order
// ledger and its own payment sheet).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Task.h"

namespace engine {

enum class ProductType { Consumable, NonConsumable, Subscription };
// "consumable", "non-consumable", "subscription".
std::string_view ProductTypeName(ProductType type);
std::optional<ProductType> ParseProductType(std::string_view name);

// What the game asks the store about: one entry of its product catalogue.
struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;

    bool operator==(const ProductDefinition&) const = default;
};

// A product as the store describes it to this device.
struct Product {
    ProductDefinition definition;
    std::string title;                 // the store's name for it, in the device's language
    std::string localizedPriceString;  // "$0.99", "0,99 €"; empty when the store sent no price
    double localizedPrice = 0;         // the same amount as a number
    std::string isoCurrencyCode;       // "USD"; empty without a price

    bool HasPrice() const { return !localizedPriceString.empty(); }
};

// Why a purchase or a confirmation did not go through.
enum class PurchaseFailureReason {
    ServiceUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    ValidationFailure,
    StoreNotConnected,
    PurchaseMissing,
    Unknown,
};
inline constexpr std::array kPurchaseFailureReasons = {
    PurchaseFailureReason::ServiceUnavailable,
    PurchaseFailureReason::ExistingPurchasePending,
    PurchaseFailureReason::ProductUnavailable,
    PurchaseFailureReason::SignatureInvalid,
    PurchaseFailureReason::UserCancelled,
    PurchaseFailureReason::PaymentDeclined,
    PurchaseFailureReason::DuplicateTransaction,
    PurchaseFailureReason::ValidationFailure,
    PurchaseFailureReason::StoreNotConnected,
    PurchaseFailureReason::PurchaseMissing,
    PurchaseFailureReason::Unknown,
};
// The reason's name as logs and the stand-in's control file write it ("UserCancelled").
std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason);
std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(std::string_view name);

struct CartItem {
    std::string productId;
    int32_t quantity = 1;
};

enum class OrderState { Pending, Confirmed, Failed };

// One order as a callback hands it over. A failed order says why.
struct Order {
    std::string orderId;
    std::vector<CartItem> cart;
    OrderState state = OrderState::Pending;
    PurchaseFailureReason failureReason = PurchaseFailureReason::Unknown;
    std::string failureDetails;
};

enum class EntitlementStatus {
    Unknown,
    NotEntitled,
    EntitledUntilConsumed,   // a consumable paid for and not yet confirmed
    EntitledButNotFinished,  // a non-consumable or subscription paid for, not yet confirmed
    FullyEntitled,           // a non-consumable or subscription confirmed and still owned
};

// What the player owns of one product, and the order that gave it.
struct Entitlement {
    std::string productId;
    EntitlementStatus status = EntitlementStatus::Unknown;
    std::string orderId;  // empty when the player owns nothing of it
};

struct ProductFetchFailure {
    std::vector<ProductDefinition> failedProducts;
    std::string reason;
};

// The handlers a service calls. Unset ones are skipped.
struct PurchaseEvents {
    std::function<void(const Order&)> onPurchasePending;
    // A confirmed order, or a failed one when the confirmation did not go through.
    std::function<void(const Order&)> onPurchaseConfirmed;
    std::function<void(const Order&)> onPurchaseFailed;
    std::function<void(const std::vector<Order>&)> onPurchasesFetched;
    std::function<void(const Entitlement&)> onCheckEntitlement;
    std::function<void(const std::string& description)> onStoreDisconnected;
    std::function<void(const std::vector<Product>&)> onProductsFetched;
    std::function<void(const ProductFetchFailure&)> onProductsFetchedFailed;
};

enum class OnlineServicesState { Uninitialized, Initializing, Initialized };

class PurchaseService {
  public:
    virtual ~PurchaseService() = default;

    // --- the engine's online services --------------------------------------------
    virtual OnlineServicesState ServicesState() const = 0;
    // Starts the online services in `environment` ("production"). `completed` runs
    // once the start is over, whatever its outcome, possibly on another thread.
    // A start that fails at once answers its error and never calls `completed`.
    virtual std::optional<std::string> InitializeServices(std::string_view environment,
                                                          std::function<void()> completed) = 0;

    // --- the store -----------------------------------------------------------------
    PurchaseEvents events;

    // Completes with true once connected; with false after onStoreDisconnected said why.
    virtual Task<bool> Connect() = 0;
    virtual bool IsConnected() const = 0;
    // Answers through onProductsFetched (what the store sells of `products`) and, for
    // the rest, onProductsFetchedFailed.
    virtual void FetchProducts(std::vector<ProductDefinition> products) = 0;
    // The fetched products (null / empty before a fetch succeeded).
    virtual const Product* GetProductById(std::string_view productId) const = 0;
    virtual std::vector<Product> Products() const = 0;
    // Hands over every order still pending (onPurchasePending, one each), then the
    // orders the store holds (onPurchasesFetched).
    virtual void FetchPurchases() = 0;
    virtual void CheckEntitlement(const ProductDefinition& product) = 0;
    // Starts buying: the store asks the player, then answers with onPurchasePending
    // (paid) or onPurchaseFailed.
    virtual void PurchaseProduct(std::string_view productId) = 0;
    // The game has delivered the order; answers with onPurchaseConfirmed.
    virtual void ConfirmPurchase(const Order& order) = 0;
};

}  // namespace engine
