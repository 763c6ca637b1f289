#pragma once
// Achievements for long-term play: one per available book (completing it), and three
// tiered counters whose next tier comes every 5 premium outfits, every 5 premium
// choices and every 30 normal choices. The story reports the events; the achievement
// rows of the mission panel ask the questions below and claim.
//
// A tier t is the next one to claim; it is reached when the count is at least t x step.
// Claiming raises t by one and never lowers the count. The same authored reward is paid
// for every book and for every tier of a counter. A claim pays only what is due (a
// completed, unclaimed book; a reached tier) and writes its record in the same frame as
// the grant; a claim that is not due, or one whose reward list is empty, is logged and
// pays nothing, so nothing is paid twice and nothing earned is used up for nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "playerdata/DefinitionManager.h"

class AchievementManager : public engine::PersistentSingleton<AchievementManager> {
  public:
    static constexpr std::string_view duplicateMessage =
        "AchievementManager already exists, destory object";
    static constexpr int32_t kPremiumOutfitStep = 5;
    static constexpr int32_t kPremiumChoiceStep = 5;
    static constexpr int32_t kNormalChoiceStep = 30;

    // Editor fields: the rewards (empty until the scene gives them).
    std::vector<DefinitionManager::Item> completeBookRewardItem;
    std::vector<DefinitionManager::Item> premiumOutfitRewardItem;
    std::vector<DefinitionManager::Item> premiumChoiceRewardItem;
    std::vector<DefinitionManager::Item> normalChoiceRewardItem;

    // --- books ---
    // Records the book as completed (the interpreter, at a book's last chapter).
    void Achievement_Set_CompleteBook(int32_t _bookID);
    bool Achievement_Read_CompleteBook(int32_t _bookID) const;
    bool AchievementClaim_Read_CompleteBook(int32_t _bookID) const;
    // Completed and not claimed, with a reward to give.
    bool ReadClaimable_CompleteBook(int32_t _bookID) const;
    bool RewardPlayer_CompleteBook(int32_t _bookID);

    // --- premium outfits (an outfit with a price above 0 confirmed) ---
    void Achievement_Set_UnlockPremiumOutfit();
    int32_t Achievement_Read_UnlockPremiumOutfit() const;
    int32_t ReadNextTier_UnlockPremiumOutfit() const;
    int32_t ReadNextCount_UnlockPremiumOutfit() const;  // tier x step
    bool ReadTierCompleted_UnlockPremiumOutfit() const;
    bool RewardPlayer_UnlockPremiumOutfit();

    // --- premium choices (a choice costing 1 gem or more, first taken) ---
    void Achievement_Set_UnlockPremiumChoice();
    int32_t Achievement_Read_UnlockPremiumChoice() const;
    int32_t ReadNextTier_UnlockPremiumChoice() const;
    int32_t ReadNextCount_UnlockPremiumChoice() const;
    bool ReadTierCompleted_UnlockPremiumChoice() const;
    bool RewardPlayer_UnlockPremiumChoice();

    // --- normal choices (a free choice, first taken) ---
    void Achievement_Set_UnlockNormalChoice();
    int32_t Achievement_Read_UnlockNormalChoice() const;
    int32_t ReadNextTier_UnlockNormalChoice() const;
    int32_t ReadNextCount_UnlockNormalChoice() const;
    bool ReadTierCompleted_UnlockNormalChoice() const;
    bool RewardPlayer_UnlockNormalChoice();

    // The code a claim reports to analytics: the book ID in two digits ("07"), or a
    // counter's prefix and the tier paid ("502_1").
    static std::string BookAchievementCode(int32_t _bookID);

    // The three counters, for the rows and the table behind the calls above.
    enum class Counter { PremiumOutfit, PremiumChoice, NormalChoice };
    int32_t ReadCount(Counter _counter) const;
    // The next tier; 1 also for a stored tier below 1, which cannot be claimed.
    int32_t ReadNextTier(Counter _counter) const;
    int32_t ReadNextCount(Counter _counter) const;
    bool ReadTierCompleted(Counter _counter) const;
    // Reached, claimable (a stored tier of 1 or more) and with a reward to give.
    bool ReadClaimable(Counter _counter) const;
    const std::vector<DefinitionManager::Item>& RewardList(Counter _counter) const;
    bool RewardPlayer(Counter _counter);
    void CountUp(Counter _counter);
};
