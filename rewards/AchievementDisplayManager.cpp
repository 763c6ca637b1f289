/*
 * Fills a list with achievement rows once, in Start. Each row is a copy of the template placed
 * under spawnPos, and its slot component is told which achievement it stands for and works out the
 * rest itself. The counter rows are made before the book catalogue is looked up, so they appear
 * even without one.
 */
#include "rewards/AchievementDisplayManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "rewards/AchievementDisplaySlot.h"
#include "story/BookDatabase.h"

using SlotType = AchievementDisplaySlot::AchievementSlotType;

void AchievementDisplayManager::Start() {
    if (!displaySlotPrefab) {
        engine::LogError("AchievementDisplayManager: no row template; the list is empty");
        return;
    }
    auto add = [&](SlotType type, int32_t book, std::string name) {
        engine::GameObject* row =
            GetWorld().Instantiate(displaySlotPrefab, spawnPos, std::move(name));
        // A row that could not be made, or that lacks the slot component, is passed over and the
        // remaining rows are still added.
        if (auto* slot = row ? row->GetComponent<AchievementDisplaySlot>() : nullptr)
            slot->AssignSlotData(type, book);
    };
    add(SlotType::PremiumOutfit, -1, "PremiumOutfit");
    add(SlotType::PremiumChoice, -1, "PremiumChoice");
    add(SlotType::NormalChoice, -1, "NormalChoice");
    if (!BookDatabase::instance) {
        engine::LogError("AchievementDisplayManager: no book catalogue; no book achievements");
        return;
    }
    for (int32_t book : BookDatabase::instance->ReadAvailableBookIDList())
        add(SlotType::BookComplete, book, "Book" + std::to_string(book));
}

void AchievementDisplayManager::EnableAchievementPanel(bool _stat) {
    if (achievementPanel) achievementPanel->SetActive(_stat);
}
