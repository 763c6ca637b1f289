/*
 * Holds a player's story progress, purchases, balances and reward state as plain values, gathered
 * in one aggregate that two free functions turn into JSON text and back. The row structs tie a
 * fact to a book, and often a chapter, by number. Nothing here enforces unique keys or checks
 * ranges, so code that fills the lists must do so. Because a member absent from the text keeps its
 * initialiser, the defaults below are part of the file format, not just a convenience for new
 * records.
 */
#pragma once
// The save record: a mirror of the preference store kept as one JSON file
// ("DataOnlineUser.json" under "/Saves/"). Members are declared in file order; the
// file writes them in this order too. All numbers are 32-bit.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct StoryPlayerNameStruct {
    int32_t bookID = 0;
    std::string playerName;
    // Defaulted comparison takes in every member, so a field added later joins it without further
    // edits. The vector comparisons inside DataOnlineUser need this operator on the row types.
    bool operator==(const StoryPlayerNameStruct&) const = default;
};

// The tag is part of the row, so one book can have several rows that differ only in bindingTag.
struct StoryPlayerOutfitStruct {
    int32_t bookID = 0;
    std::string bindingTag;
    std::string outfitName;
    bool operator==(const StoryPlayerOutfitStruct&) const = default;
};

struct StoryPlayerSkinStruct {
    int32_t bookID = 0;
    std::string skinPrefix;
    bool operator==(const StoryPlayerSkinStruct&) const = default;
};

// The tag is stored beside both numbers, so the same choiceTag in two chapters makes two distinct
// rows. Strings compare exactly, including letter case.
struct StoryPurchasedChoiceStruct {
    int32_t bookID = 0;
    int32_t chapterID = 0;
    std::string choiceTag;
    bool operator==(const StoryPurchasedChoiceStruct&) const = default;
};

struct StoryPurchasedOutfitStruct {
    int32_t bookID = 0;
    int32_t chapterID = 0;
    std::string outfitTag;
    bool operator==(const StoryPurchasedOutfitStruct&) const = default;
};

struct StoryFlagStruct {
    int32_t bookID = 0;
    std::string flagName;
    // The struct does not change the case itself, so the writer must lower-case before storing:
    // "True" and "true" would compare as different values.
    std::string flagValue;  // lower-cased
    bool operator==(const StoryFlagStruct&) const = default;
};

struct StoryCharacterNameBindingStruct {
    int32_t bookID = 0;
    // Look-ups must lower-case their key too, or they miss the row; characterName beside it has no
    // such rule.
    std::string characterNameBinding;  // lower-cased
    std::string characterName;
    bool operator==(const StoryCharacterNameBindingStruct&) const = default;
};

struct StoryContentTagStruct {
    int32_t bookID = 0;
    std::string contentTagBinding;  // lower-cased
    std::string content;
    bool operator==(const StoryContentTagStruct&) const = default;
};

struct StoryAffectionStruct {
    int32_t bookID = 0;
    int32_t chapterID = 0;
    std::string characterName;
    int32_t affectionValue = 0;
    bool operator==(const StoryAffectionStruct&) const = default;
};

// Unlike StoryAffectionStruct this row has no chapterID, so it holds one value for a character
// across a book and cannot tell which chapter it came from.
struct StoryHighestAffectionStruct {
    int32_t bookID = 0;
    std::string characterName;
    int32_t affectionValue = 0;
    bool operator==(const StoryHighestAffectionStruct&) const = default;
};

struct StoryPurchasedBookChapterStruct {
    int32_t bookID = 0;
    int32_t chapterID = 0;
    bool operator==(const StoryPurchasedBookChapterStruct&) const = default;
};

struct StoryChapterProgressStruct {
    int32_t bookID = 0;
    int32_t chapterID = 0;
    // The default 0 resumes at the start of the command list. An index kept here depends on the
    // order of the chapter's commands.
    int32_t progress = 0;  // command index to resume at
    bool operator==(const StoryChapterProgressStruct&) const = default;
};

struct StoryBookProgressStruct {
    int32_t bookID = 0;
    // Names the chapter still to come, not the last one finished: after reading chapter 3 with
    // chapter 4 following, it holds 4.
    int32_t bookProgress = 0;  // next chapter to read
    bool operator==(const StoryBookProgressStruct&) const = default;
};

// There is no done flag, so the presence of a row is itself the record, and removing the row
// undoes it.
struct StoryCompleteStruct {
    int32_t bookID = 0;
    int32_t chapterID = 0;
    bool operator==(const StoryCompleteStruct&) const = default;
};

// Has the same fields as StoryCompleteStruct but is a separate type, so the compiler stops a row
// of one list from being pushed into the other.
struct StoryADCompleteStruct {
    int32_t bookID = 0;
    int32_t chapterID = 0;
    bool operator==(const StoryADCompleteStruct&) const = default;
};

struct StoryCGStruct {
    int32_t bookID = 0;
    std::string cgName;
    bool operator==(const StoryCGStruct&) const = default;
};

struct StoryItemStruct {
    int32_t bookID = 0;
    std::string itemName;
    bool operator==(const StoryItemStruct&) const = default;
};

struct SystemRewardStruct {
    int32_t bookID = 0;
    int32_t chapterID = 0;
    std::string itemID;
    bool operator==(const SystemRewardStruct&) const = default;
};

struct IAPPurchaseRecordStruct {
    std::string productID;
    // A count and not a moment, so it must not go through the date code: 3 means bought three
    // times.
    int32_t purchaseTime = 0;  // number of purchases of the product
    bool operator==(const IAPPurchaseRecordStruct&) const = default;
};

struct DailyMissionStruct {
    int32_t missionID = 0;
    int32_t progress = 0;
    // A number rather than a bool, and the parser rejects a member of the wrong type, so changing
    // it would make existing saves unreadable.
    int32_t claimed = 0;  // 1 = claimed
    bool operator==(const DailyMissionStruct&) const = default;
};

struct CoinExchangeStruct {
    int32_t itemID = 0;
    std::string coinExchangeLastResetTime;
    // Starts at 0, so a row created without setting it has nothing left to buy.
    int32_t coinExchangePurchaseLeft = 0;
    bool operator==(const CoinExchangeStruct&) const = default;
};

struct DataOnlineUser {
    std::vector<StoryPlayerNameStruct> storyPlayerNameList;
    std::vector<StoryPlayerOutfitStruct> storyPlayerOutfitList;
    std::vector<StoryPlayerSkinStruct> storyPlayerSkinList;
    std::vector<int32_t> storyRPlayerSkinBookIDList;  // never written; kept for the file format
    std::vector<StoryPurchasedChoiceStruct> storyPurchasedChoiceList;
    std::vector<StoryPurchasedOutfitStruct> storyPurchasedOutfitList;
    std::vector<StoryFlagStruct> storyFlagList;
    std::vector<StoryCharacterNameBindingStruct> storyCharacterNameBindingList;
    std::vector<StoryContentTagStruct> storyContentTagList;
    std::vector<StoryAffectionStruct> storyAffectionList;
    std::vector<StoryHighestAffectionStruct> storyHighestAffectionList;
    std::vector<StoryPurchasedBookChapterStruct> storyPurchasedBookChapterList;
    std::vector<StoryChapterProgressStruct> storyChapterProgressList;
    std::vector<StoryBookProgressStruct> storyBookProgressList;
    std::vector<StoryCompleteStruct> storyCompleteList;
    std::vector<StoryADCompleteStruct> storyADCompleteList;
    std::vector<StoryCGStruct> storyCGList;
    std::vector<StoryItemStruct> storyItemList;
    std::vector<SystemRewardStruct> systemRewardList;
    std::string userID;
    std::vector<IAPPurchaseRecordStruct> iapPurchaseRecordList;
    std::string membershipExpireDate;  // "" reads as the default expiry date
    std::string membershipRewardLastObtainDate;
    // These opening balances also apply to a text that lacks the members: without playerGem it
    // reads as 40 gems, not 0.
    int32_t playerGem = 40;
    int32_t playerKey = 4;
    int32_t playerCoin = 0;
    std::vector<int32_t> claimedMailIDList;
    // Starting at -1 keeps a fresh record distinct from one whose stored number is 0.
    int32_t dailyLoginRewardLastObtainDateNumber = -1;
    std::string dailyLoginRewardLastObtainTime;
    // Empty until set; the day tests in DateTimeManager read "" as never.
    std::string dailyMissionLastResetTime;
    std::vector<DailyMissionStruct> dailyMissionList;
    std::vector<int32_t> unlockedTouchEffectList;
    bool rateUsRewardDone = false;
    bool twitterUsRewardDone = false;
    bool facebookUsRewardDone = false;
    bool instagramUsRewardDone = false;
    std::string gemADLastTime;
    std::string keyADLastTime;
    // Kept apart from the claim list that follows, so a book ID can be in this one while still
    // absent from the other.
    std::vector<int32_t> achievementCompleteBookList;
    std::vector<int32_t> achievementClaimCompleteBookList;
    int32_t achievementUnlockPremiumOutfit = 0;
    // The tiers start at 1 while their counters start at 0, so a zero-filled record is not the
    // same as a fresh one.
    int32_t achievementTierUnlockPremiumOutfit = 1;
    int32_t achievementUnlockPremiumChoice = 0;
    int32_t achievementTierUnlockPremiumChoice = 1;
    int32_t achievementUnlockNormalChoice = 0;
    int32_t achievementTierUnlockNormalChoice = 1;
    // A text without this member reads as "Player", while a stored empty name stays empty.
    std::string playerProfileName = "Player";
    std::vector<int32_t> profileCGRewardClaimedList;
    std::vector<int32_t> profileItemRewardClaimedList;
    std::vector<int32_t> profileLoverRewardClaimedList;
    std::vector<std::string> profileShopItemUnlockedList;
    std::vector<CoinExchangeStruct> coinExchangeList;

    // List order counts: the same rows in another order make the records unequal.
    bool operator==(const DataOnlineUser&) const = default;
};

// The record as one compact JSON object, members in declared order.
std::string SerializeDataOnlineUser(const DataOnlineUser& record);

// Reads a record written by SerializeDataOnlineUser (or an older version of it): members
// the text lacks keep their defaults, unknown members are ignored. nullopt with `error`
// set when the text is not JSON or a member has the wrong type.
std::optional<DataOnlineUser> ParseDataOnlineUser(std::string_view json, std::string& error);
