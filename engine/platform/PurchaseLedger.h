#pragma once
// The desktop stand-in's record of every order, the part of a platform store that
// lives on its servers: one SQLite file in the player's data folder ("purchases.db").
// Each change of an order is one transaction written through to the disk before the
// call returns, so an order that was paid is never lost to a crash or a power cut.
//
// An order moves placed (the payment sheet is up) → pending (paid) → confirmed
// (delivered; a consumable becomes consumed), or → failed. An order still placed when
// the ledger opens was never answered: the game stopped under the payment sheet, so
// it is closed as failed, unpaid.
//
// Opening never throws. A file SQLite finds damaged is moved aside beside it (never
// deleted); the orders that can still be read from it are carried into the fresh
// ledger. A file of a newer layout, or one that cannot be opened or written, is left
// exactly as it is and the ledger is unavailable (Problem() says why) for this
// session. Order ids are never reused, also not by a ledger started after damage.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PurchaseService.h"

namespace engine {

enum class LedgerState { Placed, Pending, Confirmed, Consumed, Failed };
// "placed", "pending", "confirmed", "consumed", "failed".
std::string_view LedgerStateName(LedgerState state);

struct LedgerOrder {
    int64_t number = 0;   // in order of placing
    std::string orderId;  // "order-000007-3f9a0c12"
    std::string productId;
    ProductType type = ProductType::Consumable;
    LedgerState state = LedgerState::Placed;
    int64_t placedAt = 0;   // seconds since 1970 by the device clock
    int64_t updatedAt = 0;  // the last change
    std::string failure;    // why it failed, for a failed order

    // Paid for: pending, confirmed or consumed.
    bool Paid() const {
        return state == LedgerState::Pending || state == LedgerState::Confirmed ||
               state == LedgerState::Consumed;
    }
};

// The file of the ledger in a data folder.
inline std::filesystem::path PurchaseLedgerFile(const std::filesystem::path& dataDir) {
    return dataDir / "purchases.db";
}

class PurchaseLedger {
  public:
    // The layout this build writes.
    static constexpr int kVersion = 1;

    // Opens (creating the file and its folder when missing) and loads every order.
    static std::unique_ptr<PurchaseLedger> Open(const std::filesystem::path& file);
    // Every order of `file` for tools that only look: nothing on disk changes. nullopt
    // with `error` set when there is no readable ledger there.
    static std::optional<std::vector<LedgerOrder>> ReadAll(const std::filesystem::path& file,
                                                           std::string& error);

    ~PurchaseLedger();
    PurchaseLedger(const PurchaseLedger&) = delete;
    PurchaseLedger& operator=(const PurchaseLedger&) = delete;

    bool Available() const { return connection != nullptr; }
    // Why the ledger is unavailable; empty while it is not.
    const std::string& Problem() const { return problem; }

    // A new order in the placed state; nullopt (logged) when it could not be written.
    std::optional<LedgerOrder> Place(std::string_view productId, ProductType type, int64_t now);
    // Moves an order on; false (logged, nothing changed) when the write failed or the
    // order is unknown.
    bool SetState(std::string_view orderId, LedgerState state, int64_t now,
                  std::string_view failure = "");

    // In the order they were placed.
    const std::vector<LedgerOrder>& Orders() const { return orders; }
    const LedgerOrder* Find(std::string_view orderId) const;

    // The open database (opaque; lives in the .cpp).
    struct Connection;

  private:
    PurchaseLedger() = default;

    std::filesystem::path file;
    std::unique_ptr<Connection> connection;
    std::vector<LedgerOrder> orders;
    std::string problem;
};

}  // namespace engine
