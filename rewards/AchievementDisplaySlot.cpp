/*
 * Shows one achievement and lets the player claim it. AssignSlotData is the centre: it asks
 * AchievementManager for the count, target, claim state and reward, then writes them to the row's
 * widgets. A claim goes to the manager and then runs AssignSlotData again, so the row redraws from
 * the stored records and keeps no progress of its own. RefreshLanguage rewrites only the
 * description, also each time the row is enabled.
 */
#include "rewards/AchievementDisplaySlot.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "library/UiText.h"
#include "rewards/AchievementManager.h"
#include "rewards/RewardContent.h"
#include "story/BookDatabase.h"

namespace {

using SlotType = AchievementDisplaySlot::AchievementSlotType;
using Counter = AchievementManager::Counter;

// Splits the row types in two: a counter for the three tiered ones, nothing for BookComplete and
// Empty, which callers must handle apart.
std::optional<Counter> CounterOf(SlotType type) {
    switch (type) {
        case SlotType::PremiumOutfit:
            return Counter::PremiumOutfit;
        case SlotType::PremiumChoice:
            return Counter::PremiumChoice;
        case SlotType::NormalChoice:
            return Counter::NormalChoice;
        default:
            return std::nullopt;
    }
}

}  // namespace

// The button goes off before anything else, so each early return below leaves a row that cannot be
// pressed. The type and book are stored next because RefreshLanguage and the claim button read
// them later.
void AchievementDisplaySlot::AssignSlotData(AchievementSlotType _slotType, int32_t _bookID) {
    if (claimButton) claimButton->interactable = false;
    currentSlotType = _slotType;
    bookID = _bookID;
    AchievementManager* achievements = AchievementManager::instance;
    if (!achievements) {
        engine::LogError("AchievementDisplaySlot: no AchievementManager; the row is hidden");
        Object().SetActive(false);
        return;
    }
    // Points at a list owned by the manager. Both branches that reach the drawing code set it, so
    // it is not null there.
    const std::vector<DefinitionManager::Item>* rewards = nullptr;
    bool claimable = false;
    // A book keeps this target of 1, so its row reads "0 / 1" or "1 / 1"; a counter replaces both
    // numbers.
    int64_t count = 0, target = 1;
    if (_slotType == SlotType::BookComplete) {
        if (_bookID == -1) {
            engine::LogError("Achievement display slot, book complete require book id");
            Object().SetActive(false);
            return;
        }
        if (achievements->AchievementClaim_Read_CompleteBook(_bookID)) {
            Object().SetActive(false);
            return;
        }
        count = achievements->Achievement_Read_CompleteBook(_bookID) ? 1 : 0;
        claimable = achievements->ReadClaimable_CompleteBook(_bookID);
        rewards = &achievements->completeBookRewardItem;
    } else if (std::optional<Counter> counter = CounterOf(_slotType)) {
        count = achievements->ReadCount(*counter);
        target = achievements->ReadNextCount(*counter);
        claimable = achievements->ReadClaimable(*counter);
        rewards = &achievements->RewardList(*counter);
    } else {
        // An Empty row has no achievement to draw: its button stays off and its texts are left as
        // they were.
        return;
    }
    if (claimButton) claimButton->interactable = claimable;
    // The last claimable row assigned ends up first.
    if (claimable) Object().SetSiblingIndex(0);
    RefreshLanguage(_slotType);
    if (achievementProgress) achievementProgress->text = fmt::format("{} / {}", count, target);
    // The bar takes the share reached, so 3 of 5 gives 0.6. A target of 0 or less gives a full bar
    // instead of a division by zero.
    if (progressSlider)
        progressSlider->SetValueWithoutNotify(
            target > 0 ? static_cast<float>(count) / static_cast<float>(target) : 1.0f);
    // An empty list (a refused content file) shows no amount and cannot be claimed.
    if (rewardAmount)
        rewardAmount->text = rewards->empty() ? "" : std::to_string(rewards->front().itemCount);
    if (rewardIcon) {
        rewardIcon->SetEnabled(!rewards->empty());
        if (!rewards->empty()) rewardIcon->sprite = RewardItemSprite(rewards->front().itemType);
    }
}

// The type comes from the argument but the book from the bookID field, so that field must be set
// before this is called for a book.
void AchievementDisplaySlot::RefreshLanguage(AchievementSlotType _slotType) {
    if (!achievementContent) return;
    switch (_slotType) {
        case SlotType::BookComplete: {
            // Stays empty when the catalogue is missing or does not give the book, and the
            // sentence is then filled with an empty name.
            std::string name;
            if (BookDatabase::instance)
                if (auto book = BookDatabase::instance->ReadBookData(bookID)) name = book->bookName;
            achievementContent->text =
                FillPlaceholder(ReadUiText("Achievement_CompleteBook"), "{0}", name);
            break;
        }
        case SlotType::PremiumOutfit:
            achievementContent->text = ReadUiText("Achievement_PremiumOutfit");
            break;
        case SlotType::PremiumChoice:
            achievementContent->text = ReadUiText("Achievement_PremiumChoice");
            break;
        case SlotType::NormalChoice:
            achievementContent->text = ReadUiText("Achievement_NormalChoice");
            break;
        case SlotType::Empty:
            break;
    }
}

// The result of the claim is not looked at, since the reassignment shows either outcome. With 12
// premium outfits at tier 1, paying leaves "12 / 10", still claimable as tier 2.
void AchievementDisplaySlot::ButtonClaimAchievement() {
    AchievementManager* achievements = AchievementManager::instance;
    if (!achievements) return;
    if (currentSlotType == SlotType::BookComplete)
        achievements->RewardPlayer_CompleteBook(bookID);
    else if (std::optional<Counter> counter = CounterOf(currentSlotType))
        achievements->RewardPlayer(*counter);
    AssignSlotData(currentSlotType, bookID);
}

// A row enabled before it was assigned still has the type Empty, for which RefreshLanguage writes
// nothing.
void AchievementDisplaySlot::OnEnable() {
    RefreshLanguage(currentSlotType);
}
