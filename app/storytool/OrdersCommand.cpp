// storytool orders: the desktop store's order ledger of a data folder, one order a line
// in the order they were placed: ORDER<TAB>PRODUCT<TAB>STATE<TAB>GRANTED. STATE is
// placed, pending, confirmed, consumed or "failed (why)"; GRANTED says whether the
// player's data records the order as granted (yes / no). It only reads, so it may run
// beside the game.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "app/storytool/Commands.h"
#include "engine/platform/PurchaseLedger.h"
#include "engine/storage/GameFiles.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "playerdata/PlayerPrefManager.h"

namespace storytool {
namespace {

constexpr const char* kUsage = "usage: storytool orders --data DIR\n";

int UsageError(const std::string& message) {
    std::fprintf(stderr, "storytool orders: %s\n%s", message.c_str(), kUsage);
    return 2;
}

}  // namespace

int Orders(const Args& args) {
    std::filesystem::path data;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data" && i + 1 < args.size())
            data = args[++i];
        else
            return UsageError(args[i] == "--data" ? "--data needs a folder"
                                                  : "unknown option \"" + args[i] + "\"");
    }
    if (data.empty()) return UsageError("--data DIR is required");
    std::string error;
    auto orders = engine::PurchaseLedger::ReadAll(engine::PurchaseLedgerFile(data), error);
    if (!orders) {
        std::fprintf(stderr, "storytool orders: %s\n", error.c_str());
        return 1;
    }
    // The grants live in the player's preferences; without them nothing was granted.
    std::set<std::string, std::less<>> keys;
    std::string prefsError;
    if (auto prefs =
            engine::SqlitePreferenceStore::ReadAll(engine::PreferencesFile(data), prefsError))
        for (const engine::PrefEntry& e : *prefs) keys.insert(e.key);
    else
        std::fprintf(stderr, "storytool orders: %s; no order shows as granted\n",
                     prefsError.c_str());
    for (const engine::LedgerOrder& o : *orders) {
        std::string state(engine::LedgerStateName(o.state));
        if (o.state == engine::LedgerState::Failed) state += " (" + o.failure + ")";
        const bool granted = keys.count(PlayerPrefManager::IAPOrderGrantedKey(o.orderId)) > 0;
        std::printf("%s\t%s\t%s\t%s\n", o.orderId.c_str(), o.productId.c_str(), state.c_str(),
                    granted ? "yes" : "no");
    }
    return 0;
}

}  // namespace storytool
