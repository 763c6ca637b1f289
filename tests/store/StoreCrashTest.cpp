// A game killed at any moment while the player buys never loses a paid order and
// never grants one twice. Child processes play the store on one data folder (the real
// scene, the SQLite preferences and the stand-in's ledger), the payment sheet
// answered by the test, and report each step through a pipe; the parent kills each
// with SIGKILL after a random number of steps and a random moment more. After the
// last kill one more session starts and finishes what is pending; then every paid
// order is granted exactly once: the wallet holds what the paid orders contain.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <thread>

#include "engine/storage/GameFiles.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/store/StoreTestWorld.h"

namespace storetest {
namespace {

constexpr int kKills = 120;

void Send(int fd, char step) {
    if (::write(fd, &step, 1) != 1) ::_exit(3);
}

struct Pack {
    const char* id;
    int32_t gems;
    int32_t keys;
};
constexpr Pack kPacks[] = {{"gems_small", 100, 0}, {"keys_small", 0, 5}, {"offer", 300, 0}};

// One session of the game. With `settle` it finishes what the store hands over and
// ends cleanly; otherwise it buys until it is killed, paying four times in five.
[[noreturn]] void PlaySession(const std::filesystem::path& content,
                              const std::filesystem::path& data, uint32_t seed, int fd,
                              bool settle) {
    engine::SetConsoleLogging(false);
    auto prefs = engine::SqlitePreferenceStore::Open(engine::PreferencesFile(data));
    {
        engine::HeadlessOptions o;
        o.contentRoot = content;
        o.prefs = prefs.get();
        engine::HeadlessWorld w(o);
        auto store = engine::PurchaseStandIn::Open(data, engine::ContentFolder(content));
        w.world().services.purchases = store.get();
        w.RegisterScene(StoreTestWorld::kScene, BuildStoreTestScene);
        w.LoadScene(StoreTestWorld::kScene);
        if (!w.FastForwardUntil(
                [] { return IAPStoreController::instance->iapStoreControllerInitialized; }, 10))
            ::_exit(4);
        Send(fd, 'R');
        auto unfinished = [&] {
            for (const auto& o : store->Ledger().Orders())
                if (o.state == engine::LedgerState::Pending) return true;
            return false;
        };
        if (settle) {
            if (!w.FastForwardUntil([&] { return !unfinished(); }, 10)) ::_exit(5);
            w.Step();
        }
        std::mt19937 random(seed);
        while (!settle) {
            const Pack& pack = kPacks[random() % std::size(kPacks)];
            IAPStoreController::instance->IAPPurchaseItem(pack.id);
            Send(fd, 'A');
            auto up = [&] { return store->Sheet() && store->Sheet()->IsAsking(); };
            if (!w.FastForwardUntil(up, 10)) ::_exit(6);
            Send(fd, 'S');
            const bool pay = random() % 5 != 0;
            if (!w.Tap(pay ? "PaymentSheet/Sheet/Buy" : "PaymentSheet/Sheet/Cancel")) ::_exit(7);
            Send(fd, 'T');
            if (!w.FastForwardUntil([&] { return !unfinished(); }, 10)) ::_exit(8);
            Send(fd, 'D');
        }
    }
    prefs.reset();
    ::_exit(0);
}

// Starts a session and returns its process and the read end of its pipe.
std::pair<pid_t, int> Launch(const std::filesystem::path& content,
                             const std::filesystem::path& data, uint32_t seed, bool settle) {
    int fds[2];
    if (::pipe(fds) != 0) return {-1, -1};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        PlaySession(content, data, seed, fds[1], settle);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// Reads up to `steps` reports; false when the session ended before that.
bool ReadSteps(int fd, int steps) {
    for (int i = 0; i < steps; ++i) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) != 1) return false;
        char step = 0;
        if (::read(fd, &step, 1) != 1) return false;
    }
    return true;
}

TEST(StoreCrashTest, EveryPaidOrderIsGrantedExactlyOnceWhateverMomentTheGameIsKilled) {
    enginetest::TempFolder content, data;
    WriteStoreContent(content.Path());
    const uint32_t seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    for (int run = 0; run < kKills; ++run) {
        auto [pid, fd] = Launch(content.Path(), data.Path(), random(), false);
        ASSERT_GT(pid, 0);
        // Ready, then up to three purchases of four steps each.
        const bool alive = ReadSteps(fd, 1 + static_cast<int>(random() % 12));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fd);
        ASSERT_TRUE(alive) << "session " << run << " ended on its own (status "
                           << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
    }
    auto [pid, fd] = Launch(content.Path(), data.Path(), random(), true);
    ASSERT_GT(pid, 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(fd);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the last session";

    std::string error;
    auto orders = engine::PurchaseLedger::ReadAll(engine::PurchaseLedgerFile(data.Path()), error);
    ASSERT_TRUE(orders) << error;
    auto prefs =
        engine::SqlitePreferenceStore::ReadAll(engine::PreferencesFile(data.Path()), error);
    ASSERT_TRUE(prefs) << error;
    auto value = [&](const std::string& key, int32_t def) {
        for (const engine::PrefEntry& e : *prefs)
            if (e.key == key) return e.i;
        return def;
    };
    int32_t gems = 40, keys = 4, paid = 0;
    for (const engine::LedgerOrder& o : *orders) {
        SCOPED_TRACE(o.orderId + " " + o.productId);
        const bool granted = value(PlayerPrefManager::IAPOrderGrantedKey(o.orderId), 0) == 1;
        EXPECT_NE(o.state, engine::LedgerState::Pending) << "the last session finished it";
        EXPECT_NE(o.state, engine::LedgerState::Placed);
        EXPECT_EQ(granted, o.Paid());
        if (!o.Paid()) continue;
        ++paid;
        for (const Pack& pack : kPacks) {
            if (o.productId != pack.id) continue;
            gems += pack.gems;
            keys += pack.keys;
        }
    }
    EXPECT_GT(paid, kKills / 4) << "the kills landed before anything was paid";
    EXPECT_EQ(value("PlayerGem", 40), gems);
    EXPECT_EQ(value("PlayerKey", 4), keys);
}

}  // namespace
}  // namespace storetest
