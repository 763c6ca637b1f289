#pragma once
// The rewards authored in content/Rewards/, read and checked once by the scene builders
// and handed to the managers as their editor fields. Every message names the manager,
// the file and the entry. Content without a Rewards folder at all (a chapter script
// played alone) has no rewards, and says so only as information.
//
// Every reward list is a JSON array of items, with at least one item:
//   {"itemType": "Gem", "itemCount": 10}            Gem, Key, Coin: an amount of 1 or more
//   {"itemType": "Membership", "itemCount": 1}      days of membership, 1 or more
//   {"itemType": "TouchEffect", "itemID": 3}        a touch-effect number, 1 or more
//   {"itemType": "ProfileFrame", "itemName": "frame2"}   also ProfileAvatar, ProfileBanner
// A bad item spoils its whole list, so nothing pays a part of what was meant.
//
//   Rewards/dailylogin.json    {"days": [{"desc": "...", "rewardContent": [...]}, ...]}
//                              exactly seven good days, or no calendar at all
//   Rewards/memberreward.json  {"membershipDailyRewardContent": [...]}
//   Rewards/missions.json      {"missions": [{"missionID": 1, "missionRequireCount": 1,
//                              "missionRewardAmount": 10, "missionRewardItem": [...]}]}
//                              a bad or repeated mission is left out; the amount shown
//                              defaults to the first item's count
//   Rewards/achievements.json  {"completeBookRewardItem": [...], "premiumOutfitRewardItem":
//                              [...], "premiumChoiceRewardItem": [...],
//                              "normalChoiceRewardItem": [...]}  a bad list stays empty
//   Rewards/coinexchange.json  {"offers": [{"itemID": 1, "cost": 40, "itemList": [...],
//                              "itemSprite": "UI/Icons/ruby.png", "itemDesc": "text key",
//                              "itemPurchaseLimit": 3, "dailyReset": true,
//                              "weeklyReset": false}]}
//                              a price of 1 or more; a limit of 1 or more for a daily or
//                              weekly offer; a bad or repeated offer is left out
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"
#include "playerdata/DefinitionManager.h"
#include "rewards/DailyLoginRewardManager.h"
#include "rewards/DailyMissionManager.h"
#include "store/CoinExchangeSlot.h"

namespace engine {
class ContentFolder;
}

inline constexpr std::string_view kDailyLoginFile = "Rewards/dailylogin.json";
inline constexpr std::string_view kMemberRewardFile = "Rewards/memberreward.json";
inline constexpr std::string_view kMissionFile = "Rewards/missions.json";
inline constexpr std::string_view kAchievementFile = "Rewards/achievements.json";
inline constexpr std::string_view kCoinExchangeFile = "Rewards/coinexchange.json";

struct AchievementRewardLists {
    std::vector<DefinitionManager::Item> completeBook;
    std::vector<DefinitionManager::Item> premiumOutfit;
    std::vector<DefinitionManager::Item> premiumChoice;
    std::vector<DefinitionManager::Item> normalChoice;
};

// Each reads its file from `content` (null: the world has none, logged).
std::vector<DailyLoginRewardManager::RewardDetails> ReadDailyLoginRewards(
    const engine::ContentFolder* content, std::string_view path = kDailyLoginFile);
std::vector<DefinitionManager::Item> ReadMemberReward(const engine::ContentFolder* content,
                                                      std::string_view path = kMemberRewardFile);
std::vector<DailyMissionManager::DailyMissionStruct> ReadDailyMissions(
    const engine::ContentFolder* content, std::string_view path = kMissionFile);
AchievementRewardLists ReadAchievementRewards(const engine::ContentFolder* content,
                                              std::string_view path = kAchievementFile);
std::vector<CoinExchangeOffer> ReadCoinExchangeOffers(const engine::ContentFolder* content,
                                                      std::string_view path = kCoinExchangeFile);

// How an item is pictured on the reward panels and rows: its picture's path, and the
// sprite of it from the world's picture library.
std::string_view RewardItemIcon(DefinitionManager::ItemType _itemType);
engine::Sprite RewardItemSprite(DefinitionManager::ItemType _itemType);
