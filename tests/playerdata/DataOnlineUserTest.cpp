// The save record's file format.
#include <gtest/gtest.h>

#include <string>

#include "playerdata/DataOnlineUser.h"

namespace {

// Written from the save-file table: every member, in order, with its default.
constexpr const char* kDefaultRecord =
    R"({"storyPlayerNameList":[],"storyPlayerOutfitList":[],"storyPlayerSkinList":[],)"
    R"("storyRPlayerSkinBookIDList":[],"storyPurchasedChoiceList":[],)"
    R"("storyPurchasedOutfitList":[],"storyFlagList":[],"storyCharacterNameBindingList":[],)"
    R"("storyContentTagList":[],"storyAffectionList":[],"storyHighestAffectionList":[],)"
    R"("storyPurchasedBookChapterList":[],"storyChapterProgressList":[],)"
    R"("storyBookProgressList":[],"storyCompleteList":[],"storyADCompleteList":[],)"
    R"("storyCGList":[],"storyItemList":[],"systemRewardList":[],"userID":"",)"
    R"("iapPurchaseRecordList":[],"membershipExpireDate":"",)"
    R"("membershipRewardLastObtainDate":"","playerGem":40,"playerKey":4,"playerCoin":0,)"
    R"("claimedMailIDList":[],"dailyLoginRewardLastObtainDateNumber":-1,)"
    R"("dailyLoginRewardLastObtainTime":"","dailyMissionLastResetTime":"",)"
    R"("dailyMissionList":[],"unlockedTouchEffectList":[],"rateUsRewardDone":false,)"
    R"("twitterUsRewardDone":false,"facebookUsRewardDone":false,"instagramUsRewardDone":false,)"
    R"("gemADLastTime":"","keyADLastTime":"","achievementCompleteBookList":[],)"
    R"("achievementClaimCompleteBookList":[],"achievementUnlockPremiumOutfit":0,)"
    R"("achievementTierUnlockPremiumOutfit":1,"achievementUnlockPremiumChoice":0,)"
    R"("achievementTierUnlockPremiumChoice":1,"achievementUnlockNormalChoice":0,)"
    R"("achievementTierUnlockNormalChoice":1,"playerProfileName":"Player",)"
    R"("profileCGRewardClaimedList":[],"profileItemRewardClaimedList":[],)"
    R"("profileLoverRewardClaimedList":[],"profileShopItemUnlockedList":[],)"
    R"("coinExchangeList":[]})";

// The comparison is on the exact text, so a member that is added, renamed or moved, a changed
// default or a single extra space fails here. Defaults that are not zero or empty matter too: 40
// gems, 4 keys, -1 for the last login reward day, tier 1 for the three achievements and the name
// "Player".
TEST(PlayerPrefSaveFile, DefaultRecordIsWrittenCompactWithEveryMemberInOrder) {
    EXPECT_EQ(SerializeDataOnlineUser(DataOnlineUser{}), kDefaultRecord);
}

// Each member gets a value different from its default, so one that is skipped in writing or
// reading comes back as the default and breaks the final comparison. A new member needs a line
// here as well: left at its default, it would match even if it were never written.
TEST(PlayerPrefSaveFile, EveryMemberSurvivesARoundTrip) {
    DataOnlineUser d;
    // Quotes and a backslash need escaping in JSON, while the accented letters and the four-byte
    // moon must come back as the same UTF-8 bytes.
    d.storyPlayerNameList = {{1, "Ann \"the Bold\" \\ O'Neil"}, {2, "Éloïse 🌙"}};
    // A line break inside a value, like the tab in the content tag below, must be written as an
    // escape. The last check of this test looks for a raw one in the output.
    d.storyPlayerOutfitList = {{1, "dress", "red\nlong"}};
    d.storyPlayerSkinList = {{1, "tan_"}};
    d.storyRPlayerSkinBookIDList = {4};
    d.storyPurchasedChoiceList = {{1, 2, "c"}};
    d.storyPurchasedOutfitList = {{1, 2, "o"}};
    d.storyFlagList = {{1, "Met", "yes"}};
    d.storyCharacterNameBindingList = {{1, "@lover", "Liam"}};
    d.storyContentTagList = {{1, "@content1", "tab\there"}};
    // A negative affection, followed by the largest int32 in the next list, covers both signs and
    // the upper end of the number range.
    d.storyAffectionList = {{1, 2, "Liam", -3}};
    d.storyHighestAffectionList = {{1, "Liam", 2147483647}};
    d.storyPurchasedBookChapterList = {{1, 2}};
    d.storyChapterProgressList = {{1, 2, 30}};
    d.storyBookProgressList = {{1, 2}};
    d.storyCompleteList = {{1, 1}};
    d.storyADCompleteList = {{1, 1}};
    d.storyCGList = {{1, "Kiss"}};
    d.storyItemList = {{1, "Ring"}};
    d.systemRewardList = {{1, 1, "gift"}};
    d.userID = "U-1";
    d.iapPurchaseRecordList = {{"gems_100", 2}};
    d.membershipExpireDate = "Friday, 17 January 2025 10:00:00";
    d.membershipRewardLastObtainDate = "x";
    // The lowest int32, written as a subtraction because 2147483648 on its own does not fit a
    // 32-bit int literal.
    d.playerGem = -2147483647 - 1;
    d.playerKey = 0;
    d.playerCoin = 7;
    d.claimedMailIDList = {3, 5};
    d.dailyLoginRewardLastObtainDateNumber = 6;
    d.dailyLoginRewardLastObtainTime = "t";
    d.dailyMissionLastResetTime = "r";
    d.dailyMissionList = {{1, 1, 1}};
    d.unlockedTouchEffectList = {2};
    d.rateUsRewardDone = true;
    d.twitterUsRewardDone = true;
    d.facebookUsRewardDone = true;
    d.instagramUsRewardDone = true;
    d.gemADLastTime = "g";
    d.keyADLastTime = "k";
    d.achievementCompleteBookList = {1};
    d.achievementClaimCompleteBookList = {1};
    d.achievementUnlockPremiumOutfit = 3;
    d.achievementTierUnlockPremiumOutfit = 2;
    d.achievementUnlockPremiumChoice = 4;
    d.achievementTierUnlockPremiumChoice = 3;
    d.achievementUnlockNormalChoice = 5;
    d.achievementTierUnlockNormalChoice = 4;
    // The length is passed because a plain C string would end at the embedded nul: 8 characters up
    // to \x01 plus 3 for "ctl" make 11. The literal is split because the c after \x01 is a hex
    // digit and would otherwise be read as part of the escape.
    d.playerProfileName = std::string(
        "nul\0and\x01"
        "ctl",
        11);
    d.profileCGRewardClaimedList = {1};
    d.profileItemRewardClaimedList = {2};
    d.profileLoverRewardClaimedList = {3};
    d.profileShopItemUnlockedList = {"frame_gold"};
    d.coinExchangeList = {{9, "when", 2}};

    std::string json = SerializeDataOnlineUser(d);
    std::string error;
    auto back = ParseDataOnlineUser(json, error);
    // ASSERT stops the test here, since the next check dereferences the optional.
    ASSERT_TRUE(back.has_value()) << error << "\n" << json;
    EXPECT_EQ(*back, d);
    EXPECT_EQ(json.find('\n'), std::string::npos) << "compact: control characters are escaped";
}

// Byte ff can never occur in UTF-8, and c3 opens a two-byte character that the text ends before
// completing. Each is replaced by U+FFFD, whose UTF-8 form is EF BF BD, so two bad bytes become
// two replacement characters and "bad" stays as it was.
TEST(PlayerPrefSaveFile, TextsThatAreNotUtf8AreWrittenSoTheFileStillReads) {
    DataOnlineUser d;
    d.userID = "bad\xff\xc3";
    std::string error;
    auto back = ParseDataOnlineUser(SerializeDataOnlineUser(d), error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->userID, "bad\xEF\xBF\xBD\xEF\xBF\xBD");
}

// The unknown member holds an object with an array inside, so the reader has to skip a whole
// nested value, not just one token. Defaults also apply inside list entries: the entry without
// bookID reads as book 0.
TEST(PlayerPrefSaveFile, AbsentMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    std::string error;
    auto d = ParseDataOnlineUser(R"({"playerKey":9,"futureMember":{"a":[1]},)"
                                 R"("storyCGList":[{"cgName":"Kiss"}]})",
                                 error);
    ASSERT_TRUE(d.has_value()) << error;
    EXPECT_EQ(d->playerKey, 9);
    EXPECT_EQ(d->playerGem, 40);
    EXPECT_EQ(d->playerProfileName, "Player");
    EXPECT_EQ(d->storyCGList, (std::vector<StoryCGStruct>{{0, "Kiss"}}));
}

TEST(PlayerPrefSaveFile, WrongTypesAndBrokenTextAreErrorsThatNameTheMember) {
    struct Case {
        const char* json;
        const char* error;
    };
    for (const Case& c : {
             // Digits in quotes are not converted, so a text of "40" is an error and not 40 gems.
             Case{R"({"playerGem":"40"})", "playerGem should be a 32-bit integer"},
             Case{R"({"playerGem":4294967296})", "playerGem should be a 32-bit integer"},
             Case{R"({"rateUsRewardDone":1})", "rateUsRewardDone should be true or false"},
             Case{R"({"storyCGList":[{"bookID":1,"cgName":5}]})",
                  "storyCGList[0].cgName should be a text"},
             Case{R"({"claimedMailIDList":{}})", "claimedMailIDList should be an array"},
             Case{R"([1,2])", "the save record should be an object"},
         }) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(ParseDataOnlineUser(c.json, error).has_value());
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // Text that breaks off early has to give some message, but its wording is left open, unlike
    // the type errors above.
    EXPECT_FALSE(ParseDataOnlineUser("{\"playerGem\": 4", error).has_value());
    EXPECT_FALSE(error.empty());
}

}  // namespace
