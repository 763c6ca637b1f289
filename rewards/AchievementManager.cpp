/*
 * Keeps the records of book and counter achievements and pays their rewards. The progress lives in
 * PlayerPrefManager; this class holds only the reward lists and works out from the stored numbers
 * what is due. The three counters share one set of methods, and a table of member function
 * pointers tells these which records to read and raise. A claim checks that the store and the item
 * obtainer exist, asks whether the reward is due, then writes the record, grants the items and
 * reports the code.
 */
#include "rewards/AchievementManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "playerdata/CountMath.h"
#include "playerdata/ItemObtainer.h"
#include "playerdata/PlayerPrefManager.h"
#include "services/AnalyticsManager.h"

namespace {

using Counter = AchievementManager::Counter;

// What makes each counter: its step, its analytics prefix, its name in messages and its
// records.
struct CounterRule {
    // How many events one tier takes; tier t is reached at t times this number.
    int32_t step;
    const char* codePrefix;
    const char* name;
    // The four pointers below name PlayerPrefManager methods and need a store object to be called
    // on, as in (prefs->*rule.tierUp)().
    int32_t (PlayerPrefManager::*readCount)() const;
    void (PlayerPrefManager::*countUp)();
    int32_t (PlayerPrefManager::*readTier)() const;
    void (PlayerPrefManager::*tierUp)();
};

// The enum value is the index into the table, so the rows must stand in the order of Counter. A
// counter added to the enum needs its row at the same position, or the lookup reads another
// counter's records or runs past the end.
const CounterRule& RuleOf(Counter counter) {
    static const CounterRule rules[] = {
        {AchievementManager::kPremiumOutfitStep, "501_", "premium outfit",
         &PlayerPrefManager::ReadAchievementUnlockPremiumOutfit,
         &PlayerPrefManager::SetAchievementUnlockPremiumOutfit,
         &PlayerPrefManager::ReadAchievementNextTierUnlockPremiumOutfit,
         &PlayerPrefManager::SetAchievementNextTierUnlockPremiumOutfit},
        {AchievementManager::kPremiumChoiceStep, "502_", "premium choice",
         &PlayerPrefManager::ReadAchievementUnlockPremiumChoice,
         &PlayerPrefManager::SetAchievementUnlockPremiumChoice,
         &PlayerPrefManager::ReadAchievementNextTierUnlockPremiumChoice,
         &PlayerPrefManager::SetAchievementNextTierUnlockPremiumChoice},
        {AchievementManager::kNormalChoiceStep, "503_", "normal choice",
         &PlayerPrefManager::ReadAchievementUnlockNormalChoice,
         &PlayerPrefManager::SetAchievementUnlockNormalChoice,
         &PlayerPrefManager::ReadAchievementNextTierUnlockNormalChoice,
         &PlayerPrefManager::SetAchievementNextTierUnlockNormalChoice},
    };
    return rules[static_cast<size_t>(counter)];
}

// Used by the calls that change something, which pass a message for a missing store. The read
// methods take the instance directly and fall back to a default instead.
PlayerPrefManager* Store() {
    return engine::Required<PlayerPrefManager>(
        "AchievementManager: no PlayerPrefManager, achievements are not counted");
}

// Gives the tier exactly as saved, so it can be below 1; ReadNextTier is the corrected form.
// Without a store it is 1, and as ReadCount is then 0, no tier counts as reached.
int32_t StoredTier(Counter counter) {
    const PlayerPrefManager* prefs = PlayerPrefManager::instance;
    return prefs ? (prefs->*RuleOf(counter).readTier)() : 1;
}

// The claim's analytics report.
void ReportAchievement(const std::string& code) {
    if (AnalyticsManager::instance) AnalyticsManager::instance->AnalyticsAchievement(code);
    engine::LogInfo("AchievementManager: achievement {} claimed", code);
}

}  // namespace

// ------------------------------------------------------------------ books

void AchievementManager::Achievement_Set_CompleteBook(int32_t _bookID) {
    PlayerPrefManager* prefs = Store();
    // Replaying a book's last chapter changes nothing.
    if (prefs && !Achievement_Read_CompleteBook(_bookID))
        prefs->SetAchievementCompleteBook(_bookID);
}

// Only a stored value of exactly 1 counts as completed, and without a store no book does.
bool AchievementManager::Achievement_Read_CompleteBook(int32_t _bookID) const {
    const PlayerPrefManager* prefs = PlayerPrefManager::instance;
    return prefs && prefs->ReadAchievementCompleteBook(_bookID) == 1;
}

// Without a store this says unclaimed, but the book then also reads as not completed, so it does
// not become claimable.
bool AchievementManager::AchievementClaim_Read_CompleteBook(int32_t _bookID) const {
    const PlayerPrefManager* prefs = PlayerPrefManager::instance;
    return prefs && prefs->ReadAchievementClaimCompleteBook(_bookID) == 1;
}

bool AchievementManager::ReadClaimable_CompleteBook(int32_t _bookID) const {
    return !completeBookRewardItem.empty() && Achievement_Read_CompleteBook(_bookID) &&
           !AchievementClaim_Read_CompleteBook(_bookID);
}

// The two digits are a least width: 7 gives "07" and 123 gives "123".
std::string AchievementManager::BookAchievementCode(int32_t _bookID) {
    return fmt::format("{:02}", _bookID);
}

// Both helpers are looked up before anything is written, so a missing obtainer cannot leave a book
// marked as claimed with nothing granted.
bool AchievementManager::RewardPlayer_CompleteBook(int32_t _bookID) {
    PlayerPrefManager* prefs = Store();
    ItemObtainer* obtainer = engine::Required<ItemObtainer>(
        "AchievementManager: no ItemObtainer, the achievement stays claimable");
    if (!prefs || !obtainer) return false;
    // Asked again here because the row's button shows the state of its last assignment, which may
    // no longer hold.
    if (!ReadClaimable_CompleteBook(_bookID)) {
        engine::LogInfo("AchievementManager: book {} has no reward due; nothing is paid", _bookID);
        return false;
    }
    // The claim and the grant in one frame: the store commits both or neither.
    prefs->SetAchievementClaimCompleteBook(_bookID);
    obtainer->AddItemToPlayerInventory(completeBookRewardItem);
    ReportAchievement(BookAchievementCode(_bookID));
    return true;
}

// ------------------------------------------------------------------ counters

int32_t AchievementManager::ReadCount(Counter _counter) const {
    const PlayerPrefManager* prefs = PlayerPrefManager::instance;
    return prefs ? (prefs->*RuleOf(_counter).readCount)() : 0;
}

int32_t AchievementManager::ReadNextTier(Counter _counter) const {
    return std::max(StoredTier(_counter), 1);
}

// The product is formed in 64 bits before ClampCount brings it back to 32. A stored tier of
// 100000000 with a step of 30 gives 3000000000, which would overflow an int32_t.
int32_t AchievementManager::ReadNextCount(Counter _counter) const {
    return ClampCount(static_cast<int64_t>(ReadNextTier(_counter)) * RuleOf(_counter).step);
}

// At tier 2 of premium outfits the target is 2 x 5 = 10, so a count of 9 is not enough and 10 is.
bool AchievementManager::ReadTierCompleted(Counter _counter) const {
    return ReadCount(_counter) >= ReadNextCount(_counter);
}

// Tests the stored tier and not ReadNextTier, which lifts a bad value to 1 and would make it look
// claimable.
bool AchievementManager::ReadClaimable(Counter _counter) const {
    return !RewardList(_counter).empty() && StoredTier(_counter) >= 1 &&
           ReadTierCompleted(_counter);
}

// Returns a reference to the manager's own list, so it must not be kept longer than the manager.
// Normal choices leave the switch and share the final return, which gives the function a result on
// every path.
const std::vector<DefinitionManager::Item>& AchievementManager::RewardList(Counter _counter) const {
    switch (_counter) {
        case Counter::PremiumOutfit:
            return premiumOutfitRewardItem;
        case Counter::PremiumChoice:
            return premiumChoiceRewardItem;
        case Counter::NormalChoice:
            break;
    }
    return normalChoiceRewardItem;
}

void AchievementManager::CountUp(Counter _counter) {
    if (PlayerPrefManager* prefs = Store()) (prefs->*RuleOf(_counter).countUp)();
}

// Pays one tier per call, however far the count has run ahead. With 12 premium outfits at tier 1,
// the first call pays tier 1 (target 5), the second tier 2 (target 10), and a third pays nothing
// because tier 3 needs 15.
bool AchievementManager::RewardPlayer(Counter _counter) {
    const CounterRule& rule = RuleOf(_counter);
    PlayerPrefManager* prefs = Store();
    ItemObtainer* obtainer = engine::Required<ItemObtainer>(
        "AchievementManager: no ItemObtainer, the achievement stays claimable");
    if (!prefs || !obtainer) return false;
    // Read once before the record is raised, so the log lines and the analytics code name the tier
    // being paid, not the one after it.
    const int32_t tier = StoredTier(_counter);
    if (tier < 1) {
        // Raising such a tier by one would leave it claimable again at once.
        engine::LogError(
            "AchievementManager: the stored {} tier is {}, not a tier; nothing is paid", rule.name,
            tier);
        return false;
    }
    if (!ReadClaimable(_counter)) {
        engine::LogInfo("AchievementManager: {} tier {} is not due; nothing is paid", rule.name,
                        tier);
        return false;
    }
    // The grant and the next tier in one frame: the store commits both or neither.
    obtainer->AddItemToPlayerInventory(RewardList(_counter));
    // Joins prefix and tier: the first premium outfit tier is reported as "501_1".
    ReportAchievement(fmt::format("{}{}", rule.codePrefix, tier));
    (prefs->*rule.tierUp)();
    return true;
}

// The named calls, each one counter.
void AchievementManager::Achievement_Set_UnlockPremiumOutfit() {
    CountUp(Counter::PremiumOutfit);
}
int32_t AchievementManager::Achievement_Read_UnlockPremiumOutfit() const {
    return ReadCount(Counter::PremiumOutfit);
}
int32_t AchievementManager::ReadNextTier_UnlockPremiumOutfit() const {
    return ReadNextTier(Counter::PremiumOutfit);
}
int32_t AchievementManager::ReadNextCount_UnlockPremiumOutfit() const {
    return ReadNextCount(Counter::PremiumOutfit);
}
bool AchievementManager::ReadTierCompleted_UnlockPremiumOutfit() const {
    return ReadTierCompleted(Counter::PremiumOutfit);
}
bool AchievementManager::RewardPlayer_UnlockPremiumOutfit() {
    return RewardPlayer(Counter::PremiumOutfit);
}

void AchievementManager::Achievement_Set_UnlockPremiumChoice() {
    CountUp(Counter::PremiumChoice);
}
int32_t AchievementManager::Achievement_Read_UnlockPremiumChoice() const {
    return ReadCount(Counter::PremiumChoice);
}
int32_t AchievementManager::ReadNextTier_UnlockPremiumChoice() const {
    return ReadNextTier(Counter::PremiumChoice);
}
int32_t AchievementManager::ReadNextCount_UnlockPremiumChoice() const {
    return ReadNextCount(Counter::PremiumChoice);
}
bool AchievementManager::ReadTierCompleted_UnlockPremiumChoice() const {
    return ReadTierCompleted(Counter::PremiumChoice);
}
bool AchievementManager::RewardPlayer_UnlockPremiumChoice() {
    return RewardPlayer(Counter::PremiumChoice);
}

void AchievementManager::Achievement_Set_UnlockNormalChoice() {
    CountUp(Counter::NormalChoice);
}
int32_t AchievementManager::Achievement_Read_UnlockNormalChoice() const {
    return ReadCount(Counter::NormalChoice);
}
int32_t AchievementManager::ReadNextTier_UnlockNormalChoice() const {
    return ReadNextTier(Counter::NormalChoice);
}
// The total needed since counting began, not the number still missing: 60 at tier 2, even when 45
// are already counted.
int32_t AchievementManager::ReadNextCount_UnlockNormalChoice() const {
    return ReadNextCount(Counter::NormalChoice);
}
bool AchievementManager::ReadTierCompleted_UnlockNormalChoice() const {
    return ReadTierCompleted(Counter::NormalChoice);
}
// After 95 normal choices from tier 1, three calls pay (targets 30, 60 and 90) and the fourth
// returns false, as tier 4 needs 120.
bool AchievementManager::RewardPlayer_UnlockNormalChoice() {
    return RewardPlayer(Counter::NormalChoice);
}
