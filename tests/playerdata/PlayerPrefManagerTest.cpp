/*
 * Drives one store of player preferences through its own calls and checks both what the reads
 * return and which entries remain in the preferences behind it. Most tests share a fixture that
 * gives each of them a new folder, world and store, so comparisons with the full list of entries
 * hold only what that test wrote. Keys and values are checked from a table that pairs each write
 * with its expected entries and a read. The test of the 32-bit limits builds its own world in each
 * round instead, because it needs the store set up in two ways.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/playerdata/PlayerDataTestWorld.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::PrefEntry;
using engine::PrefType;
using playerdatatest::ExpectStoredKeys;
using playerdatatest::Int;
using playerdatatest::StoredKeyCase;
using playerdatatest::TestWorld;
using playerdatatest::Text;

class PlayerPrefManagerTest : public ::testing::Test {
  protected:
    // Members are built in this order and torn down in reverse: the world needs the folder, and
    // the store is added to the world. The store is held as a reference, so the fixture does not
    // own it.
    enginetest::TempFolder folder;
    TestWorld w{folder};
    PlayerPrefManager& store = w.AddStore();
};

TEST_F(PlayerPrefManagerTest, FreshInstallReadsDefaultsWithoutWritingAnything) {
    EXPECT_EQ(store.ReadPlayerName(1), "Charlie");
    // The defaults differ on purpose between the two kinds of progress: a book starts at 1, a
    // chapter at 0.
    EXPECT_EQ(store.ReadBookProgress(1), 1);
    EXPECT_EQ(store.ReadBookChapterProgress(1, 2), 0);
    // Without a binding the tag itself comes back, in the caller's own spelling and not in the
    // lower case used for the key.
    EXPECT_EQ(store.ReadPlayerOutfitBinding(1, "Dress_Tag"), "Dress_Tag");
    EXPECT_EQ(store.ReadSkinPrefix(1), "");
    EXPECT_EQ(store.ReadHighestAffection(1, "Liam"), 0);
    EXPECT_EQ(store.ReadChapterAffection(1, 1, "Liam"), 0);
    EXPECT_EQ(store.ReadStoryCharacterNameBinding(1, "@lover"), "");
    EXPECT_EQ(store.ReadContentTagBinding(1, "@content1"), "");
    EXPECT_FALSE(store.ReadPurchasedChoice(1, 1, "c"));
    EXPECT_FALSE(store.ReadPurchasedOutfit(1, 1, "o"));
    EXPECT_FALSE(store.ReadPurchasedBookChapter(1, 2));
    EXPECT_FALSE(store.ReadBookChapterCompleted(1, 1));
    EXPECT_FALSE(store.ReadBookChapterRewardCompleted(1, 1));
    EXPECT_FALSE(store.ReadStoryCGUnlocked(1, "cg"));
    EXPECT_FALSE(store.ReadStoryItemUnlocked(1, "item"));
    EXPECT_FALSE(store.ReadSystemRewardRecord(1, 1, "gift"));
    EXPECT_EQ(store.ReadBookReadHistory(0), -1);
    // A read that saved its default on the way would return the same values as above, so only the
    // empty list shows that reading leaves no trace.
    EXPECT_TRUE(w.prefs.All().empty());
    EXPECT_FALSE(w.data.Exists("Saves")) << "mirroring is off: no folder, no file";
}

// Each write lands under its exact key with its exact value, and reads back.
TEST_F(PlayerPrefManagerTest, EveryOperationWritesItsKeyAndReadsItBack) {
    // Each case holds a label, the write, the full entries expected and a read. Where names fold
    // to lower case the read uses another spelling: "Dress_A" is stored under dress_a and found
    // again as "DRESS_a". The affection case expects two entries, because adding 4 to an empty
    // chapter also lifts the book's highest value to 4.
    const std::vector<StoredKeyCase> cases{
        {"player name",
         [](auto& s) { s.SavePlayerName(3, "Ann"); },
         {Text("playerName_Book3", "Ann")},
         [](auto& s) { return s.ReadPlayerName(3) == "Ann"; }},
        {"outfit binding",
         [](auto& s) { s.SavePlayerOutfitBinding(3, "Dress_A", "red"); },
         {Text("playerOutfit_Book3OutfitTagdress_a", "red")},
         [](auto& s) { return s.ReadPlayerOutfitBinding(3, "DRESS_a") == "red"; }},
        {"skin prefix",
         [](auto& s) { s.SaveSkinPrefix(3, "tan_"); },
         {Text("playerSkinPrefix_Book3", "tan_")},
         [](auto& s) { return s.ReadSkinPrefix(3) == "tan_"; }},
        {"purchased choice",
         [](auto& s) { s.SavePurchasedChoice(3, 2, "Choice_X"); },
         {Int("purchasedChoice_Book3Ch2Choice_X", 1)},
         [](auto& s) {
             // Choice names are not folded, so a purchase of "Choice_X" must not answer for
             // "choice_x".
             return s.ReadPurchasedChoice(3, 2, "Choice_X") &&
                    !s.ReadPurchasedChoice(3, 2, "choice_x");
         }},
        {"purchased outfit",
         [](auto& s) { s.SavePurchasedOutfit(3, 2, "Gown"); },
         {Int("purchasedOutfit_Book32Gown", 1)},
         [](auto& s) { return s.ReadPurchasedOutfit(3, 2, "Gown"); }},
        {"story flag",
         [](auto& s) { s.StoryFlagSet(3, "Met", "Yes"); },
         {Text("storyFlag_Book3FlagNameMet", "yes")},
         [](auto& s) { return s.StoryFlagJumpMatch(3, "Met", "yes"); }},
        {"character name",
         [](auto& s) { s.SaveStoryCharacterNameBinding(3, "@Lover", "Liam"); },
         {Text("storyCharacterNameBinding_Book3CharacterNameBinding@lover", "Liam")},
         [](auto& s) { return s.ReadStoryCharacterNameBinding(3, "@LOVER") == "Liam"; }},
        {"content tag",
         [](auto& s) { s.SaveContentTagBinding(3, "@Content2", "a rose"); },
         {Text("storyContentTagBinding_Book3ContentTagBinding@content2", "a rose")},
         [](auto& s) { return s.ReadContentTagBinding(3, "@content2") == "a rose"; }},
        {"affection",
         [](auto& s) { s.AddAffection(3, 2, "Liam", 4); },
         {Int("affection_Book3Ch2Char_liam", 4), Int("highestAffection_Book3Char_liam", 4)},
         [](auto& s) { return s.ReadChapterAffection(3, 2, "LIAM") == 4; }},
        {"purchased chapter",
         [](auto& s) { s.SavePurchasedBookChapter(3, 2); },
         {Int("purchasedBookChapter_Book3Ch2", 1)},
         [](auto& s) { return s.ReadPurchasedBookChapter(3, 2); }},
        {"chapter progress",
         [](auto& s) { s.SaveBookChapterProgress(3, 2, 17); },
         {Int("chapterProgress_Book3Ch2", 17)},
         [](auto& s) { return s.ReadBookChapterProgress(3, 2) == 17; }},
        {"book progress",
         [](auto& s) { s.SaveBookProgress(-4, 2); },
         {Int("bookProgress_Book-4", 2)},
         [](auto& s) { return s.ReadBookProgress(-4) == 2; }},
        {"chapter completed",
         [](auto& s) { s.SaveBookChapterCompleted(3, 2); },
         {Int("completeChapter_Book3Ch2", 1)},
         [](auto& s) { return s.ReadBookChapterCompleted(3, 2); }},
        {"chapter ad reward",
         [](auto& s) { s.SaveBookChapterRewardCompleted(3, 2); },
         {Int("completeChapterADReward_Book3Ch2", 1)},
         [](auto& s) { return s.ReadBookChapterRewardCompleted(3, 2); }},
        {"story picture",
         [](auto& s) { s.UnlockStoryCG(3, "Kiss"); },
         {Int("CGUnlock_Book3CGNameKiss", 1)},
         [](auto& s) { return s.ReadStoryCGUnlocked(3, "Kiss"); }},
        {"story item",
         [](auto& s) { s.UnlockStoryItem(3, "Ring"); },
         {Int("ItemUnlock_Book3ItemNameRing", 1)},
         [](auto& s) { return s.ReadStoryItemUnlocked(3, "Ring"); }},
        {"system reward",
         [](auto& s) { s.SaveSystemRewardRecord(3, 2, "gift1"); },
         {Int("SystemRewardItem_Book3Chapter2ItemIDgift1", 1)},
         [](auto& s) { return s.ReadSystemRewardRecord(3, 2, "gift1"); }},
        {"read history slot",
         [](auto& s) { s.SaveBookReadHistory(1, 5); },
         {Int("BookReadHistory1", 5)},
         [](auto& s) { return s.ReadBookReadHistory(1) == 5; }},
    };
    ExpectStoredKeys(w.prefs, store, cases);
}

TEST_F(PlayerPrefManagerTest, RemovalsAndResetsDeleteTheirKeys) {
    store.SaveSkinPrefix(2, "tan_");
    store.UnlockStoryCG(2, "Kiss");
    store.UnlockStoryItem(2, "Ring");
    store.SaveSystemRewardRecord(2, 1, "gift");
    store.SaveBookChapterProgress(2, 1, 9);
    store.ResetSkinPrefix(2);
    store.RemoveStoryCG(2, "Kiss");
    store.RemoveStoryItem(2, "Ring");
    store.RemoveSystemRewardRecord(2, 1, "gift");
    store.ResetBookChapterProgress(2, 1);
    // A key left behind with 0 or an empty text would read just like a missing one, so the reads
    // below cannot prove the deletion; the empty list does.
    EXPECT_TRUE(w.prefs.All().empty());
    EXPECT_EQ(store.ReadSkinPrefix(2), "");
    EXPECT_FALSE(store.ReadStoryCGUnlocked(2, "Kiss"));
}

TEST_F(PlayerPrefManagerTest, PurchasedOutfitKeysOfBook1Chapter12AndBook11Chapter2Collide) {
    // This key joins book and chapter without a separator: 1 and 12 give
    // purchasedOutfit_Book112Gown, and so do 11 and 2. One stored entry therefore answers for
    // both.
    store.SavePurchasedOutfit(1, 12, "Gown");
    EXPECT_TRUE(store.ReadPurchasedOutfit(11, 2, "Gown"));
}

TEST_F(PlayerPrefManagerTest, FlagValuesMatchInAnyCaseButNamesAreExact) {
    // The value is stored as "yes", and the value asked for is folded too, which is why "YES"
    // matches below. The name goes into the key as it is.
    store.StoryFlagSet(1, "Met", "Yes");
    EXPECT_TRUE(store.StoryFlagJumpMatch(1, "Met", "yes"));
    EXPECT_TRUE(store.StoryFlagJumpMatch(1, "Met", "YES"));
    EXPECT_FALSE(store.StoryFlagJumpMatch(1, "Met", "no"));
    EXPECT_FALSE(store.StoryFlagJumpMatch(1, "met", "yes")) << "another name is an unset flag";
    // An unset flag does not count as empty text, so a story cannot test for "not set" with an
    // empty value.
    EXPECT_FALSE(store.StoryFlagJumpMatch(1, "met", ""));
    EXPECT_TRUE(store.StoryFlagJumpMatch(1, "met", "0a1b2cERROR0a1b2c"))
        << "an unset flag matches only its sentinel";
    EXPECT_FALSE(store.StoryFlagJumpMatch(2, "Met", "yes")) << "flags belong to one book";
}

TEST_F(PlayerPrefManagerTest, ContentTagsOutsideContent1To5AreRefusedOnSaveAndWarnedOnRead) {
    LogCapture log;
    store.SaveContentTagBinding(1, "@Content2", "a rose");
    EXPECT_EQ(store.ReadContentTagBinding(1, "@content2"), "a rose");
    EXPECT_TRUE(log.Entries().empty());

    // Each tag misses the valid form in one way: a number above 5, a number below 1, no leading @,
    // no number, and a second digit. The last one begins with the valid "@content1", so a check of
    // the beginning alone would let it through.
    for (const char* bad : {"@content6", "@content0", "content1", "@content", "@content12"}) {
        SCOPED_TRACE(bad);
        log.Clear();
        store.SaveContentTagBinding(1, bad, "x");
        EXPECT_EQ(
            log.Messages(LogLevel::Warning),
            std::vector<std::string>{
                "PlayerPrefManager: Set, Story having incorrect content tag binding, pls fix"});
        // Cleared between the two calls, so that the list below holds the warning of the read
        // alone and a doubled warning would show.
        log.Clear();
        EXPECT_EQ(store.ReadContentTagBinding(1, bad), "");
        EXPECT_EQ(
            log.Messages(LogLevel::Warning),
            std::vector<std::string>{
                "PlayerPrefManager: Read, Story having incorrect content tag binding, pls fix"});
    }
    // The one entry left is the "@content2" saved at the start.
    EXPECT_EQ(w.prefs.All().size(), 1u) << "refused tags store nothing";
}

TEST_F(PlayerPrefManagerTest, AffectionTotalsAndTheHighestValueNeverGoesDown) {
    // Chapter scores of 3 and 5 make a total of 8 up to chapter 2, and the highest value follows
    // that total, not the best single chapter.
    store.AddAffection(1, 1, "Liam", 3);
    store.AddAffection(1, 2, "Liam", 5);
    EXPECT_EQ(store.ReadChapterAffection(1, 2, "Liam"), 5);
    EXPECT_EQ(store.ReadTotalAffection(1, 2, "Liam"), 8);
    EXPECT_EQ(store.ReadHighestAffection(1, "Liam"), 8);

    // Only chapter 2 is cleared, so the total falls back to chapter 1's 3 while the highest value
    // stays at 8.
    store.ResetAffection(1, 2, "Liam");
    EXPECT_EQ(store.ReadChapterAffection(1, 2, "Liam"), 0);
    EXPECT_EQ(store.ReadTotalAffection(1, 2, "Liam"), 3);
    EXPECT_EQ(store.ReadHighestAffection(1, "Liam"), 8);

    // Chapter 2 restarts from 0 and goes to -2, which makes the total 3 - 2 = 1. A chapter's score
    // may be negative.
    store.AddAffection(1, 2, "liam", -2);  // names fold to one key
    EXPECT_EQ(store.ReadTotalAffection(1, 2, "Liam"), 1);
    EXPECT_EQ(store.ReadHighestAffection(1, "Liam"), 8);
    EXPECT_EQ(store.ReadTotalAffection(1, 0, "Liam"), 0);
    EXPECT_EQ(store.ReadTotalAffection(1, 1, "Liam"), 3) << "only chapters up to the one asked";
}

// Scores near the 32-bit limits are held there, in a chapter and in a book's total,
// on both read paths, instead of wrapping to the other end of the range.
TEST(PlayerPrefManagerLimitsTest, AffectionIsHeldAtThe32BitLimits) {
    // The minimum is written as a subtraction because 2147483648 does not fit a 32-bit int before
    // the minus sign is applied to it.
    constexpr int32_t kMax = 2147483647, kMin = -2147483647 - 1;
    for (bool record : {false, true}) {
        SCOPED_TRACE(record ? "read from the record" : "read from the preferences");
        // A new folder and world for each round, so the second round cannot start from scores the
        // first one saved.
        enginetest::TempFolder caseFolder;
        TestWorld caseWorld{caseFolder};
        // Both switches change together: the first turns on the mirror into the save record, the
        // second makes reads use it.
        PlayerPrefManager& s = caseWorld.AddStore({record, record});
        s.AddAffection(1, 1, "Liam", kMax);
        s.AddAffection(1, 1, "Liam", 1);
        EXPECT_EQ(s.ReadChapterAffection(1, 1, "Liam"), kMax);
        // Chapter 2 itself holds only 5; it is the sum of the maximum and 5 that has to be held.
        s.AddAffection(1, 2, "Liam", 5);
        EXPECT_EQ(s.ReadTotalAffection(1, 2, "Liam"), kMax) << "the sum over chapters";
        EXPECT_EQ(s.ReadHighestAffection(1, "Liam"), kMax);

        // The same from below: one less than the minimum stays there, and so does the sum of two
        // chapters at the minimum.
        s.AddAffection(1, 1, "Noah", kMin);
        s.AddAffection(1, 1, "Noah", -1);
        s.AddAffection(1, 2, "Noah", kMin);
        EXPECT_EQ(s.ReadChapterAffection(1, 1, "Noah"), kMin);
        EXPECT_EQ(s.ReadTotalAffection(1, 2, "Noah"), kMin);
        // The minimum plus the maximum is -1, so the held score counts as an ordinary number and
        // nothing of the cut-off part is remembered. The total, the minimum plus -1, is held
        // again.
        s.AddAffection(1, 2, "Noah", kMax);
        EXPECT_EQ(s.ReadChapterAffection(1, 2, "Noah"), -1) << "and back from the limit";
        EXPECT_EQ(s.ReadTotalAffection(1, 2, "Noah"), kMin);
    }
}

TEST_F(PlayerPrefManagerTest, ReadHistoryKeepsTheThreeMostRecentBooks) {
    // Reads the slots afresh on each call, slot 0 being the most recent book and -1 an empty slot.
    auto history = [&] {
        return std::vector<int32_t>{store.ReadBookReadHistory(0), store.ReadBookReadHistory(1),
                                    store.ReadBookReadHistory(2)};
    };
    store.UpdateBookReadHistory(2);
    EXPECT_EQ(history(), (std::vector<int32_t>{2, -1, -1}));

    // Fills the slots directly to get a known order of 5, 3, 7. Updating with 3 then moves it from
    // the middle to the front: 5 shifts down one slot and 7 stays where it is.
    store.SaveBookReadHistory(0, 5);
    store.SaveBookReadHistory(1, 3);
    store.SaveBookReadHistory(2, 7);
    store.UpdateBookReadHistory(3);
    EXPECT_EQ(history(), (std::vector<int32_t>{3, 5, 7}));
    // A book not yet in the list pushes the others down, and 7 drops out of the last slot.
    store.UpdateBookReadHistory(9);
    EXPECT_EQ(history(), (std::vector<int32_t>{9, 3, 5}));
    // Neither number is taken into the history, and the order stays untouched.
    store.UpdateBookReadHistory(99);
    store.UpdateBookReadHistory(-1);
    EXPECT_EQ(history(), (std::vector<int32_t>{9, 3, 5}));
    // Taken from the last slot, 5 moves to the front and both others shift, with no book lost or
    // listed twice.
    store.UpdateBookReadHistory(5);
    EXPECT_EQ(history(), (std::vector<int32_t>{5, 9, 3}));
}

TEST_F(PlayerPrefManagerTest, ResettingWithMinus99ClearsChapters0To99OfThatBookOnly) {
    // 0 and 99 are the ends of the cleared range and 100 is the first chapter beyond it. The entry
    // of book 5 shows whether the reset keeps to its own book.
    for (int32_t chapter : {0, 1, 50, 99, 100}) store.SaveBookChapterProgress(4, chapter, 7);
    store.SaveBookChapterProgress(5, 1, 7);
    store.ResetBookChapterProgress(4, -99);
    EXPECT_EQ(w.prefs.All(), (std::vector<PrefEntry>{Int("chapterProgress_Book4Ch100", 7),
                                                     Int("chapterProgress_Book5Ch1", 7)}));
}

TEST_F(PlayerPrefManagerTest, ASecondStoreDestroysItselfSilently) {
    LogCapture log;
    auto* second = w.world.CreateObject("Second");
    second->AddComponent<PlayerPrefManager>();
    // One frame has to pass before the lookup by name, which must then find the whole object gone
    // and not just its component.
    w.world.Step(1.0 / 60);
    // The second store must not take over the shared pointer, or callers would be left with a
    // store that is destroyed.
    EXPECT_EQ(PlayerPrefManager::instance, &store);
    EXPECT_EQ(w.world.Find("Second"), nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
