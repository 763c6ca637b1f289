// The wallet and account records of the save store: keys, values and defaults.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/playerdata/PlayerDataTestWorld.h"

namespace {

using engine::PrefType;
using playerdatatest::ExpectStoredKeys;
using playerdatatest::Int;
using playerdatatest::StoredKeyCase;
using playerdatatest::TestWorld;
using playerdatatest::Text;

// Checks both sides of the account records: the raw key and value in the preference store, and
// what the matching read returns. Plain records sit in one table of write, expected entries and
// read-back, which ExpectStoredKeys runs. Date texts have a table of their own, because writing
// one also updates a shared list of cultures. The key strings are the format of saved games, so
// renaming one would leave values already saved under the old key unread. Each test starts with a
// new folder, world and store.
class AccountRecordsTest : public ::testing::Test {
  protected:
    // The order of these members matters: the world is built from the folder, and the store is a
    // reference obtained from the world, so each must be declared after the one it depends on.
    enginetest::TempFolder folder;
    TestWorld w{folder};
    PlayerPrefManager& store = w.AddStore();
};

TEST_F(AccountRecordsTest, FreshInstallReadsDefaults) {
    // With nothing stored, the read itself supplies the starting balance: 40 gems, 4 keys and no
    // coins.
    EXPECT_EQ(store.ReadPlayerGem(), 40);
    EXPECT_EQ(store.ReadPlayerKey(), 4);
    EXPECT_EQ(store.ReadPlayerCoin(), 0);
    EXPECT_FALSE(store.ReadTouchEffectUnlocked(1));
    EXPECT_FALSE(store.ReadProfileShopItemUnlocked("avatar1"));
    EXPECT_EQ(store.ReadUserID(), "");
    EXPECT_EQ(store.ReadIAPPurchaseRecord("gems_small"), 0);
    EXPECT_EQ(store.ReadMembershipRewardLastObtainDate(), "");
    EXPECT_FALSE(store.ReadMailClaimed(1));
    // The default is -1 and not 0, so a day that was never recorded differs from a stored 0.
    EXPECT_EQ(store.ReadDailyLoginLastObtainDateNumber(), -1);
    EXPECT_EQ(store.ReadDailyLoginLastObtainDateTime(), "");
    EXPECT_EQ(store.ReadDailyMissionLastResetTimer(), "");
    EXPECT_EQ(store.ReadDailyMissionProgress(1), 0);
    EXPECT_EQ(store.ReadDailyMissionProgressClaimed(1), 0);
    EXPECT_FALSE(store.ReadGiftRateUsDone());
    EXPECT_FALSE(store.ReadGiftTwitterUsDone());
    EXPECT_FALSE(store.ReadGiftFacebookUsDone());
    EXPECT_FALSE(store.ReadGiftInstagramUsDone());
    EXPECT_EQ(store.ReadLastGemADDateTime(), "");
    EXPECT_EQ(store.ReadLastKeyADDateTime(), "");
    EXPECT_EQ(store.ReadAchievementCompleteBook(1), 0);
    EXPECT_EQ(store.ReadAchievementClaimCompleteBook(1), 0);
    EXPECT_EQ(store.ReadAchievementUnlockPremiumOutfit(), 0);
    EXPECT_EQ(store.ReadAchievementUnlockPremiumChoice(), 0);
    EXPECT_EQ(store.ReadAchievementUnlockNormalChoice(), 0);
    // Tiers start at 1 while the counters above start at 0, so the first advance of a tier stores
    // 2.
    EXPECT_EQ(store.ReadAchievementNextTierUnlockPremiumOutfit(), 1);
    EXPECT_EQ(store.ReadAchievementNextTierUnlockPremiumChoice(), 1);
    EXPECT_EQ(store.ReadAchievementNextTierUnlockNormalChoice(), 1);
    EXPECT_EQ(store.ReadProfileName(), "Player");
    EXPECT_FALSE(store.ReadProfileCGRewardClaimed(1));
    EXPECT_FALSE(store.ReadProfileItemRewardClaimed(1));
    EXPECT_FALSE(store.ReadProfileLoverRewardClaimed(1));
    // The default avatar is in use although its shop item reads as locked above: the current
    // choice and the unlock are separate records.
    EXPECT_EQ(store.ReadCurrentProfileAvatar(), "avatar1");
    EXPECT_EQ(store.ReadCurrentProfileFrame(), "frame1");
    EXPECT_EQ(store.ReadCurrentProfileBanner(), "banner1");
    EXPECT_EQ(store.ReadCoinExchangeLastExchangeTime(3), "");
    // The caller passes the full allowance, here 5, and gets it back as long as no remaining count
    // has been stored for offer 3.
    EXPECT_EQ(store.ReadCoinExchangePurchaseLeft(3, 5), 5);
    // Reading must not write. Defaults stay out of the store, so a value found there always comes
    // from a real write.
    EXPECT_TRUE(w.prefs.All().empty());
}

// Each write lands under its exact key with its exact value, and reads back.
TEST_F(AccountRecordsTest, EveryOperationWritesItsKeyAndReadsItBack) {
    // Each row holds a label, the write, the entries it must leave and a read-back check. Zeros
    // are chosen where the default is not zero: 0 keys must not read back as 4, nor 0 exchanges
    // left as the 5 passed in. An empty date text is expected to leave only its own entry, with no
    // culture beside it. The position of an id in the key is part of the format: mail 9 is
    // "ClaimMail_9", but picture reward 3 is "ProfileCGRewardClaimed3", without an underscore.
    const std::vector<StoredKeyCase> cases{
        {"gems",
         [](auto& s) { s.SetPlayerGem(7); },
         {Int("PlayerGem", 7)},
         [](auto& s) { return s.ReadPlayerGem() == 7; }},
        {"keys",
         [](auto& s) { s.SetPlayerKey(0); },
         {Int("PlayerKey", 0)},
         [](auto& s) { return s.ReadPlayerKey() == 0; }},
        {"coins",
         [](auto& s) { s.SetPlayerCoin(900); },
         {Int("PlayerCoin", 900)},
         [](auto& s) { return s.ReadPlayerCoin() == 900; }},
        {"touch effect",
         [](auto& s) { s.UnlockTouchEffect(12); },
         {Int("Unlocked_TouchEffect_12", 1)},
         [](auto& s) { return s.ReadTouchEffectUnlocked(12) && !s.ReadTouchEffectUnlocked(1); }},
        {"profile shop item",
         [](auto& s) { s.UnlockProfileShopItem("frame3"); },
         {Int("ProfileShopItemUnlocked_frame3", 1)},
         [](auto& s) { return s.ReadProfileShopItemUnlocked("frame3"); }},
        {"user id",
         [](auto& s) { s.SaveUserID("U-42"); },
         {Text("PlayerUserID", "U-42")},
         [](auto& s) { return s.ReadUserID() == "U-42"; }},
        {"purchase count",
         [](auto& s) {
             // Two purchases, to show that the record counts (0, 1, 2) and is not just a flag.
             s.AddIAPPurchaseRecord("gems_small");
             s.AddIAPPurchaseRecord("gems_small");
         },
         {Int("IAP_gems_small", 2)},
         [](auto& s) { return s.ReadIAPPurchaseRecord("gems_small") == 2; }},
        {"member reward date",
         [](auto& s) { s.UpdateMembershipRewardLastObtainDate(""); },
         {Text("MembershipRewardLastObtainDate", "")},
         [](auto& s) { return s.ReadMembershipRewardLastObtainDate().empty(); }},
        {"mail",
         [](auto& s) { s.ClaimMail(9); },
         {Int("ClaimMail_9", 1)},
         [](auto& s) { return s.ReadMailClaimed(9) && !s.ReadMailClaimed(8); }},
        {"daily login day",
         [](auto& s) { s.SetDailyLoginLastObtainDateNumber(6); },
         {Int("DailyLoginRewardLastObtainDateNumber", 6)},
         [](auto& s) { return s.ReadDailyLoginLastObtainDateNumber() == 6; }},
        {"mission progress",
         [](auto& s) { s.SetDailyMissionProgress(2, 30); },
         {Int("DailyMissionProcess_2", 30)},
         [](auto& s) { return s.ReadDailyMissionProgress(2) == 30; }},
        {"mission claimed",
         [](auto& s) { s.SetDailyMissionProgressClaimed(2, 1); },
         {Int("DailyMissionProcessClaimed_2", 1)},
         [](auto& s) {
             // Claim and progress have similar keys, so this checks that one does not show up in
             // the other. The row before stores progress 30 for the same mission 2, so the 0
             // expected here also relies on the rows not seeing each other's values.
             return s.ReadDailyMissionProgressClaimed(2) == 1 && s.ReadDailyMissionProgress(2) == 0;
         }},
        {"rate us",
         [](auto& s) { s.GiftRateUsDone(); },
         {Int("RateUsRewardDone", 1)},
         [](auto& s) { return s.ReadGiftRateUsDone(); }},
        {"twitter",
         [](auto& s) { s.GiftTwitterUsDone(); },
         {Int("TwitterUsRewardDone", 1)},
         [](auto& s) { return s.ReadGiftTwitterUsDone(); }},
        {"facebook",
         [](auto& s) { s.GiftFacebookUsDone(); },
         {Int("FacebookUsRewardDone", 1)},
         [](auto& s) { return s.ReadGiftFacebookUsDone(); }},
        {"instagram",
         [](auto& s) { s.GiftInstagramUsDone(); },
         {Int("InstagramUsRewardDone", 1)},
         [](auto& s) { return s.ReadGiftInstagramUsDone(); }},
        {"book completed",
         [](auto& s) { s.SetAchievementCompleteBook(4); },
         {Int("Achievement_CompleteBook_4", 1)},
         [](auto& s) { return s.ReadAchievementCompleteBook(4) == 1; }},
        {"book claimed",
         [](auto& s) { s.SetAchievementClaimCompleteBook(4); },
         {Int("Achievement_Claim_CompleteBook_4", 1)},
         [](auto& s) { return s.ReadAchievementClaimCompleteBook(4) == 1; }},
        {"premium outfits",
         [](auto& s) { s.SetAchievementUnlockPremiumOutfit(); },
         {Int("Achievement_UnlockPremiumOutfit", 1)},
         [](auto& s) { return s.ReadAchievementUnlockPremiumOutfit() == 1; }},
        {"premium outfit tier",
         [](auto& s) { s.SetAchievementNextTierUnlockPremiumOutfit(); },
         {Int("Achievement_Tier_UnlockPremiumOutfit", 2)},
         [](auto& s) { return s.ReadAchievementNextTierUnlockPremiumOutfit() == 2; }},
        {"premium choices",
         [](auto& s) { s.SetAchievementUnlockPremiumChoice(); },
         {Int("Achievement_UnlockPremiumChoice", 1)},
         [](auto& s) { return s.ReadAchievementUnlockPremiumChoice() == 1; }},
        {"premium choice tier",
         [](auto& s) { s.SetAchievementNextTierUnlockPremiumChoice(); },
         {Int("Achievement_Tier_UnlockPremiumChoice", 2)},
         [](auto& s) { return s.ReadAchievementNextTierUnlockPremiumChoice() == 2; }},
        {"normal choices",
         [](auto& s) { s.SetAchievementUnlockNormalChoice(); },
         {Int("Achievement_UnlockNormalChoice", 1)},
         [](auto& s) { return s.ReadAchievementUnlockNormalChoice() == 1; }},
        {"normal choice tier",
         [](auto& s) { s.SetAchievementNextTierUnlockNormalChoice(); },
         {Int("Achievement_Tier_UnlockNormalChoice", 2)},
         [](auto& s) { return s.ReadAchievementNextTierUnlockNormalChoice() == 2; }},
        {"profile name",
         [](auto& s) { s.SaveProfileName("Mia"); },
         {Text("PlayerProfileName", "Mia")},
         [](auto& s) { return s.ReadProfileName() == "Mia"; }},
        {"picture reward",
         [](auto& s) { s.ClaimProfileCGReward(3); },
         {Int("ProfileCGRewardClaimed3", 1)},
         [](auto& s) { return s.ReadProfileCGRewardClaimed(3); }},
        {"item reward",
         [](auto& s) { s.ClaimProfileItemReward(3); },
         {Int("ProfileItemRewardClaimed3", 1)},
         [](auto& s) { return s.ReadProfileItemRewardClaimed(3); }},
        {"lover reward",
         [](auto& s) { s.ClaimProfileLoverReward(3); },
         {Int("ProfileLoverRewardClaimed3", 1)},
         [](auto& s) { return s.ReadProfileLoverRewardClaimed(3); }},
        {"avatar",
         [](auto& s) { s.SetCurrentProfileAvatar("avatar2"); },
         {Text("ProfileCurrentAvatar", "avatar2")},
         [](auto& s) { return s.ReadCurrentProfileAvatar() == "avatar2"; }},
        {"frame",
         [](auto& s) { s.SetCurrentProfileFrame("frame2"); },
         {Text("ProfileCurrentFrame", "frame2")},
         [](auto& s) { return s.ReadCurrentProfileFrame() == "frame2"; }},
        {"banner",
         [](auto& s) { s.SetCurrentProfileBanner("banner2"); },
         {Text("ProfileCurrentBanner", "banner2")},
         [](auto& s) { return s.ReadCurrentProfileBanner() == "banner2"; }},
        {"exchange left",
         [](auto& s) { s.SetCoinExchangePurchaseLeft(3, 0); },
         {Int("CoinExchangePurchaseLeft_3", 0)},
         [](auto& s) { return s.ReadCoinExchangePurchaseLeft(3, 5) == 0; }},
    };
    // Takes the raw preferences as well as the store, so a wrong key is caught even when write and
    // read agree on it.
    ExpectStoredKeys(w.prefs, store, cases);
}

// Date texts are stored as given; the culture they were written in is noted beside.
TEST_F(AccountRecordsTest, DateTextsAreStoredUnderTheirKeysWithTheirCulture) {
    using Write = std::function<void(PlayerPrefManager&, const std::string&)>;
    using Read = std::function<std::string(const PlayerPrefManager&)>;
    // The function wrappers let rows with different lambdas share one vector. Read takes a const
    // store, so reading a date back cannot change the record.
    struct Case {
        const char* key;
        Write write;
        Read read;
    };
    // The exchange row fixes offer 3 in both lambdas, because that id is part of its key; the
    // other keys are constant.
    const std::vector<Case> cases{
        {"MembershipRewardLastObtainDate",
         [](auto& s, auto& t) { s.UpdateMembershipRewardLastObtainDate(t); },
         [](auto& s) { return s.ReadMembershipRewardLastObtainDate(); }},
        {"DailyLoginRewardLastObtainTime",
         [](auto& s, auto& t) { s.SetDailyLoginLastObtainDateTime(t); },
         [](auto& s) { return s.ReadDailyLoginLastObtainDateTime(); }},
        {"DailyMissionLastResetTime", [](auto& s, auto& t) { s.SaveDailyMissionLastResetTimer(t); },
         [](auto& s) { return s.ReadDailyMissionLastResetTimer(); }},
        {"gemADLastTime", [](auto& s, auto& t) { s.SetLastGemADDateTime(t); },
         [](auto& s) { return s.ReadLastGemADDateTime(); }},
        {"keyADLastTime", [](auto& s, auto& t) { s.SetLastKeyADDateTime(t); },
         [](auto& s) { return s.ReadLastKeyADDateTime(); }},
        {"CoinExchangeLastResetTime_3",
         [](auto& s, auto& t) { s.SetCoinExchangeLastExchangeTime(3, t); },
         [](auto& s) { return s.ReadCoinExchangeLastExchangeTime(3); }},
    };
    // The character before "AM" is a narrow no-break space, not a plain one. It takes several
    // bytes in UTF-8 and must come back unchanged, so trimming or normalising the text would fail
    // here.
    const std::string text = "Wednesday, January 15, 2025 10:00:00\u202fAM";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Empties the store for each row. Otherwise the entries of earlier rows would break the
        // count of two, and an old culture list could hide a write that failed to note its
        // culture.
        w.prefs.DeleteAll();
        c.write(store, text);
        EXPECT_EQ(w.prefs.GetString(c.key), text);
        // The test passes no culture to the write, so the store has to add it by itself.
        EXPECT_EQ(w.prefs.GetString("DateTextCultures"), "en_US");
        // Exactly two entries, the date and the culture list, so a write that leaves anything
        // extra behind is caught.
        EXPECT_EQ(w.prefs.All().size(), 2u);
        EXPECT_EQ(c.read(store), text);
    }
}

TEST_F(AccountRecordsTest, SetsCountersAndClearsBehave) {
    store.ClaimMail(4);
    // Claiming the same mail again is harmless: it simply stays claimed.
    store.ClaimMail(4);
    EXPECT_TRUE(store.ReadMailClaimed(4));

    // The claim is written first on purpose. It must not create progress, and the progress of 3
    // stored afterwards must not reset the claim.
    store.SetDailyMissionProgressClaimed(5, 1);
    EXPECT_EQ(store.ReadDailyMissionProgress(5), 0) << "claimed before any progress";
    store.SetDailyMissionProgress(5, 3);
    EXPECT_EQ(store.ReadDailyMissionProgressClaimed(5), 1);

    // Each call moves the tier up by one from its default: 1, 2, 3, 4.
    for (int i = 0; i < 3; ++i) store.SetAchievementNextTierUnlockNormalChoice();
    EXPECT_EQ(store.ReadAchievementNextTierUnlockNormalChoice(), 4) << "the tier starts at 1";

    // Seeds the raw key with the largest 32-bit value, 2147483647, since counting up to it is not
    // practical. One more step would overflow, so the counter has to stay where it is.
    w.prefs.SetInt("Achievement_UnlockPremiumChoice", std::numeric_limits<int32_t>::max());
    store.SetAchievementUnlockPremiumChoice();
    EXPECT_EQ(store.ReadAchievementUnlockPremiumChoice(), std::numeric_limits<int32_t>::max())
        << "a counter stops at its limit";

    // All three reward kinds are claimed for id 2, and one of them also for id 3. The single clear
    // must remove every kind for id 2 and leave id 3 alone.
    store.ClaimProfileCGReward(2);
    store.ClaimProfileItemReward(2);
    store.ClaimProfileLoverReward(2);
    store.ClaimProfileLoverReward(3);
    store.DebugClearProfileRewardClaim(2);
    EXPECT_FALSE(store.ReadProfileCGRewardClaimed(2));
    EXPECT_FALSE(store.ReadProfileItemRewardClaimed(2));
    EXPECT_FALSE(store.ReadProfileLoverRewardClaimed(2));
    EXPECT_TRUE(store.ReadProfileLoverRewardClaimed(3));

    store.UnlockTouchEffect(7);
    // Removing the unlock brings the read back to the fresh-install answer, which is locked.
    store.DebugRemoveTouchEffectUnlock(7);
    EXPECT_FALSE(store.ReadTouchEffectUnlocked(7));
}

TEST_F(AccountRecordsTest, DateCulturesAreKeptMostRecentFirstAndAtMostEight) {
    // The list grows from en_US to ru_RU, en_US; the repeated en_US then moves to the front
    // instead of being added twice. The empty name and the one with a semicolon are ignored, which
    // leaves en_US, ru_RU.
    for (const char* culture : {"en_US", "ru_RU", "en_US", "", "a;b"})
        store.RememberDateTextCulture(culture);
    EXPECT_EQ(store.ReadDateTextCultures(), (std::vector<std::string>{"en_US", "ru_RU"}));
    // Seven new names on top of the two kept make nine, one over the limit, so the oldest has to
    // go.
    for (const char* culture : {"c1", "c2", "c3", "c4", "c5", "c6", "c7"})
        store.RememberDateTextCulture(culture);
    // The newest name, c7, comes first. ru_RU was last in the list and is the one dropped, while
    // en_US keeps the eighth and final place.
    EXPECT_EQ(store.ReadDateTextCultures(),
              (std::vector<std::string>{"c7", "c6", "c5", "c4", "c3", "c2", "c1", "en_US"}));
}

}  // namespace
