// The JSON save record behind PlayerPrefManager's two switches.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/playerdata/PlayerDataTestWorld.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using playerdatatest::TestWorld;

// Runs the same scripted sessions against a PlayerPrefManager with its JSON switches in different
// positions and compares what it answers, what its in-memory record holds and what reaches the
// disk. Play and PlayAccount write, Reads and AccountReads turn the answers into strings, and
// FileRecord parses the save file again so that disk and memory can be compared. The scripts are
// shared between tests, so a changed call shifts the answers in one test and the expected lists in
// another. A TestWorld must be gone before the next one is built, which is why tests that need two
// of them use inner scopes.
constexpr const char* kSaveFile = "Saves/DataOnlineUser.json";

// Reads from disk on each call, so a comparison with the live record proves that the write has
// already happened. The checks are EXPECT because ASSERT cannot be used in a function that returns
// a value. After a failure the caller gets a default record and the test is already marked as
// failed.
DataOnlineUser FileRecord(const TestWorld& w) {
    auto text = w.data.ReadAllText(kSaveFile);
    EXPECT_TRUE(text.has_value()) << "no save file";
    std::string error;
    auto record = ParseDataOnlineUser(text.value_or(""), error);
    EXPECT_TRUE(record.has_value()) << error;
    return record.value_or(DataOnlineUser{});
}

// A session of play that touches every story list, some entries twice.
void Play(PlayerPrefManager& s) {
    s.SavePlayerName(1, "Ann");
    // The second name replaces the first, so the list ends with the single entry {1, "Bea"}; the
    // outfit binding below replaces "red" with "blue" in the same way.
    s.SavePlayerName(1, "Bea");
    s.SavePlayerOutfitBinding(1, "Dress", "red");
    s.SavePlayerOutfitBinding(1, "Dress", "blue");
    s.SaveSkinPrefix(1, "tan_");
    s.SavePurchasedChoice(1, 2, "c1");
    // Buying the same choice again must not add a second entry, and the list size is expected to
    // stay 1.
    s.SavePurchasedChoice(1, 2, "c1");
    s.SavePurchasedOutfit(1, 2, "Gown");
    s.StoryFlagSet(1, "Met", "Yes");
    // The later value wins and is stored in lower case, as {1, "Met", "no"}.
    s.StoryFlagSet(1, "Met", "NO");
    // The binding key is stored in lower case too, which is why the read below can ask for
    // "@lover".
    s.SaveStoryCharacterNameBinding(1, "@Lover", "Liam");
    s.SaveContentTagBinding(1, "@Content1", "rose");
    // This tag leaves no entry: afterwards the content tag list holds "@content1" alone.
    s.SaveContentTagBinding(1, "@content9", "refused");
    // Chapters 1 and 2 bring the total for Liam to 3 + 5 = 8, which becomes the highest affection.
    // The reset of chapter 2 then sets its entry to 0 but leaves the highest at 8, and the reset
    // of chapter 3 finds no entry and adds none.
    s.AddAffection(1, 1, "Liam", 3);
    s.AddAffection(1, 2, "Liam", 5);
    s.ResetAffection(1, 2, "Liam");
    s.ResetAffection(1, 3, "Liam");
    s.SavePurchasedBookChapter(1, 2);
    s.SaveBookChapterProgress(1, 1, 12);
    s.SaveBookChapterProgress(1, 2, 4);
    s.SaveBookChapterProgress(2, 1, 6);
    // With -99 both chapter entries of book 1 disappear, and the entry {2, 1, 6} of book 2 stays.
    s.ResetBookChapterProgress(1, -99);
    s.SaveBookProgress(1, 2);
    s.SaveBookChapterCompleted(1, 1);
    s.SaveBookChapterRewardCompleted(1, 1);
    s.UnlockStoryCG(1, "Kiss");
    s.UnlockStoryCG(1, "Dance");
    s.RemoveStoryCG(1, "Kiss");
    s.UnlockStoryItem(1, "Ring");
    s.SaveSystemRewardRecord(1, 1, "gift");
    s.UpdateBookReadHistory(1);
}

// Every read the session above can change.
std::vector<std::string> Reads(const PlayerPrefManager& s) {
    auto b = [](bool v) { return std::string(v ? "yes" : "no"); };
    auto n = [](int32_t v) { return std::to_string(v); };
    return {s.ReadPlayerName(1),
            s.ReadPlayerOutfitBinding(1, "Dress"),
            s.ReadSkinPrefix(1),
            b(s.ReadPurchasedChoice(1, 2, "c1")),
            b(s.ReadPurchasedOutfit(1, 2, "Gown")),
            b(s.StoryFlagJumpMatch(1, "Met", "no")),
            s.ReadStoryCharacterNameBinding(1, "@lover"),
            s.ReadContentTagBinding(1, "@content1"),
            n(s.ReadChapterAffection(1, 1, "Liam")),
            n(s.ReadTotalAffection(1, 2, "Liam")),
            n(s.ReadHighestAffection(1, "Liam")),
            b(s.ReadPurchasedBookChapter(1, 2)),
            n(s.ReadBookChapterProgress(1, 1)),
            n(s.ReadBookChapterProgress(2, 1)),
            n(s.ReadBookProgress(1)),
            b(s.ReadBookChapterCompleted(1, 1)),
            b(s.ReadBookChapterRewardCompleted(1, 1)),
            b(s.ReadStoryCGUnlocked(1, "Kiss")),
            b(s.ReadStoryCGUnlocked(1, "Dance")),
            b(s.ReadStoryItemUnlocked(1, "Ring")),
            b(s.ReadSystemRewardRecord(1, 1, "gift"))};
}

// A session of the economy and account records, some entries twice.
void PlayAccount(PlayerPrefManager& s) {
    s.SetPlayerGem(12);
    s.SetPlayerKey(0);
    s.SetPlayerCoin(300);
    s.UnlockTouchEffect(3);
    s.UnlockTouchEffect(3);
    s.UnlockTouchEffect(5);
    // Takes back the second effect only, so the list ends as {3}.
    s.DebugRemoveTouchEffectUnlock(5);
    s.UnlockProfileShopItem("frame2");
    s.UnlockProfileShopItem("frame2");
    // The dates carry a narrow no-break space (U+202F) before AM or PM. An ordinary space would
    // make a different string, and the dates are compared character by character.
    s.UpdateMembershipExpireDate("Friday, February 14, 2025 10:00:00\u202fAM");
    s.SaveUserID("U-7");
    s.AddIAPPurchaseRecord("pack1");
    // Purchases are counted rather than merged: pack1 ends with a count of 2 and pack2 with 1.
    s.AddIAPPurchaseRecord("pack1");
    s.AddIAPPurchaseRecord("pack2");
    s.UpdateMembershipRewardLastObtainDate("Wednesday, January 15, 2025 9:00:00\u202fAM");
    s.ClaimMail(8);
    s.ClaimMail(8);
    s.SetDailyLoginLastObtainDateNumber(2);
    s.SetDailyLoginLastObtainDateTime("Tuesday, January 14, 2025 8:00:00\u202fPM");
    s.SaveDailyMissionLastResetTimer("Wednesday, January 15, 2025 12:00:01\u202fAM");
    // Claiming comes before any progress for mission 1, so this call has to create the entry and
    // the next one must fill in progress without losing the claim, giving {1, 4, 1}. Mission 2
    // only gets progress and ends as {2, 9, 0}.
    s.SetDailyMissionProgressClaimed(1, 1);
    s.SetDailyMissionProgress(1, 4);
    s.SetDailyMissionProgress(2, 9);
    s.GiftRateUsDone();
    s.GiftInstagramUsDone();
    s.SetLastGemADDateTime("Wednesday, January 15, 2025 9:30:00\u202fAM");
    s.SetLastKeyADDateTime("Wednesday, January 15, 2025 9:40:00\u202fAM");
    s.SetAchievementCompleteBook(3);
    // A completed book is listed once however often it is reported, unlike the outfit counter
    // below, which goes up with both calls.
    s.SetAchievementCompleteBook(3);
    s.SetAchievementClaimCompleteBook(3);
    s.SetAchievementUnlockPremiumOutfit();
    s.SetAchievementUnlockPremiumOutfit();
    // One call is enough to bring this tier to 2, while the counter above needs two calls to get
    // there.
    s.SetAchievementNextTierUnlockPremiumOutfit();
    s.SetAchievementUnlockPremiumChoice();
    s.SetAchievementNextTierUnlockPremiumChoice();
    s.SetAchievementUnlockNormalChoice();
    s.SetAchievementNextTierUnlockNormalChoice();
    s.SaveProfileName("Mia");
    s.ClaimProfileCGReward(1);
    s.ClaimProfileItemReward(1);
    s.ClaimProfileLoverReward(1);
    s.ClaimProfileLoverReward(2);
    // Clears the claims made for book 1 and leaves the lover claim for 2, so the CG list ends
    // empty and the lover list as {2}.
    s.DebugClearProfileRewardClaim(1);
    s.SetCoinExchangeLastExchangeTime(6, "Monday, January 13, 2025 10:00:00\u202fAM");
    s.SetCoinExchangePurchaseLeft(6, 2);
    // No exchange time is ever set for 7, so its entry is created by this call alone and keeps an
    // empty time.
    s.SetCoinExchangePurchaseLeft(7, 1);
}

// Also asks for entries that were never written, such as achievement book 4 and coin exchange 8,
// so the two stores must agree on what a missing entry answers.
std::vector<std::string> AccountReads(PlayerPrefManager& s) {
    auto b = [](bool v) { return std::string(v ? "yes" : "no"); };
    auto n = [](int32_t v) { return std::to_string(v); };
    return {n(s.ReadPlayerGem()),
            n(s.ReadPlayerKey()),
            n(s.ReadPlayerCoin()),
            b(s.ReadTouchEffectUnlocked(3)),
            b(s.ReadTouchEffectUnlocked(5)),
            b(s.ReadProfileShopItemUnlocked("frame2")),
            s.ReadMembershipExpireDate(),
            s.ReadUserID(),
            n(s.ReadIAPPurchaseRecord("pack1")),
            n(s.ReadIAPPurchaseRecord("pack2")),
            s.ReadMembershipRewardLastObtainDate(),
            b(s.ReadMailClaimed(8)),
            n(s.ReadDailyLoginLastObtainDateNumber()),
            s.ReadDailyLoginLastObtainDateTime(),
            s.ReadDailyMissionLastResetTimer(),
            n(s.ReadDailyMissionProgress(1)),
            n(s.ReadDailyMissionProgressClaimed(1)),
            n(s.ReadDailyMissionProgress(2)),
            n(s.ReadDailyMissionProgressClaimed(2)),
            b(s.ReadGiftRateUsDone()),
            b(s.ReadGiftTwitterUsDone()),
            b(s.ReadGiftFacebookUsDone()),
            b(s.ReadGiftInstagramUsDone()),
            s.ReadLastGemADDateTime(),
            s.ReadLastKeyADDateTime(),
            n(s.ReadAchievementCompleteBook(3)),
            n(s.ReadAchievementClaimCompleteBook(3)),
            n(s.ReadAchievementCompleteBook(4)),
            n(s.ReadAchievementUnlockPremiumOutfit()),
            n(s.ReadAchievementNextTierUnlockPremiumOutfit()),
            n(s.ReadAchievementUnlockPremiumChoice()),
            n(s.ReadAchievementNextTierUnlockPremiumChoice()),
            n(s.ReadAchievementUnlockNormalChoice()),
            n(s.ReadAchievementNextTierUnlockNormalChoice()),
            s.ReadProfileName(),
            b(s.ReadProfileCGRewardClaimed(1)),
            b(s.ReadProfileLoverRewardClaimed(1)),
            b(s.ReadProfileLoverRewardClaimed(2)),
            s.ReadCoinExchangeLastExchangeTime(6),
            n(s.ReadCoinExchangePurchaseLeft(6, 5)),
            n(s.ReadCoinExchangePurchaseLeft(7, 5)),
            n(s.ReadCoinExchangePurchaseLeft(8, 5))};
}

// The first world has both switches off and answers from the preferences; the second has both on
// and answers from the record. They use separate folders and separate in-memory preferences, so
// neither run can see the other's data.
TEST(PlayerPrefJsonMirror, AccountRecordsAnswerTheSameAsThePreferenceStore) {
    enginetest::TempFolder folderA, folderB;
    std::vector<std::string> fromPrefs, fromRecord;
    {
        TestWorld w(folderA);
        auto& s = w.AddStore();
        PlayAccount(s);
        fromPrefs = AccountReads(s);
        // With the switches off not even the folder may appear.
        EXPECT_FALSE(w.data.Exists("Saves"));
    }
    {
        TestWorld w(folderB);
        auto& s = w.AddStore({.save = true, .load = true});
        PlayAccount(s);
        fromRecord = AccountReads(s);
        // The reads have already run here, so this also shows that they left the record equal to
        // the file.
        EXPECT_EQ(FileRecord(w), s.DataOnlineUserRecord());
    }
    EXPECT_EQ(fromRecord, fromPrefs);
}

// Only saving is on, which shows that the setters keep the record up to date even when reads are
// not answered from it.
TEST(PlayerPrefJsonMirror, AccountRecordListsFollowTheirRules) {
    enginetest::TempFolder folder;
    TestWorld w(folder);
    auto& s = w.AddStore({.save = true});
    PlayAccount(s);
    // A reference to the live record, so the comparison at the end sees any change made by the
    // avatar call.
    const DataOnlineUser& d = s.DataOnlineUserRecord();
    EXPECT_EQ(d.playerGem, 12);
    EXPECT_EQ(d.unlockedTouchEffectList, std::vector<int32_t>{3});
    EXPECT_EQ(d.profileShopItemUnlockedList, std::vector<std::string>{"frame2"});
    EXPECT_EQ(d.iapPurchaseRecordList,
              (std::vector<IAPPurchaseRecordStruct>{{"pack1", 2}, {"pack2", 1}}));
    EXPECT_EQ(d.claimedMailIDList, std::vector<int32_t>{8});
    EXPECT_EQ(d.dailyMissionList, (std::vector<DailyMissionStruct>{{1, 4, 1}, {2, 9, 0}}))
        << "each set keeps the other member";
    EXPECT_TRUE(d.rateUsRewardDone);
    EXPECT_FALSE(d.twitterUsRewardDone);
    EXPECT_EQ(d.achievementCompleteBookList, std::vector<int32_t>{3});
    EXPECT_EQ(d.achievementUnlockPremiumOutfit, 2);
    EXPECT_EQ(d.achievementTierUnlockPremiumOutfit, 2);
    EXPECT_TRUE(d.profileCGRewardClaimedList.empty());
    EXPECT_EQ(d.profileLoverRewardClaimedList, std::vector<int32_t>{2});
    EXPECT_EQ(d.coinExchangeList,
              (std::vector<CoinExchangeStruct>{{6, "Monday, January 13, 2025 10:00:00\u202fAM", 2},
                                               {7, "", 1}}));
    EXPECT_EQ(s.ReadCurrentProfileAvatar(), "avatar1");
    s.SetCurrentProfileAvatar("avatar3");
    EXPECT_EQ(FileRecord(w), d) << "current cosmetics live in the preference store only";
}

// Reading an empty expiry changes the record in memory without saving it. The file catches up when
// some other setter writes the whole record, so file and memory may differ for a while after a
// read.
TEST(PlayerPrefJsonMirror, AnEmptyExpiryReadsAsTheDefaultDateInMemoryUntilTheNextWrite) {
    enginetest::TempFolder folder;
    TestWorld w(folder);
    auto& s = w.AddStore({.save = true, .load = true});
    s.SetPlayerGem(1);  // the file exists, with an empty expiry
    const std::string defaultDate = "Sunday, January 1, 2023 12:00:00\u202fAM";
    // This read has to come before the check of the record, since it is what replaces the empty
    // text there.
    EXPECT_EQ(s.ReadMembershipExpireDate(), defaultDate);
    EXPECT_EQ(s.DataOnlineUserRecord().membershipExpireDate, defaultDate);
    EXPECT_EQ(FileRecord(w).membershipExpireDate, "");
    // A gem write carries the default date to disk with it, because a save writes the whole record
    // and not just the changed field.
    s.SetPlayerGem(2);
    EXPECT_EQ(FileRecord(w).membershipExpireDate, defaultDate);
    // Clearing saves at once and puts the empty text back, in contrast to the read above.
    s.DebugClearMembershipExpireDate();
    EXPECT_EQ(FileRecord(w).membershipExpireDate, "");
}

// The story counterpart of the account comparison: the same session and the same reads, once from
// the preferences and once from the record.
TEST(PlayerPrefJsonMirror, RecordAnswersTheSameAsThePreferenceStore) {
    enginetest::TempFolder folderA, folderB;
    std::vector<std::string> fromPrefs, fromRecord;
    {
        TestWorld w(folderA);
        auto& s = w.AddStore();
        Play(s);
        fromPrefs = Reads(s);
        EXPECT_FALSE(w.data.Exists("Saves")) << "switches off: no folder, no file";
    }
    {
        TestWorld w(folderB);
        auto& s = w.AddStore({.save = true, .load = true});
        Play(s);
        fromRecord = Reads(s);
        EXPECT_EQ(FileRecord(w), s.DataOnlineUserRecord()) << "the file holds the whole record";
    }
    EXPECT_EQ(fromRecord, fromPrefs);
}

// Checks the lists themselves, which the comparison of answers cannot do: a duplicate or a
// leftover entry could still give the right answer to a read.
TEST(PlayerPrefJsonMirror, RecordListsFollowTheirRules) {
    enginetest::TempFolder folder;
    TestWorld w(folder);
    auto& s = w.AddStore({.save = true});
    Play(s);
    const DataOnlineUser& d = s.DataOnlineUserRecord();
    EXPECT_EQ(d.storyPlayerNameList, (std::vector<StoryPlayerNameStruct>{{1, "Bea"}}));
    EXPECT_EQ(d.storyPlayerOutfitList,
              (std::vector<StoryPlayerOutfitStruct>{{1, "Dress", "blue"}}));
    EXPECT_EQ(d.storyPurchasedChoiceList.size(), 1u);
    EXPECT_EQ(d.storyFlagList, (std::vector<StoryFlagStruct>{{1, "Met", "no"}}));
    EXPECT_EQ(d.storyCharacterNameBindingList,
              (std::vector<StoryCharacterNameBindingStruct>{{1, "@lover", "Liam"}}));
    EXPECT_EQ(d.storyContentTagList,
              (std::vector<StoryContentTagStruct>{{1, "@content1", "rose"}}));
    EXPECT_EQ(d.storyAffectionList,
              (std::vector<StoryAffectionStruct>{{1, 1, "Liam", 3}, {1, 2, "Liam", 0}}))
        << "a reset changes an entry it has and never adds one";
    // Stays at the peak of 3 + 5 although the total has dropped to 3 after the reset.
    EXPECT_EQ(d.storyHighestAffectionList,
              (std::vector<StoryHighestAffectionStruct>{{1, "Liam", 8}}));
    EXPECT_EQ(d.storyChapterProgressList, (std::vector<StoryChapterProgressStruct>{{2, 1, 6}}));
    EXPECT_EQ(d.storyCGList, (std::vector<StoryCGStruct>{{1, "Dance"}}));
    // Saving a skin prefix does not put the book on this list.
    EXPECT_TRUE(d.storyRPlayerSkinBookIDList.empty());
    // 40 is the balance of a record whose gems were never set.
    EXPECT_EQ(d.playerGem, 40) << "story operations leave the wallet alone";
    EXPECT_EQ(s.ReadBookReadHistory(0), 1) << "read history lives in the preference store only";
}

// The second world starts with empty preferences, so the right answers can only come from the file
// left by the first.
TEST(PlayerPrefJsonMirror, SavedFileIsLoadedAtStartUp) {
    enginetest::TempFolder folder;
    {
        TestWorld w(folder);
        auto& s = w.AddStore({.save = true});
        s.SavePlayerName(1, "Bea");
        s.SaveBookProgress(1, 3);
    }
    TestWorld w(folder);  // a new install of the preferences, same data folder
    auto& s = w.AddStore({.save = true, .load = true});
    EXPECT_EQ(s.ReadPlayerName(1), "Bea");
    EXPECT_EQ(s.ReadBookProgress(1), 3);
    // Loading fills the record only and copies nothing back into the preferences.
    EXPECT_TRUE(w.prefs.All().empty());
}

// A first start is not an error: the folder is made when the store is added, nothing is logged,
// and the file appears only with the first write.
TEST(PlayerPrefJsonMirror, MissingFileCreatesTheFolderAndKeepsDefaults) {
    enginetest::TempFolder folder;
    TestWorld w(folder);
    LogCapture log;
    auto& s = w.AddStore({.save = true, .load = true});
    EXPECT_TRUE(w.data.Exists("Saves"));
    EXPECT_FALSE(w.data.Exists(kSaveFile));
    EXPECT_EQ(s.DataOnlineUserRecord(), DataOnlineUser{});
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(s.SaveDataOnlineUserLoc(), folder.Path().string() + "/Saves/DataOnlineUser.json");
    s.SaveBookProgress(1, 2);
    EXPECT_EQ(FileRecord(w).storyBookProgressList, (std::vector<StoryBookProgressStruct>{{1, 2}}));
}

// The text breaks off after a complete playerGem of 99, yet the record must equal the defaults: a
// file that fails to parse is dropped whole, not used up to the break.
TEST(PlayerPrefJsonMirror, UnreadableFileLogsKeepsDefaultsAndIsReplacedByTheNextWrite) {
    enginetest::TempFolder folder;
    enginetest::WriteFileBytes(folder / kSaveFile, "{\"playerGem\": 99, ");
    TestWorld w(folder);
    LogCapture log;
    auto& s = w.AddStore({.save = true, .load = true});
    // An ASSERT, because the next line indexes the first message.
    ASSERT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.Messages(LogLevel::Error)[0].starts_with("PlayerPrefManager: cannot parse "));
    EXPECT_EQ(s.DataOnlineUserRecord(), DataOnlineUser{});
    s.SavePlayerName(1, "Bea");
    EXPECT_EQ(FileRecord(w).storyPlayerNameList, (std::vector<StoryPlayerNameStruct>{{1, "Bea"}}));
}

// Loading works only together with saving: with saving off the file is neither read nor written.
// The setter then reaches the preferences but not the record, so a read through the record still
// answers the default name "Charlie" and not "Bea" or "FromFile".
TEST(PlayerPrefJsonMirror, ReadingFromTheRecordWithoutSavingNeverTouchesTheFile) {
    enginetest::TempFolder folder;
    enginetest::WriteFileBytes(folder / kSaveFile,
                               "{\"storyPlayerNameList\":[{\"bookID\":1,"
                               "\"playerName\":\"FromFile\"}]}");
    TestWorld w(folder);
    auto& s = w.AddStore({.save = false, .load = true});
    s.SavePlayerName(1, "Bea");
    EXPECT_EQ(s.ReadPlayerName(1), "Charlie") << "the record keeps its defaults";
    EXPECT_EQ(w.prefs.GetString("playerName_Book1"), "Bea");
    EXPECT_EQ(w.data.ReadAllText(kSaveFile),
              "{\"storyPlayerNameList\":[{\"bookID\":1,\"playerName\":\"FromFile\"}]}");
}

}  // namespace
