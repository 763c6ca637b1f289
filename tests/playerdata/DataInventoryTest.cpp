// The wallet: adding, spending, the refusal below zero, the 32-bit limit, and the
// displays it keeps up to date.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "playerdata/WalletDisplay.h"
#include "tests/playerdata/PlayerDataTestWorld.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Members are built in the order they are declared: the folder before the world that uses it, then
// the store, then the economy managers. Moving a line changes what exists when the next one runs.
// Destruction runs the other way, so the world goes before its folder.
class DataInventoryTest : public ::testing::Test {
  protected:
    enginetest::TempFolder folder;
    playerdatatest::TestWorld w{folder};
    PlayerPrefManager& store = w.AddStore();
    // The comma operator runs AddEconomy() first and only then reads DataInventory::instance, so
    // the reference is bound after the managers have been added.
    DataInventory& wallet = (w.AddEconomy(), *DataInventory::instance);
};

TEST_F(DataInventoryTest, AFreshPlayerOwns40Gems4KeysAndNoCoins) {
    EXPECT_EQ(wallet.ReadGemCount(), 40);
    EXPECT_EQ(wallet.ReadKeyCount(), 4);
    EXPECT_EQ(wallet.ReadCoinCount(), 0);
    // The 40 and 4 are answers for absent keys and are not written on first read. The spending
    // test leans on this: a missing key there proves that nothing was stored.
    EXPECT_TRUE(w.prefs.All().empty()) << "reading stores nothing";
}

TEST_F(DataInventoryTest, AddsAndSpendsDownToZeroButNeverBelow) {
    struct Case {
        const char* what;
        std::function<bool(int32_t)> add;
        std::function<int32_t()> read;
        const char* key;
        int32_t start;  // what a fresh player owns
    };
    // The lambdas copy this local pointer. Naming the member wallet inside a [=] lambda would
    // capture the fixture's this pointer instead.
    DataInventory* inventory = &wallet;
    const std::vector<Case> currencies{
        {"gems", [=](int32_t n) { return inventory->AddGem(n); },
         [=] { return inventory->ReadGemCount(); }, "PlayerGem", 40},
        {"keys", [=](int32_t n) { return inventory->AddKey(n); },
         [=] { return inventory->ReadKeyCount(); }, "PlayerKey", 4},
        {"coins", [=](int32_t n) { return inventory->AddCoin(n); },
         [=] { return inventory->ReadCoinCount(); }, "PlayerCoin", 0},
    };
    for (const Case& c : currencies) {
        SCOPED_TRACE(c.what);
        // Asks for ten more than is owned: -50 gems, -14 keys, -10 coins. The whole spend is
        // refused; it is not cut down to what is there.
        EXPECT_FALSE(c.add(-(c.start + 10))) << "more than the balance";
        EXPECT_EQ(c.read(), c.start);
        EXPECT_FALSE(w.prefs.HasKey(c.key)) << "a refused spend stores nothing";
        // For coins the start is 0, so this is a change of zero. It must still succeed and store
        // its key, which the -1 fallback below tells apart from a key that is missing.
        EXPECT_TRUE(c.add(-c.start)) << "spending exactly everything";
        EXPECT_EQ(c.read(), 0);
        EXPECT_EQ(w.prefs.GetInt(c.key, -1), 0);
        EXPECT_FALSE(c.add(-1));
        EXPECT_TRUE(c.add(25));
        EXPECT_EQ(c.read(), 25);
    }
}

// Near the 32-bit limit the count stops at the limit instead of wrapping negative.
TEST_F(DataInventoryTest, ACountNearTheLimitIsHeldThereNotWrapped) {
    // Written through the store, past the wallet, so no warning can come from the setup. Adding
    // 100 to 2147483642 would pass the limit by 95; the call still returns true, since a held
    // count is not a refusal.
    store.SetPlayerGem(kMax - 5);
    LogCapture log;
    EXPECT_TRUE(wallet.AddGem(100));
    EXPECT_EQ(wallet.ReadGemCount(), kMax);
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              std::vector<std::string>{"DataInventory: gem count held at 2147483647"});
    EXPECT_TRUE(wallet.AddGem(kMax));
    EXPECT_EQ(wallet.ReadGemCount(), kMax);
    // Spending the held count exactly lands on 0, so the stored value really is the limit and not
    // something beyond it.
    EXPECT_TRUE(wallet.AddGem(-kMax));
    EXPECT_EQ(wallet.ReadGemCount(), 0);

    store.SetPlayerKey(3);
    // The smallest int32 has no positive counterpart, so a check that negates the amount before
    // comparing would overflow here.
    EXPECT_FALSE(wallet.AddKey(std::numeric_limits<int32_t>::min())) << "no wrap the other way";
    EXPECT_EQ(wallet.ReadKeyCount(), 3);
}

TEST_F(DataInventoryTest, EveryEnabledWalletDisplayShowsTheCountsAfterEachChange) {
    auto* bar = w.world.CreateObject("TopBar");
    auto* gems = bar->AddChild("Gems")->AddComponent<engine::Text>();
    auto* keys = bar->AddChild("Keys")->AddComponent<engine::Text>();
    auto* display = bar->AddComponent<WalletDisplay>();
    display->gemText = gems;
    display->keyText = keys;
    int refreshes = 0;
    // Hooked up after AddComponent, so the count starts with the explicit Refresh() below: 1
    // there, 2 for AddGem(5), 3 for the refused AddKey(-9).
    display->onRefresh = [&] { ++refreshes; };
    display->Refresh();

    auto* page = w.world.CreateObject("CoinPage");
    auto* coins = page->AddComponent<engine::Text>();
    page->AddComponent<WalletDisplay>()->coinText = coins;

    // The coin page has had no Refresh() call of its own since its label was assigned, so this gem
    // change has to bring its "0".
    wallet.AddGem(5);
    EXPECT_EQ(gems->text, "45");
    EXPECT_EQ(keys->text, "4");
    EXPECT_EQ(coins->text, "0");
    EXPECT_FALSE(wallet.AddKey(-9));
    EXPECT_EQ(refreshes, 3) << "a refused spend refreshes the displays too";

    page->SetActive(false);
    wallet.AddCoin(7);
    EXPECT_EQ(coins->text, "0") << "a disabled display left the wallet";
    page->SetActive(true);
    EXPECT_EQ(coins->text, "7") << "and shows the counts again when it comes back";

    // The frame after Destroy lets the removal take effect before the wallet changes again. The
    // gem and key labels hang under the bar, so their pointers must not be read from here on.
    w.world.Destroy(bar);
    w.world.Step(1.0 / 60);
    wallet.AddCoin(1);  // a destroyed display is simply gone
    EXPECT_EQ(coins->text, "8");
}

// Stands outside the fixture because the fixture builds the wallet before the test body starts.
// Here the display comes first, and AddEconomy() alone has to fill its label, with no change of
// balance.
TEST(DataInventoryDisplays, ADisplayEnabledBeforeTheWalletExistedJoinsIt) {
    enginetest::TempFolder folder;
    playerdatatest::TestWorld w(folder);
    w.AddStore();
    auto* label = w.world.CreateObject("Gems")->AddComponent<engine::Text>();
    label->Object().AddComponent<WalletDisplay>()->gemText = label;
    EXPECT_EQ(label->text, "") << "no wallet yet";
    w.AddEconomy();
    EXPECT_EQ(label->text, "40");
    DataInventory::instance->AddGem(1);
    EXPECT_EQ(label->text, "41");
}

// The fixture has already added one set of managers, so this AddEconomy() makes the duplicates.
// Messages are compared letter for letter and in order, so rewording one or adding the managers in
// another order fails here.
TEST_F(DataInventoryTest, SecondCopiesOfTheEconomyManagersRemoveThemselvesWithTheirMessage) {
    LogCapture log;
    w.AddEconomy();
    w.world.Step(1.0 / 60);
    EXPECT_EQ(log.Messages(LogLevel::Info),
              (std::vector<std::string>{"[DataInventory] already exsist, destory",
                                        "[ItemObtainer] already exsist, destory",
                                        "Membership Manager already exists, destory object",
                                        "[ParticlePlayer] already exsist, destory"}));
    EXPECT_EQ(DataInventory::instance, &wallet);
    // Counted after the frame above: one store plus four managers makes 5, where surviving
    // duplicates would raise it.
    EXPECT_EQ(w.world.PersistentRoot().ChildCount(), 5u) << "store and the four first copies";
    EXPECT_NE(ParticlePlayer::instance->gemPS.Get(), nullptr);
}

}  // namespace
