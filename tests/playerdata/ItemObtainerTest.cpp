// Grants of authored items: what each type changes and which effect it plays.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/playerdata/PlayerDataTestWorld.h"

namespace {

using DefinitionManager::Item;
using DefinitionManager::ItemType;
using engine::LogCapture;
using engine::ParticleSystem;

// Fills Item by position (type, count, id, name), so reordering the struct's members would quietly
// swap count and id, which are both int32_t.
Item Of(ItemType type, int32_t count, int32_t id = 0, std::string name = "") {
    return {type, count, id, std::move(name)};
}

class ItemObtainerTest : public ::testing::Test {
  protected:
    // The emitter's installed burst: count per cycle × cycles (0 when never played).
    static int32_t Installed(const ParticleSystem* emitter) {
        // Checked before the burst is read, so an emitter that has not played, or was stopped and
        // cleared, reports 0 whatever burst it may still hold.
        if (!emitter->isPlaying()) return 0;
        engine::Burst b = emitter->emission.GetBurst(0);
        // The product makes the result independent of how the effect is spread: 600 coins count as
        // 600 whether they come in one burst or over several cycles.
        return b.count * b.cycles;
    }
    std::vector<int32_t> PlayedEffects() const {
        const ParticlePlayer& p = *ParticlePlayer::instance;
        // The order gem, key, coin, membership has to match the effects lists in the tests, which
        // are compared position by position.
        return {Installed(p.gemPS.Get()), Installed(p.keyPS.Get()), Installed(p.coinPS.Get()),
                Installed(p.vipPS.Get())};
    }

    enginetest::TempFolder folder;
    playerdatatest::TestWorld w{folder};
    PlayerPrefManager& store = w.AddStore();
    ItemObtainer& obtainer = (w.AddEconomy(), *ItemObtainer::instance);
};

TEST_F(ItemObtainerTest, EachItemTypeGrantsItsThingAndPlaysItsEffect) {
    struct Case {
        const char* what;
        Item item;
        // Looks at the result through the store, except for membership, which asks
        // MembershipManager. The touch effect row has count 1 and id 4 and also requires that
        // effect 1 stays locked, so mixing up the two numbers would show.
        std::function<bool(PlayerPrefManager&)> granted;
        std::vector<int32_t> effects;  // gem, key, coin, membership
    };
    const std::vector<Case> cases{
        {"gems",
         Of(ItemType::Gem, 25),
         [](auto& s) { return s.ReadPlayerGem() == 65; },
         {25, 0, 0, 0}},
        {"keys",
         Of(ItemType::Key, 3),
         [](auto& s) { return s.ReadPlayerKey() == 7; },
         {0, 3, 0, 0}},
        {"coins",
         Of(ItemType::Coin, 600),
         [](auto& s) { return s.ReadPlayerCoin() == 600; },
         {0, 0, 600, 0}},
        {"touch effect",
         Of(ItemType::TouchEffect, 1, 4),
         [](auto& s) { return s.ReadTouchEffectUnlocked(4) && !s.ReadTouchEffectUnlocked(1); },
         {0, 0, 0, 0}},
        {"frame",
         Of(ItemType::ProfileFrame, 1, 0, "frame2"),
         [](auto& s) { return s.ReadProfileShopItemUnlocked("frame2"); },
         {0, 0, 0, 0}},
        {"avatar",
         Of(ItemType::ProfileAvatar, 1, 0, "avatar3"),
         [](auto& s) { return s.ReadProfileShopItemUnlocked("avatar3"); },
         {0, 0, 0, 0}},
        {"banner",
         Of(ItemType::ProfileBanner, 1, 0, "banner4"),
         [](auto& s) { return s.ReadProfileShopItemUnlocked("banner4"); },
         {0, 0, 0, 0}},
        {"membership",
         Of(ItemType::Membership, 30),
         [](auto&) { return MembershipManager::instance->ReadMembershipActive(); },
         {0, 0, 0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings each case back to a fresh player, which the expected totals rely on: 40 + 25 = 65
        // gems, 4 + 3 = 7 keys, 0 + 600 coins.
        w.prefs.DeleteAll();
        // Clearing the emitters keeps the previous case's effect from still playing and being
        // counted in this one.
        for (ParticleSystem* e :
             w.world.Find("ParticlePlayer")->GetComponentsInChildren<ParticleSystem>())
            e->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
        obtainer.AddItemToPlayerInventory(c.item);
        EXPECT_TRUE(c.granted(store));
        EXPECT_EQ(PlayedEffects(), c.effects);
    }
}

TEST_F(ItemObtainerTest, AListGrantsEveryItemInOrderWithoutMerging) {
    // Starting from 0 makes the gem total the plain sum 5 + 10 = 15, while keys keep their
    // starting 4 and reach 6.
    store.SetPlayerGem(0);
    obtainer.AddItemToPlayerInventory(
        std::vector<Item>{Of(ItemType::Gem, 5), Of(ItemType::Key, 2), Of(ItemType::Gem, 10)});
    EXPECT_EQ(store.ReadPlayerGem(), 15);
    EXPECT_EQ(store.ReadPlayerKey(), 6);
    // The effect shows 10 and not 15: the second gem item installs its own burst in place of the
    // first, whereas merged items would have played 15 once.
    EXPECT_EQ(PlayedEffects(), (std::vector<int32_t>{10, 2, 0, 0}))
        << "the gem effect was played again for the second gem item";
}

TEST_F(ItemObtainerTest, GrantingWhatIsAlreadyUnlockedChangesNothing) {
    obtainer.AddItemToPlayerInventory(Of(ItemType::TouchEffect, 1, 2));
    obtainer.AddItemToPlayerInventory(Of(ItemType::ProfileAvatar, 1, 0, "avatar2"));
    // Takes a copy of the whole store, so a duplicate list entry or any other key written by the
    // second grant is noticed.
    auto before = w.prefs.All();
    obtainer.AddItemToPlayerInventory(Of(ItemType::TouchEffect, 1, 2));
    obtainer.AddItemToPlayerInventory(Of(ItemType::ProfileAvatar, 1, 0, "avatar2"));
    EXPECT_EQ(w.prefs.All(), before);
}

TEST_F(ItemObtainerTest, AnUnknownItemTypeGrantsNothingSilently) {
    LogCapture log;
    // 42 matches no case, yet count, id and name all hold usable values, so falling through to any
    // real grant would leave a trace in the store, the log or the effects.
    obtainer.AddItemToPlayerInventory(Of(static_cast<ItemType>(42), 100, 1, "avatar1"));
    EXPECT_TRUE(w.prefs.All().empty());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(PlayedEffects(), (std::vector<int32_t>{0, 0, 0, 0}));
}

// The count is a static function over the list alone, so no world or store is needed. A type that
// does not occur and an empty list both give 0.
TEST(ItemObtainerCount, SumsTheCountsOfOneTypeHeldAtTheLimit) {
    const std::vector<Item> items{Of(ItemType::Gem, 5), Of(ItemType::Key, 2),
                                  Of(ItemType::Gem, 10)};
    EXPECT_EQ(ItemObtainer::ItemListContainsItemCount(items, ItemType::Gem), 15);
    EXPECT_EQ(ItemObtainer::ItemListContainsItemCount(items, ItemType::Key), 2);
    EXPECT_EQ(ItemObtainer::ItemListContainsItemCount(items, ItemType::Membership), 0);
    EXPECT_EQ(ItemObtainer::ItemListContainsItemCount({}, ItemType::Gem), 0);
    // Twice 2147483646 is 4294967292, which would wrap to -4 in 32 bits; the sum has to stop at
    // 2147483647 instead.
    const int32_t big = std::numeric_limits<int32_t>::max() - 1;
    EXPECT_EQ(ItemObtainer::ItemListContainsItemCount(
                  {Of(ItemType::Coin, big), Of(ItemType::Coin, big)}, ItemType::Coin),
              std::numeric_limits<int32_t>::max());
}

}  // namespace
