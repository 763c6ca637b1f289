// The stand-in store's order ledger: orders survive a restart, an order the game stopped
// under is closed unpaid, a damaged file is kept aside with what can still be read
// carried on, a file of a newer layout is left exactly as it is, and a tool that only
// reads changes nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/PurchaseLedger.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using enginetest::ReadFileBytes;
using enginetest::TempFolder;
using enginetest::WriteFileBytes;

// Writes the layout version straight through SQLite, behind the ledger's back; user_version is a
// header number that SQLite leaves to the application. Call it while no ledger is open on the
// file. Closing the last connection also lets SQLite fold a write-ahead log back into the file,
// which matters to a test that compares its bytes afterwards. A failed ASSERT leaves this helper,
// not the test that called it.
void SetVersion(const std::filesystem::path& file, int version) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    const std::string sql = "PRAGMA user_version = " + std::to_string(version);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Lists the ledgers that were moved out of the way, known by the ".damaged-" in their names. An
// empty list means that nothing was moved.
std::vector<std::filesystem::path> Aside(const TempFolder& folder) {
    std::vector<std::filesystem::path> out;
    // The ledger itself; its -wal and -shm go with it.
    for (const auto& e : std::filesystem::directory_iterator(folder.Path())) {
        const std::string name = e.path().filename().string();
        if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
            out.push_back(e.path());
    }
    return out;
}

// Three orders: consumed, pending, and one still under the payment sheet.
std::vector<std::string> PlaceThree(const std::filesystem::path& file) {
    // The ledger is local to this function, so it is closed on return with the third order still
    // Placed. That is how the tests imitate a game that stopped in the middle of a payment.
    auto ledger = PurchaseLedger::Open(file);
    EXPECT_TRUE(ledger->Available()) << ledger->Problem();
    auto a = ledger->Place("gems", ProductType::Consumable, 100);
    auto b = ledger->Place("vip", ProductType::Subscription, 200);
    auto c = ledger->Place("keys", ProductType::Consumable, 300);
    EXPECT_TRUE(a && b && c);
    // The first order goes through Pending to Consumed, so its last update is 120 while its
    // placing time stays 100.
    EXPECT_TRUE(ledger->SetState(a->orderId, LedgerState::Pending, 110));
    EXPECT_TRUE(ledger->SetState(a->orderId, LedgerState::Consumed, 120));
    EXPECT_TRUE(ledger->SetState(b->orderId, LedgerState::Pending, 210));
    return {a->orderId, b->orderId, c->orderId};
}

TEST(PurchaseLedgerTest, OrdersSurviveARestartAndOneLeftUnansweredIsClosedUnpaid) {
    TempFolder folder;
    const auto file = PurchaseLedgerFile(folder.Path());
    const auto ids = PlaceThree(file);
    // rfind from position 0 can match only at the start, so this is a prefix test: the order
    // number padded to six digits, then a tail the test leaves open.
    EXPECT_EQ(ids[0].rfind("order-000001-", 0), 0u) << ids[0];
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 3u);

    // Opening again is what closes the unanswered order: the third goes from Placed to Failed, and
    // the consumed and pending ones keep their states.
    auto ledger = PurchaseLedger::Open(file);
    ASSERT_EQ(ledger->Orders().size(), 3u);
    const LedgerOrder& a = ledger->Orders()[0];
    EXPECT_EQ(a.productId, "gems");
    EXPECT_EQ(a.state, LedgerState::Consumed);
    EXPECT_EQ(a.placedAt, 100);
    EXPECT_EQ(a.updatedAt, 120);
    EXPECT_EQ(ledger->Find(ids[1])->state, LedgerState::Pending);
    EXPECT_EQ(ledger->Find(ids[1])->type, ProductType::Subscription);
    EXPECT_EQ(ledger->Find(ids[2])->state, LedgerState::Failed);
    EXPECT_EQ(ledger->Find(ids[2])->failure,
              "abandoned: the game stopped before the payment was answered");
    EXPECT_FALSE(ledger->Find(ids[2])->Paid());
    EXPECT_FALSE(ledger->SetState("order-nope", LedgerState::Pending, 1));
}

TEST(PurchaseLedgerTest, AFileThatIsNotALedgerIsMovedAsideAndANewOneStarts) {
    TempFolder folder;
    const auto file = PurchaseLedgerFile(folder.Path());
    // A SQLite database starts with a fixed header text, so a page of x's cannot be read as one
    // and there are no orders to rescue.
    WriteFileBytes(file, std::string(4096, 'x'));
    LogCapture logs;
    auto ledger = PurchaseLedger::Open(file);
    EXPECT_TRUE(ledger->Available()) << ledger->Problem();
    EXPECT_TRUE(ledger->Orders().empty());
    ASSERT_EQ(Aside(folder).size(), 1u);
    EXPECT_EQ(ReadFileBytes(Aside(folder)[0]), std::string(4096, 'x')) << "kept as it was";
    EXPECT_EQ(logs.Messages(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(ledger->Place("gems", ProductType::Consumable, 1));
}

TEST(PurchaseLedgerTest, ADamagedLedgerWhoseOrdersStillReadCarriesThemOn) {
    TempFolder folder;
    const auto file = PurchaseLedgerFile(folder.Path());
    const auto ids = PlaceThree(file);
    SetVersion(file, 0);  // a layout that is not ours
    auto ledger = PurchaseLedger::Open(file);
    ASSERT_TRUE(ledger->Available()) << ledger->Problem();
    EXPECT_EQ(Aside(folder).size(), 1u);
    ASSERT_EQ(ledger->Orders().size(), 3u);
    EXPECT_EQ(ledger->Find(ids[1])->state, LedgerState::Pending) << "a paid order is not lost";
    auto next = ledger->Place("gems", ProductType::Consumable, 400);
    ASSERT_TRUE(next);
    // Numbering goes on from the three orders carried over; a count started afresh in the new file
    // would give 1.
    EXPECT_EQ(next->number, 4);
    // This opens the file a second time while the first ledger is still open, so it sees what has
    // reached the database and not what the first one holds in memory.
    EXPECT_EQ(PurchaseLedger::Open(file)->Orders().size(), 4u) << "the new file holds them all";
}

TEST(PurchaseLedgerTest, ALedgerOfANewerVersionIsLeftAsItIsAndNotUsed) {
    TempFolder folder;
    const auto file = PurchaseLedgerFile(folder.Path());
    PlaceThree(file);
    SetVersion(file, PurchaseLedger::kVersion + 1);
    const std::string before = ReadFileBytes(file);
    LogCapture logs;
    auto ledger = PurchaseLedger::Open(file);
    EXPECT_FALSE(ledger->Available());
    EXPECT_NE(ledger->Problem().find("newer version"), std::string::npos) << ledger->Problem();
    EXPECT_FALSE(ledger->Place("gems", ProductType::Consumable, 1));
    // Closed before the bytes are compared, so that a write made on closing would show up too.
    ledger.reset();
    EXPECT_EQ(ReadFileBytes(file), before);
    EXPECT_TRUE(Aside(folder).empty());
    std::string error;
    EXPECT_FALSE(PurchaseLedger::ReadAll(file, error));
    // The text names the version written above, kVersion + 1, so kVersion is 1 here. Raising
    // kVersion means changing this expected text as well.
    EXPECT_NE(error.find("layout version 2"), std::string::npos) << error;
}

TEST(PurchaseLedgerTest, ReadingForAToolChangesNothing) {
    TempFolder folder;
    const auto file = PurchaseLedgerFile(folder.Path());
    std::string error;
    EXPECT_FALSE(PurchaseLedger::ReadAll(file, error));
    EXPECT_NE(error.find("no purchase ledger"), std::string::npos);
    const auto ids = PlaceThree(file);
    // Taken after PlaceThree has closed its ledger, so the comparison below covers ReadAll alone.
    const std::string before = ReadFileBytes(file);
    auto orders = PurchaseLedger::ReadAll(file, error);
    ASSERT_TRUE(orders) << error;
    ASSERT_EQ(orders->size(), 3u);
    // Open would have turned this order into Failed. ReadAll reports the stored state, which lets
    // a tool look at a ledger without settling its orders.
    EXPECT_EQ((*orders)[2].state, LedgerState::Placed) << "read as stored, not closed";
    EXPECT_EQ(ReadFileBytes(file), before);
}

}  // namespace
}  // namespace engine
