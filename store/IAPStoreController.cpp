/*
 * Brings the store up in stages and carries each order from payment to confirmation. Awake asks
 * for the online services and starts a polling routine; that routine connects, and from then on
 * each event starts the next step: products fetched leads to purchases fetched, which leads to an
 * entitlement check per product. Pending orders and owned products both end in IAPManager's grant,
 * which tells new orders from repeated ones by their id. Two members mark the progress:
 * m_StoreController is set before connecting, iapStoreControllerInitialized only when the products
 * have arrived.
 */
#include "store/IAPStoreController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "store/IAPManager.h"
#include "store/ShopManager.h"

namespace {

constexpr double kServicesPollSeconds = 0.1;

// The product id of an order for messages: its product's, else its cart's.
std::string CartProductId(const engine::Order& order) {
    // Gives the id as the cart states it, so a message can name a product the service does not
    // know. Only the first cart item is read; an empty cart gives "".
    return order.cart.empty() ? std::string() : order.cart.front().productId;
}

}  // namespace

engine::PurchaseService* IAPStoreController::Service() const {
    return GetWorld().services.purchases;
}

void IAPStoreController::Awake() {
    // The service may call back after this object is gone, so the callbacks hold a weak reference
    // and do nothing then.
    engine::WeakRef<IAPStoreController> self(this);
    Initialize(
        [self] {
            if (self) self->OnSuccess();
        },
        [self](const std::string& message) {
            if (self) self->OnError(message);
        });
    // Without a purchase service nothing will ever report the services ready, and a
    // poll that can never end would keep every frame busy.
    if (Service()) StartRoutine(IEWaitForServices());
}

// Only a check for the log: nothing is started or tried again here.
void IAPStoreController::Start() {
    engine::PurchaseService* service = Service();
    if (service && service->ServicesState() == engine::OnlineServicesState::Uninitialized)
        engine::LogError("IAPStoreController: the online services are not initialised");
}

void IAPStoreController::Initialize(std::function<void()> onSuccess,
                                    std::function<void(const std::string&)> onError) {
    engine::PurchaseService* service = Service();
    if (!service) {
        // A tool that plays chapters has no store; nothing to start, nothing wrong.
        engine::LogInfo("IAPStoreController: no purchase service here; nothing can be bought");
        return;
    }
    // A failure known at once comes back as the return value and is passed to onError here; later
    // results arrive through the callback.
    if (auto error = service->InitializeServices(k_Environment, std::move(onSuccess)))
        if (onError) onError(*error);
}

void IAPStoreController::OnSuccess() {
    engine::LogInfo("IAPStoreController: online services initialised");
    // This may run on another thread, so apart from the log line it only sets the atomic flag. The
    // rest of the start is left to IEWaitForServices, which sees the flag at its next poll.
    servicesInitialized = true;
}

void IAPStoreController::OnError(const std::string& message) {
    engine::LogError("IAPStoreController: online services failed to initialise: {}.", message);
}

// Checks the flag before the first wait, so services that are already up cost no delay. Services
// ready after 0.25 seconds are noticed at about 0.3.
engine::Routine IAPStoreController::IEWaitForServices() {
    while (!servicesInitialized) co_await engine::WaitRealSeconds(kServicesPollSeconds);
    co_await InitializeIAP();
}

engine::Routine IAPStoreController::InitializeIAP() {
    engine::LogInfo("IAPStoreController: starting the purchase service");
    // From here the pointer is set even if connecting fails below. The other methods test it to
    // learn whether the service was started, not whether the store is connected.
    m_StoreController = Service();
    if (!m_StoreController) co_return;
    engine::WeakRef<IAPStoreController> self(this);
    // Each handler reaches the controller only while it lives.
    auto bind = [self](auto method) {
        return [self, method](const auto& value) {
            if (IAPStoreController* c = self.Get()) (c->*method)(value);
        };
    };
    engine::PurchaseEvents& events = m_StoreController->events;
    // These handlers are set before Connect, so an event raised while connecting is not lost; a
    // failed connection gives its reason through onStoreDisconnected.
    events.onPurchasePending = bind(&IAPStoreController::OnPurchasePending);
    events.onPurchaseConfirmed = bind(&IAPStoreController::OnPurchaseConfirmed);
    events.onPurchaseFailed = bind(&IAPStoreController::OnPurchaseFailed);
    events.onPurchasesFetched = bind(&IAPStoreController::OnPurchasesFetched);
    events.onCheckEntitlement = bind(&IAPStoreController::OnCheckEntitlement);
    events.onStoreDisconnected = bind(&IAPStoreController::OnStoreDisconnected);

    engine::LogInfo("Connecting to store.");
    const bool connected = co_await m_StoreController->Connect();
    // OnStoreDisconnected has said why.
    if (!connected) co_return;
    engine::LogInfo("Successfully connected to store.");
    // Must be set before FetchProducts, whose result arrives only through these two events.
    events.onProductsFetchedFailed = bind(&IAPStoreController::OnProductsFetchedFailed);
    events.onProductsFetched = bind(&IAPStoreController::OnProductsFetched);
    FetchProducts();
}

void IAPStoreController::FetchProducts() {
    if (!m_StoreController) return;
    // Without the catalogue no fetch is made, so this call brings no product event and does not
    // make GetProduct usable.
    if (!IAPManager::instance) {
        engine::LogError("IAPStoreController: no IAPManager holds the product catalogue");
        return;
    }
    m_StoreController->FetchProducts(IAPManager::instance->productCatalogue);
}

const engine::Product* IAPStoreController::GetProduct(std::string_view _productID) const {
    // Both are tested because the service is set some time before its product list arrives.
    if (!iapStoreControllerInitialized || !m_StoreController) {
        engine::LogError("IAPStoreController: Reading Product before initialize");
        return nullptr;
    }
    return m_StoreController->GetProductById(_productID);
}

void IAPStoreController::IAPPurchaseItem(std::string_view _productID) {
    if (m_StoreController) {
        m_StoreController->PurchaseProduct(_productID);
        return;
    }
    // The store never started: the player is told as for any purchase that failed.
    engine::Order order;
    // Builds a failed order by hand so that this case takes the same path as a failure from the
    // store. The cart must hold the id: without a service no product can be found, and
    // CartProductId supplies the name for the log.
    order.cart.push_back({std::string(_productID), 1});
    order.state = engine::OrderState::Failed;
    order.failureReason = engine::PurchaseFailureReason::StoreNotConnected;
    order.failureDetails = "the purchase service has not started";
    OnPurchaseFailed(order);
}

// Asks the service directly instead of through GetProduct, so an order that arrives before the
// product list does not log a read before initialisation.
const engine::Product* IAPStoreController::GetFirstProductInOrder(
    const engine::Order& order) const {
    if (order.cart.empty() || !m_StoreController) return nullptr;
    return m_StoreController->GetProductById(order.cart.front().productId);
}

// Flushes first and then asks whether the data was saved, since the answer has to cover the grant
// just made. A world without a preference store counts as saved; otherwise its orders could never
// be confirmed.
bool IAPStoreController::SaveGrant() const {
    GetWorld().FlushStores();
    const engine::PreferenceStore* prefs = GetWorld().services.prefs;
    return !prefs || prefs->Saved();
}

// Grant, save and confirm must stay in this order. If the game stops between save and confirm, the
// order comes back, IAPManager finds its record and answers AlreadyGranted, and the order is
// confirmed without new items. Each early return leaves the order unconfirmed.
void IAPStoreController::OnPurchasePending(const engine::Order& order) {
    const engine::Product* product = GetFirstProductInOrder(order);
    if (!product) {
        engine::LogWarning("Could not find product in order.");
        return;
    }
    IAPManager* iap = IAPManager::instance;
    if (!iap) {
        engine::LogError("IAPStoreController: no IAPManager to grant order {}; it stays pending",
                         order.orderId);
        return;
    }
    // Only NoContent ends here. AlreadyGranted goes on, because a repeated order still has to be
    // confirmed.
    if (iap->IAPCallBack_PurchaseComplete(*product, order.orderId) ==
        IAPManager::GrantResult::NoContent) {
        engine::LogWarning(
            "IAPStoreController: order {} of {} stays pending: the game has nothing to give "
            "for it",
            order.orderId, product->definition.id);
        return;
    }
    // Needed for AlreadyGranted as well: if the save failed at the first delivery and the order
    // comes again in the same session, its record may exist in memory only. Confirming without
    // this test could lose a paid item.
    if (!SaveGrant()) {
        engine::LogWarning(
            "IAPStoreController: order {} stays pending until its grant can be saved; it "
            "comes back at the next start",
            order.orderId);
        return;
    }
    // The pointer cannot be null here: GetFirstProductInOrder returns a product only when the
    // service is set.
    m_StoreController->ConfirmPurchase(order);
}

// Receives both outcomes of ConfirmPurchase and tells them apart by the order's state. Success is
// only logged, since the items were granted while the order was pending.
void IAPStoreController::OnPurchaseConfirmed(const engine::Order& order) {
    switch (order.state) {
        case engine::OrderState::Confirmed: {
            const engine::Product* product = GetFirstProductInOrder(order);
            if (!product) engine::LogWarning("Could not find product in purchase confirmation.");
            engine::LogInfo("Purchase confirmed- Product: {}",
                            product ? product->definition.id : std::string());
            return;
        }
        case engine::OrderState::Failed:
            OnPurchaseConfirmationFailed(order);
            return;
        default:
            engine::LogWarning("Unknown OnPurchaseConfirmed result.");
    }
}

// Nothing is taken back: the items stay with the player, and the order's record prevents a second
// grant if the store delivers it again.
void IAPStoreController::OnPurchaseConfirmationFailed(const engine::Order& order) {
    const engine::Product* product = GetFirstProductInOrder(order);
    if (!product) engine::LogWarning("Could not find product in failed confirmation.");
    engine::LogWarning(
        "Confirmation failed - Product: '{}',PurchaseFailureReason: {},Confirmation Failure "
        "Details: {}",
        product ? product->definition.id : CartProductId(order),
        engine::PurchaseFailureReasonName(order.failureReason), order.failureDetails);
}

// Serves failures reported by the store and the one IAPPurchaseItem builds itself. If the product
// cannot be found, the log falls back to the id in the cart.
void IAPStoreController::OnPurchaseFailed(const engine::Order& order) {
    const engine::Product* product = GetFirstProductInOrder(order);
    if (!product) engine::LogWarning("Could not find product in failed order.");
    const std::string line = fmt::format(
        "Purchase failed - Product: '{}',PurchaseFailureReason: {},Purchase Failure Details: {}",
        product ? product->definition.id : CartProductId(order),
        engine::PurchaseFailureReasonName(order.failureReason), order.failureDetails);
    // The player's own choice is not a fault.
    if (order.failureReason == engine::PurchaseFailureReason::UserCancelled)
        engine::LogInfo(line);
    else
        engine::LogWarning(line);
    // Called for a cancelled purchase too; the reason is passed on, so the shop can choose its
    // message.
    if (ShopManager::instance) ShopManager::instance->ShowPurchaseFailed(order.failureReason);
}

// The fetched orders are not read; their arrival is the signal to ask about each product the
// service lists. The answers come to OnCheckEntitlement.
void IAPStoreController::OnPurchasesFetched(const std::vector<engine::Order>&) {
    if (!m_StoreController) return;
    for (const engine::Product& product : m_StoreController->Products())
        m_StoreController->CheckEntitlement(product.definition);
}

void IAPStoreController::OnCheckEntitlement(const engine::Entitlement& entitlement) {
    // Both states count as owned, finished with the store or not. This method confirms no order;
    // that happens in OnPurchasePending.
    if (entitlement.status != engine::EntitlementStatus::EntitledButNotFinished &&
        entitlement.status != engine::EntitlementStatus::FullyEntitled)
        return;
    engine::LogInfo("[IAP Manager] User owns {}", entitlement.productId);
    const engine::Product* product =
        m_StoreController ? m_StoreController->GetProductById(entitlement.productId) : nullptr;
    if (!product || !IAPManager::instance) return;
    // What is owned is restored once, by its order: never a second grant per start.
    if (entitlement.orderId.empty()) {
        engine::LogWarning(
            "IAPStoreController: the store names no order for {}; nothing is "
            "restored",
            entitlement.productId);
        return;
    }
    // At later starts the usual answer is AlreadyGranted, which changes nothing and needs no save.
    // The result of SaveGrant is not needed: items and record share one commit, so if it fails
    // neither is on disk and the next start's check grants them again.
    if (IAPManager::instance->IAPCallBack_PurchaseComplete(*product, entitlement.orderId) ==
        IAPManager::GrantResult::Granted)
        SaveGrant();
}

// Only logs. The service pointer stays set, so a later purchase still goes to the service, which
// reports its own failure.
void IAPStoreController::OnStoreDisconnected(const std::string& description) {
    engine::LogWarning("Store disconnected details: {}", description);
}

void IAPStoreController::OnProductsFetched(const std::vector<engine::Product>& products) {
    engine::LogInfo("Products fetched successfully for {} products.", products.size());
    iapStoreControllerInitialized = true;
    // Waits for the products because OnPurchasesFetched walks the service's product list to check
    // what is owned.
    if (m_StoreController) m_StoreController->FetchPurchases();
}

// The purchases are not fetched after a failure, so no entitlement is checked, and a first fetch
// that fails leaves GetProduct returning null.
void IAPStoreController::OnProductsFetchedFailed(const engine::ProductFetchFailure& failure) {
    engine::LogWarning("Products fetch failed for {} products: {}", failure.failedProducts.size(),
                       failure.reason);
}
