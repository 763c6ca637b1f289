#pragma once
// The library's mission page (navigation page 3): a tab bar over three pages, the daily
// missions (0), the coin exchange (1) and the achievements (2). Opening the page always
// shows the missions; pressing the tab already shown does nothing. The mission rows are
// made when the library starts, one per authored mission, in list order.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class DailyMissionSlot;

class DailyMissionDisplayManager : public engine::SceneSingleton<DailyMissionDisplayManager> {
  public:
    static constexpr int32_t kMissionTab = 0;
    static constexpr int32_t kExchangeTab = 1;
    static constexpr int32_t kAchievementTab = 2;

    // Editor fields.
    engine::GameObject* mainPanel = nullptr;
    engine::GameObject* dailyMissionPanel = nullptr;
    engine::Image* dailyMissionNav = nullptr;
    engine::Image* exchangeNav = nullptr;
    engine::Image* achievementNav = nullptr;
    engine::Sprite navOn;
    engine::Sprite navOff;
    // The tabs' words, in tab order, and their colours on the selected and the other tabs.
    std::array<engine::Text*, 3> navText{};
    engine::Color navOnTextColor = engine::Color::White();
    engine::Color navOffTextColor = engine::Color::White();
    engine::Template dailyMissionSlotPrefab;
    engine::GameObject* dailyMissionSlotSpawnPos = nullptr;

    std::vector<DailyMissionSlot*> dailyMissionSlots;
    int32_t currentNavIndex = -1;

    // One row per mission of DailyMissionManager's list.
    void InitializeMissionDisplay();
    // Shows the page on the missions tab (refreshing the coin count), or hides it.
    void EnableMainPanel(bool _stat);
    void EnableDailyMissionPanel(bool _stat);
    void ButtonMissionNav(int32_t _stat);
    // Shows one tab's page: 0, 1 or 2; other values log a warning.
    void EnableNavStat(int32_t _stat);
    void RefreshAllDailyMissionSlots();

  protected:
    void Start() override;
};
