/*
 * Plays the part of a platform store on the desktop, with a ledger for its memory and events for
 * its replies. Nearly every call wraps its work in Later, which runs it as a routine on the
 * payment sheet's behaviour after the configured delay. A purchase is placed in the ledger by
 * PurchaseProduct, moved to Pending or Failed by Answer, and finished by ConfirmPurchase.
 * Purchases need a successful Connect and then a FetchProducts that found the product, because
 * they look it up in the products that fetch stored. State is checked when the work runs, not when
 * the call is made.
 */
#include "engine/platform/PurchaseStandIn.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceServices.h"
#include "engine/storage/ContentFolder.h"

namespace engine {
namespace {

// Upper bound for delaySeconds in a control file; options set from code do not pass this check.
constexpr double kLongestDelay = 600;
constexpr int64_t kSecondsPerDay = 24 * 60 * 60;

// The parameters are taken by value because the coroutine goes on after its caller has returned.
// Even without a delay it waits one frame, so a caller is never answered from inside its own call.
Routine Deliver(double delay, std::weak_ptr<bool> token, std::function<void()> fn) {
    if (delay > 0)
        co_await WaitRealSeconds(delay);
    else
        co_await NextFrame();
    // fn usually captures a PurchaseStandIn, so the token is tested after the wait: it has expired
    // or reads false once that object is gone.
    if (auto alive = token.lock(); alive && *alive) fn();
}

std::optional<PurchaseFailureReason> ReasonField(JsonValue value, std::string_view key,
                                                 std::string_view name) {
    // Text that names no known reason falls through to the same warning as a value that is not
    // text.
    if (std::optional<std::string_view> text = value.Text())
        if (auto reason = ParsePurchaseFailureReason(*text)) return reason;
    LogWarning(
        "PurchaseStandIn: {}: \"{}\" must name a failure reason (UserCancelled, "
        "PaymentDeclined, ...); ignored",
        name, key);
    return std::nullopt;
}

}  // namespace

// Problems never stop the parse: a refused setting keeps its earlier value and the rest still
// apply. For example {"sheet": "buy", "delaySeconds": 900} gives Buy with a delay of 0 and one
// warning.
PurchaseStandInOptions ParsePurchaseControl(std::string_view text, std::string_view name) {
    PurchaseStandInOptions o;
    JsonDocument document;
    if (!document.ParseObject(text)) {
        LogWarning("PurchaseStandIn: {} is not a JSON object; the store behaves normally", name);
        return o;
    }
    // Held here: the loop would otherwise walk a temporary that is already gone.
    const auto members = document.Root().Object();
    for (JsonMember field : *members) {
        const std::string_view key = field.key;
        const JsonValue value = field.value;
        // A value that is not text reads as empty here, which the settings that need text then
        // refuse.
        const std::string_view textValue = value.Text().value_or("");
        bool ok = true;
        if (key == "sheet") {
            if (textValue == "ask")
                o.sheet = PurchaseStandInOptions::SheetAnswer::Ask;
            else if (textValue == "buy")
                o.sheet = PurchaseStandInOptions::SheetAnswer::Buy;
            else if (textValue == "cancel")
                o.sheet = PurchaseStandInOptions::SheetAnswer::Cancel;
            else
                ok = false;
        } else if (key == "failPurchase") {
            // ReasonField logs its own warning, so ok stays true and the field is not reported
            // twice.
            o.failPurchase = ReasonField(value, key, name);
        } else if (key == "failConfirmation") {
            o.failConfirmation = ReasonField(value, key, name);
        } else if (key == "disconnected" || key == "servicesNeverStart") {
            const std::optional<bool> flag = value.Bool();
            ok = flag.has_value();
            // The conditional picks the field itself, not a copy, so the assignment lands in the
            // options.
            if (ok) (key == "disconnected" ? o.disconnected : o.servicesNeverStart) = *flag;
        } else if (key == "delaySeconds") {
            const std::optional<double> number = value.Number();
            // Both ends are allowed: 0 and 600 pass, 600.5 and -1 do not.
            ok = number && std::isfinite(*number) && *number >= 0 && *number <= kLongestDelay;
            if (ok) o.delaySeconds = *number;
        } else if (key == "failProductFetch" || key == "failServicesStart") {
            // Empty text is refused because FetchProducts reads an empty reason as no failure at
            // all.
            ok = !textValue.empty();
            if (ok)
                (key == "failProductFetch" ? o.failProductFetch : o.failServicesStart) =
                    std::string(textValue);
        } else {
            LogWarning("PurchaseStandIn: {}: unknown setting \"{}\"; ignored", name, key);
            // Skips the check below, which would log a second warning for the same key.
            continue;
        }
        if (!ok)
            LogWarning("PurchaseStandIn: {}: \"{}\" has a value it cannot take; ignored", name,
                       key);
    }
    return o;
}

PurchaseStandIn::PurchaseStandIn(const std::filesystem::path& dataDir, Storefront store,
                                 PurchaseStandInOptions o)
    : options(std::move(o)),
      ledger(PurchaseLedger::Open(PurchaseLedgerFile(dataDir))),
      storefront(std::move(store)) {}

// Routines already started belong to the sheet's behaviour and can outlast this object. Clearing
// the flag makes them, and the sheet's callback, skip their work instead of using a dead pointer.
PurchaseStandIn::~PurchaseStandIn() {
    *alive = false;
}

// Neither file is required. Without a storefront the store opens but every product asked for fails
// to fetch; without a control file the default options hold.
std::unique_ptr<PurchaseStandIn> PurchaseStandIn::Open(const std::filesystem::path& dataDir,
                                                       const ContentFolder& content) {
    Storefront store;
    if (auto text = content.ReadText(kStorefrontFile))
        store = ParseStorefront(*text, kStorefrontFile);
    else
        LogError("PurchaseStandIn: cannot read {}; the store sells nothing", kStorefrontFile);
    PurchaseStandInOptions o;
    const std::filesystem::path control = dataDir / kPurchaseControlFile;
    if (std::ifstream file{control, std::ios::binary}) {
        std::stringstream text;
        text << file.rdbuf();
        o = ParsePurchaseControl(text.str(), control.string());
        LogInfo("PurchaseStandIn: the store follows {}", control.string());
    }
    return std::make_unique<PurchaseStandIn>(dataDir, std::move(store), std::move(o));
}

// The weak reference turns null when the sheet is destroyed with its world, so the next call
// builds a new one in the world that is current then.
PurchaseSheet* PurchaseStandIn::Sheet() {
    if (!sheet) {
        World* world = World::CurrentOrNull();
        if (world) sheet = PurchaseSheet::Build(*world);
    }
    return sheet.Get();
}

// The delay is read now, so changing options.delaySeconds affects later calls and not those
// already waiting. Without a world there is nothing to run the routine on, and fn is dropped
// without any event.
void PurchaseStandIn::Later(std::function<void()> fn) {
    PurchaseSheet* driver = Sheet();
    if (!driver) {
        LogError("PurchaseStandIn: no world to answer in; the call is dropped");
        return;
    }
    driver->StartRoutine(Deliver(options.delaySeconds, alive, std::move(fn)));
}

// Whole seconds since the epoch. Orders are stamped and subscriptions expire by this same clock,
// so a device service that shifts the time also shifts the expiry.
int64_t PurchaseStandIn::Now() const {
    World* world = World::CurrentOrNull();
    DeviceServices* device = world ? world->services.device : nullptr;
    auto now = device ? device->Now() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
}

std::string PurchaseStandIn::LocaleName() const {
    World* world = World::CurrentOrNull();
    DeviceServices* device = world ? world->services.device : nullptr;
    return device ? device->LocaleName() : "en_US";
}

// A returned text is an immediate refusal: the state is unchanged and completed is not called. An
// empty optional only means the start is under way.
std::optional<std::string> PurchaseStandIn::InitializeServices(std::string_view environment,
                                                               std::function<void()> completed) {
    if (options.failServicesStart) return *options.failServicesStart;
    if (environment.empty()) return std::string("no services environment given");
    servicesState = OnlineServicesState::Initializing;
    // The state stays at Initializing and completed never runs.
    if (options.servicesNeverStart) return std::nullopt;
    Later([this, completed = std::move(completed)] {
        // Set before the callback, so code in it already sees the services as initialized.
        servicesState = OnlineServicesState::Initialized;
        if (completed) completed();
    });
    return std::nullopt;
}

// The ledger and the options are looked at when the routine runs. On failure onStoreDisconnected
// fires first and the task then yields false.
Task<bool> PurchaseStandIn::Connect() {
    TaskSource<bool> source;
    Later([this, source] {
        if (!ledger->Available()) {
            Disconnect("the purchase ledger cannot be used: " + ledger->Problem());
        } else if (options.disconnected) {
            Disconnect("the store cannot be reached");
        } else {
            connected = true;
        }
        source.SetResult(connected);
    });
    return source.GetTask();
}

// Clears only the connection: fetched products and ledger orders stay. Work already waiting in
// Later finds connected false when it runs.
void PurchaseStandIn::Disconnect(std::string description) {
    connected = false;
    if (events.onStoreDisconnected) events.onStoreDisconnected(description);
}

// Each wanted product ends up either in found or in failedProducts, and both events can follow. If
// A is listed and B is not, onProductsFetched brings A, then onProductsFetchedFailed brings B with
// ProductUnavailable. A reason set up front makes every product fail.
void PurchaseStandIn::FetchProducts(std::vector<ProductDefinition> wanted) {
    Later([this, wanted = std::move(wanted)] {
        ProductFetchFailure failure;
        std::vector<Product> found;
        if (!connected)
            failure.reason = "StoreNotConnected";
        else if (options.failProductFetch)
            failure.reason = *options.failProductFetch;
        for (const ProductDefinition& d : wanted) {
            const StorefrontProduct* p = failure.reason.empty() ? storefront.Find(d.id) : nullptr;
            // The type must match too; a consumable asked for as a subscription counts as
            // unavailable.
            if (p && p->type == d.type) {
                found.push_back(DescribeProduct(*p, LocaleName()));
                // Entries from earlier fetches are kept, so products can hold more than the last
                // request.
                products[d.id] = found.back();
                continue;
            }
            failure.failedProducts.push_back(d);
        }
        if (failure.reason.empty() && !failure.failedProducts.empty())
            failure.reason = "ProductUnavailable";
        // An empty request also gets this event, with an empty list, so the caller is not left
        // waiting.
        if (!found.empty() || failure.failedProducts.empty())
            if (events.onProductsFetched) events.onProductsFetched(found);
        if (!failure.failedProducts.empty() && events.onProductsFetchedFailed)
            events.onProductsFetchedFailed(failure);
    });
}

// Map entries are never erased and do not move, so the pointer lasts as long as this object,
// though a later fetch may overwrite what it points to.
const Product* PurchaseStandIn::GetProductById(std::string_view productId) const {
    auto it = products.find(productId);
    return it != products.end() ? &it->second : nullptr;
}

std::vector<Product> PurchaseStandIn::Products() const {
    std::vector<Product> out;
    for (const auto& [id, product] : products) out.push_back(product);
    return out;
}

Order PurchaseStandIn::OrderOf(const LedgerOrder& o) const {
    Order order;
    order.orderId = o.orderId;
    order.cart.push_back({o.productId, 1});
    // Pending is tested first because a pending order counts as paid too and would otherwise come
    // out as Confirmed.
    order.state = o.state == LedgerState::Pending ? OrderState::Pending
                  : o.Paid()                      ? OrderState::Confirmed
                                                  : OrderState::Failed;
    return order;
}

const LedgerOrder* PurchaseStandIn::OwningOrder(std::string_view productId) const {
    const auto& orders = ledger->Orders();
    // Goes from the back of the ledger, and the last paid order for the product decides alone: if
    // it is consumed or expired, older ones are not consulted.
    for (auto it = orders.rbegin(); it != orders.rend(); ++it) {
        if (it->productId != productId || !it->Paid()) continue;
        if (it->state == LedgerState::Consumed) return nullptr;
        const StorefrontProduct* p = storefront.Find(productId);
        // A product the storefront no longer lists has period 0 and so never expires. With 30
        // days, an order placed at second t is owned until just before t + 2,592,000.
        const int64_t period = p ? p->periodDays : 0;
        // A subscription that has run its course is owned no longer (it does not renew).
        if (it->type == ProductType::Subscription && period > 0 &&
            Now() >= it->placedAt + period * kSecondsPerDay)
            return nullptr;
        return &*it;
    }
    return nullptr;
}

// Without a connection this ends silently, with no event. Otherwise each pending order is
// announced by itself first, and the list that follows holds the pending and the confirmed ones.
void PurchaseStandIn::FetchPurchases() {
    Later([this] {
        if (!connected) return;
        std::vector<Order> held;
        // Walks a copy, so a handler that causes a change in the ledger cannot upset the loop. The
        // second loop calls no handler and reads the ledger directly.
        for (const LedgerOrder& o : std::vector<LedgerOrder>(ledger->Orders())) {
            if (o.state == LedgerState::Pending && events.onPurchasePending)
                events.onPurchasePending(OrderOf(o));
        }
        for (const LedgerOrder& o : ledger->Orders())
            if (o.state == LedgerState::Pending || o.state == LedgerState::Confirmed)
                held.push_back(OrderOf(o));
        if (events.onPurchasesFetched) events.onPurchasesFetched(held);
    });
}

// Answered from the ledger whether or not the store is connected. A consumed product has no owning
// order and stays NotEntitled.
void PurchaseStandIn::CheckEntitlement(const ProductDefinition& product) {
    Later([this, product] {
        Entitlement e;
        e.productId = product.id;
        e.status = EntitlementStatus::NotEntitled;
        if (const LedgerOrder* o = OwningOrder(product.id)) {
            e.orderId = o->orderId;
            const bool consumable = o->type == ProductType::Consumable;
            if (o->state == LedgerState::Pending)
                e.status = consumable ? EntitlementStatus::EntitledUntilConsumed
                                      : EntitlementStatus::EntitledButNotFinished;
            else
                e.status = EntitlementStatus::FullyEntitled;
        }
        if (events.onCheckEntitlement) events.onCheckEntitlement(e);
    });
}

// Only tells the game; the ledger is not touched, so callers record the failure themselves.
// orderId is empty when the request was refused before an order was placed.
void PurchaseStandIn::Fail(std::string_view productId, std::string orderId,
                           PurchaseFailureReason reason, std::string details) {
    Order order;
    order.orderId = std::move(orderId);
    if (!productId.empty()) order.cart.push_back({std::string(productId), 1});
    order.state = OrderState::Failed;
    order.failureReason = reason;
    order.failureDetails = std::move(details);
    if (events.onPurchaseFailed) events.onPurchaseFailed(order);
}

void PurchaseStandIn::PurchaseProduct(std::string_view productIdView) {
    // Counted at once, so requests that are later refused or dropped are included.
    ++purchaseRequests;
    // The id is copied because the caller's view may be gone by the time this runs.
    Later([this, productId = std::string(productIdView)] {
        using R = PurchaseFailureReason;
        const Product* product = GetProductById(productId);
        if (!connected) return Fail(productId, "", R::StoreNotConnected, "not connected");
        if (!product)
            return Fail(productId, "", R::ProductUnavailable, "the store does not sell it");
        if (!askingOrder.empty() && !(sheet && sheet->IsAsking())) {
            // The sheet went with the world it was in: that order was never answered.
            ledger->SetState(askingOrder, LedgerState::Failed, Now(),
                             "abandoned: the payment sheet was closed unanswered");
            // Left set, it would make every later purchase fail as ExistingPurchasePending.
            askingOrder.clear();
        }
        if (!askingOrder.empty())
            return Fail(productId, "", R::ExistingPurchasePending,
                        "another purchase is waiting for the player");
        // A paid order that still awaits confirmation also counts as owned. Consumables skip this
        // test and can be bought again at any time.
        if (product->definition.type != ProductType::Consumable && OwningOrder(productId))
            return Fail(productId, "", R::DuplicateTransaction, "already owned");
        if (!product->HasPrice())
            return Fail(productId, "", R::ProductUnavailable, "the store has no price for it");
        // Placed after all the checks, so a refused request leaves no order in the ledger.
        auto placed = ledger->Place(productId, product->definition.type, Now());
        if (!placed)
            return Fail(productId, "", R::ServiceUnavailable, "the order cannot be recorded");
        askingOrder = placed->orderId;
        switch (options.sheet) {
            case PurchaseStandInOptions::SheetAnswer::Buy:
                return Answer(placed->orderId, true);
            case PurchaseStandInOptions::SheetAnswer::Cancel:
                return Answer(placed->orderId, false);
            case PurchaseStandInOptions::SheetAnswer::Ask:
                break;
        }
        PurchaseSheet* up = Sheet();
        // The sheet belongs to the world and may outlast this object, so its callback checks the
        // token before it uses this.
        std::weak_ptr<bool> token = alive;
        up->Ask(*product, [this, token, orderId = placed->orderId](bool buy) {
            if (auto a = token.lock(); a && *a) Answer(orderId, buy);
        });
    });
}

void PurchaseStandIn::Answer(const std::string& orderId, bool buy) {
    using R = PurchaseFailureReason;
    // orderId is a reference and must not be askingOrder itself, which is emptied here before the
    // lookup.
    askingOrder.clear();
    const LedgerOrder* o = ledger->Find(orderId);
    if (!o) return;
    // Copied before SetState changes the ledger entry that o points to.
    const std::string productId = o->productId;
    if (!buy) {
        ledger->SetState(orderId, LedgerState::Failed, Now(), "cancelled by the player");
        return Fail(productId, orderId, R::UserCancelled, "the player cancelled the payment");
    }
    if (options.failPurchase) {
        const std::string details = fmt::format("the store failed the payment ({})",
                                                PurchaseFailureReasonName(*options.failPurchase));
        ledger->SetState(orderId, LedgerState::Failed, Now(), details);
        return Fail(productId, orderId, *options.failPurchase, details);
    }
    // The state is written before anything is announced; if that fails, the game hears of a
    // failure and never of a pending order.
    if (!ledger->SetState(orderId, LedgerState::Pending, Now()))
        return Fail(productId, orderId, R::ServiceUnavailable, "the payment cannot be recorded");
    // Paid and on record: from here the order reaches the game, now or after a restart.
    Order pending = OrderOf(*ledger->Find(orderId));
    // Carries a snapshot, so the event shows the order as it was when it was paid.
    Later([this, pending] {
        if (events.onPurchasePending) events.onPurchasePending(pending);
    });
}

// Trusts the ledger's state and not the one in the order passed in. An order already confirmed or
// consumed is answered as Confirmed again without a write, so repeating the call does no harm.
void PurchaseStandIn::ConfirmPurchase(const Order& order) {
    Later([this, order] {
        using R = PurchaseFailureReason;
        Order answer = order;
        // The order may carry a reason from an earlier failed attempt, which must not show up in a
        // success.
        answer.failureReason = R::Unknown;
        answer.failureDetails.clear();
        // Unlike Fail, this reports through onPurchaseConfirmed, so listeners must read the state
        // to tell success from failure.
        auto fail = [&](R reason, std::string details) {
            answer.state = OrderState::Failed;
            answer.failureReason = reason;
            answer.failureDetails = std::move(details);
            if (events.onPurchaseConfirmed) events.onPurchaseConfirmed(answer);
        };
        const LedgerOrder* o = ledger->Find(order.orderId);
        if (!o || !o->Paid()) return fail(R::PurchaseMissing, "no such paid order");
        if (o->state == LedgerState::Pending) {
            // The ledger is left alone, so the order stays pending and can be confirmed later.
            if (options.failConfirmation)
                return fail(*options.failConfirmation, "the store did not take the confirmation");
            // Consumed ends ownership, while Confirmed keeps it, which is what OwningOrder goes
            // by.
            const LedgerState done =
                o->type == ProductType::Consumable ? LedgerState::Consumed : LedgerState::Confirmed;
            if (!ledger->SetState(order.orderId, done, Now()))
                return fail(R::Unknown, "the confirmation cannot be recorded");
        }
        answer.state = OrderState::Confirmed;
        if (events.onPurchaseConfirmed) events.onPurchaseConfirmed(answer);
    });
}

}  // namespace engine
