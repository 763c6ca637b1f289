#pragma once
// The desktop stand-in for the platform's purchase service. It behaves like a real
// store: it sells what its storefront lists (PurchaseStorefront.h), shows its own
// payment sheet over the game (PurchaseSheet.h) and lets the player's answer decide,
// keeps every order in a persistent ledger in the player's data folder
// (PurchaseLedger.h), and answers every call later, on the main thread, through the
// service's events. A pending order that was never confirmed is handed over again
// after the next connection; an owned non-consumable or subscription cannot be bought
// twice. Only one payment sheet is up at a time.
//
// A test (or a tester) steers it with options, or with a control file
// "purchase-control.json" in the data folder, read when the stand-in opens:
//
//   {"sheet": "ask",                  ask: the player answers the sheet (default);
//                                     buy / cancel: answered at once, no sheet shown
//    "failPurchase": "PaymentDeclined",   after Buy the payment fails for this reason
//                                     (any name of PurchaseFailureReasonName)
//    "failConfirmation": "Unknown",   confirmations fail; the orders stay pending
//    "disconnected": true,            the store cannot be reached: Connect fails
//    "delaySeconds": 2.5,             every answer of the store (the sheet too) comes
//                                     this many real seconds later (0 to 600)
//    "failProductFetch": "timed out", the product fetch fails with this reason
//    "failServicesStart": "no network",   the online services fail to start at once
//    "servicesNeverStart": true}      the online services never finish starting
//
// A key it does not know or a value of the wrong kind is logged and ignored.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/WeakRef.h"
#include "engine/platform/PurchaseLedger.h"
#include "engine/platform/PurchaseService.h"
#include "engine/platform/PurchaseSheet.h"
#include "engine/platform/PurchaseStorefront.h"

namespace engine {

class ContentFolder;

struct PurchaseStandInOptions {
    enum class SheetAnswer { Ask, Buy, Cancel };
    SheetAnswer sheet = SheetAnswer::Ask;
    std::optional<PurchaseFailureReason> failPurchase;
    std::optional<PurchaseFailureReason> failConfirmation;
    bool disconnected = false;
    double delaySeconds = 0;
    std::optional<std::string> failProductFetch;
    std::optional<std::string> failServicesStart;
    bool servicesNeverStart = false;
};

// The control file's name in the data folder, and the storefront's in the content.
inline constexpr std::string_view kPurchaseControlFile = "purchase-control.json";
inline constexpr std::string_view kStorefrontFile = "Store/storefront.json";

// The options a control file's text asks for; problems are logged. `name` is the
// file's name for messages.
PurchaseStandInOptions ParsePurchaseControl(std::string_view text, std::string_view name);

class PurchaseStandIn : public PurchaseService {
  public:
    // The ledger is opened in `dataDir` (PurchaseLedgerFile).
    PurchaseStandIn(const std::filesystem::path& dataDir, Storefront storefront,
                    PurchaseStandInOptions options = {});
    // The stand-in of a game: the storefront from the content folder and the options
    // from the data folder's control file (defaults when there is none).
    static std::unique_ptr<PurchaseStandIn> Open(const std::filesystem::path& dataDir,
                                                 const ContentFolder& content);
    ~PurchaseStandIn() override;

    // What the store does next; a test may change it between calls.
    PurchaseStandInOptions options;

    OnlineServicesState ServicesState() const override { return servicesState; }
    std::optional<std::string> InitializeServices(std::string_view environment,
                                                  std::function<void()> completed) override;
    Task<bool> Connect() override;
    bool IsConnected() const override { return connected; }
    void FetchProducts(std::vector<ProductDefinition> products) override;
    const Product* GetProductById(std::string_view productId) const override;
    std::vector<Product> Products() const override;
    void FetchPurchases() override;
    void CheckEntitlement(const ProductDefinition& product) override;
    void PurchaseProduct(std::string_view productId) override;
    void ConfirmPurchase(const Order& order) override;

    // The store drops the connection (onStoreDisconnected); purchases fail until the
    // game connects again.
    void Disconnect(std::string description);

    const PurchaseLedger& Ledger() const { return *ledger; }
    // How many purchases the game has asked for.
    int PurchaseRequests() const { return purchaseRequests; }
    // The sheet (built in the current world on first use); null without a world.
    PurchaseSheet* Sheet();

  private:
    // Runs `fn` on the main thread after the store's delay (the next frame without one).
    void Later(std::function<void()> fn);
    void Fail(std::string_view productId, std::string orderId, PurchaseFailureReason reason,
              std::string details);
    void Answer(const std::string& orderId, bool buy);
    Order OrderOf(const LedgerOrder& order) const;
    // The paid order that makes the player own the product now, or null.
    const LedgerOrder* OwningOrder(std::string_view productId) const;
    int64_t Now() const;
    std::string LocaleName() const;

    std::unique_ptr<PurchaseLedger> ledger;
    Storefront storefront;
    std::map<std::string, Product, std::less<>> products;
    OnlineServicesState servicesState = OnlineServicesState::Uninitialized;
    bool connected = false;
    int purchaseRequests = 0;
    std::string askingOrder;  // the order under the payment sheet
    WeakRef<PurchaseSheet> sheet;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace engine
