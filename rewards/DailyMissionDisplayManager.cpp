/*
 * Builds the mission rows from DailyMissionManager's list, then switches the page between three
 * tabs. The rows are kept in dailyMissionSlots so that one call can redraw them all after a claim.
 * Tab changes go through EnableNavStat, which hides the three pages, shows one and repaints the
 * tab bar, with currentNavIndex holding the last value asked for. The exchange and achievement
 * pages belong to other managers, and each is skipped when its manager is absent.
 */
#include "rewards/DailyMissionDisplayManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/AchievementDisplayManager.h"
#include "rewards/DailyMissionManager.h"
#include "rewards/DailyMissionSlot.h"
#include "store/CoinExchangeManager.h"

void DailyMissionDisplayManager::Start() {
    InitializeMissionDisplay();
}

void DailyMissionDisplayManager::InitializeMissionDisplay() {
    DailyMissionManager* missions = engine::Required<DailyMissionManager>(
        "DailyMissionDisplayManager: no DailyMissionManager, the mission list is empty");
    if (!missions) return;
    if (!dailyMissionSlotPrefab) {
        engine::LogError("DailyMissionDisplayManager: no mission row template; the list is empty");
        return;
    }
    for (const DailyMissionManager::DailyMissionStruct& mission :
         missions->ReadDailyMissionList()) {
        // Rows are appended and the list is not cleared first, so this must run once per scene or
        // each mission gets a second row.
        engine::GameObject* row =
            GetWorld().Instantiate(dailyMissionSlotPrefab, dailyMissionSlotSpawnPos,
                                   "Mission" + std::to_string(mission.missionID));
        auto* slot = row ? row->GetComponent<DailyMissionSlot>() : nullptr;
        if (!slot) continue;
        slot->InitializeDailyMissionSlot(mission);
        dailyMissionSlots.push_back(slot);
    }
}

void DailyMissionDisplayManager::EnableMainPanel(bool _stat) {
    if (mainPanel) mainPanel->SetActive(_stat);
    // Hiding leaves currentNavIndex alone. Reopening after tab 2 therefore switches back to 0,
    // while reopening after tab 0 finds its page still set up and returns early.
    if (!_stat) return;
    if (CoinExchangeManager::instance) CoinExchangeManager::instance->RefreshCoinDisplay();
    EnableNavStat(kMissionTab);
}

void DailyMissionDisplayManager::EnableDailyMissionPanel(bool _stat) {
    if (dailyMissionPanel) dailyMissionPanel->SetActive(_stat);
}

void DailyMissionDisplayManager::ButtonMissionNav(int32_t _stat) {
    EnableNavStat(_stat);
}

void DailyMissionDisplayManager::EnableNavStat(int32_t _stat) {
    if (_stat == currentNavIndex) return;
    // Stored before the range check, so a repeated bad value warns once and leaves the pages as
    // they were.
    currentNavIndex = _stat;
    if (_stat < kMissionTab || _stat > kAchievementTab) {
        engine::LogWarning("DailyMissionManager Nav button: incorrect stat");
        return;
    }
    CoinExchangeManager* exchange = CoinExchangeManager::instance;
    AchievementDisplayManager* achievements = AchievementDisplayManager::instance;
    EnableDailyMissionPanel(false);
    if (exchange) exchange->EnableCoinExchangePanel(false);
    if (achievements) achievements->EnableAchievementPanel(false);
    switch (_stat) {
        case kMissionTab:
            EnableDailyMissionPanel(true);
            break;
        case kExchangeTab:
            if (exchange) exchange->EnableCoinExchangePanel(true);
            break;
        default:
            if (achievements) achievements->EnableAchievementPanel(true);
            break;
    }
    // This order must match the tab constants and navText, because one index picks from both.
    engine::Image* tabs[] = {dailyMissionNav, exchangeNav, achievementNav};
    for (int32_t i = 0; i < 3; ++i) {
        const bool selected = i == _stat;
        if (tabs[i]) tabs[i]->sprite = selected ? navOn : navOff;
        if (engine::Text* text = navText[static_cast<size_t>(i)])
            text->color = selected ? navOnTextColor : navOffTextColor;
    }
}

void DailyMissionDisplayManager::RefreshAllDailyMissionSlots() {
    for (DailyMissionSlot* slot : dailyMissionSlots)
        if (slot) slot->RefreshMissionSlotData();
}
