#pragma once
// The library with its daily rewards, on the device clock: each Launch is a start of
// the game on a given local day (a new world on the same store, the clock set to that
// morning), as a player opening the app. The content folder holds the game's own
// rewards (content/Rewards), which a test may overwrite.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/platform/LocalDateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "playerdata/DateTimeManager.h"
#include "rewards/AchievementManager.h"
#include "rewards/DailyLoginRewardManager.h"
#include "rewards/DailyMissionDisplayManager.h"
#include "rewards/DailyMissionManager.h"
#include "rewards/MembershipRewardManager.h"
#include "store/CoinExchangeManager.h"
#include "tests/library/LibraryTestWorld.h"

namespace rewardstest {

inline constexpr const char* kLogin = "Canvas/DailyLogin";
inline constexpr const char* kLoginClaim = "Canvas/DailyLogin/Panel/Claim";
inline constexpr const char* kMember = "Canvas/MemberReward";
inline constexpr const char* kMemberClaim = "Canvas/MemberReward/Panel/Claim";
inline constexpr const char* kPage = "Canvas/Pages/Missions";

inline std::string MissionRow(int mission) {
    return std::string(kPage) + "/Daily/List/Viewport/Content/Mission" + std::to_string(mission);
}
inline std::string OfferRow(int offer) {
    return std::string(kPage) + "/Exchange/List/Viewport/Content/Offer" + std::to_string(offer);
}
inline std::string AchievementRow(const std::string& row) {
    return std::string(kPage) + "/Achievements/List/Viewport/Content/" + row;
}

class RewardsWorld : public librarytest::LibraryTestWorld {
  public:
    RewardsWorld() {
        // A player on their first day: nothing claimed yet.
        prefs.DeleteKey("DailyLoginRewardLastObtainTime");
    }

    // 09:00 (or the hour given) on a day of January 2027 (the 4th is a Monday), or of
    // any month with Date.
    static engine::LocalDateTime Date(int32_t year, int32_t month, int32_t day, int32_t hour = 9) {
        return {year, month, day, hour, 0, 0};
    }
    static engine::LocalDateTime January(int32_t day, int32_t hour = 9) {
        return Date(2027, 1, day, hour);
    }

    // A start of the game on that local time: the library opens (its first frame run).
    // With `loginTaken`, that day's login reward counts as claimed already (for tests of
    // what lies under the calendar).
    engine::HeadlessWorld& Launch(const engine::LocalDateTime& at, bool loginTaken = false) {
        Quit();
        W().Device().SetNow(engine::FromLocal(W().Device(), at));
        if (loginTaken) prefs.SetString("DailyLoginRewardLastObtainTime", DateText(at));
        return OpenLibrary();
    }
    // The device clock moves while the game runs.
    void SetClock(const engine::LocalDateTime& at) {
        W().Device().SetNow(engine::FromLocal(W().Device(), at));
    }
    // The library loads again (a visit in the same run).
    void Revisit() { W().LoadScene(scenes::kLibrarySceneName); }
    std::string DateText(const engine::LocalDateTime& at) {
        return DateTimeManager::FormatDate(engine::FromLocal(W().Device(), at));
    }

    bool Tap(std::string_view path) {
        const bool ok = W().Tap(path);
        EXPECT_TRUE(ok) << W().LastInputError();
        return ok;
    }
    bool Interactable(std::string_view path) {
        auto* selectable = W().Widget<engine::Selectable>(path);
        return selectable && selectable->IsInteractable();
    }
    float Bar(std::string_view path) {
        auto* slider = W().Widget<engine::Slider>(path);
        return slider ? slider->value() : -1;
    }
    // Opens the mission page on the given tab (0 missions, 1 exchange, 2 achievements).
    void OpenTab(int tab) {
        if (!Active(kPage)) Tap("Canvas/NavBar/Missions");
        const char* names[] = {"Daily", "Exchange", "Achievements"};
        if (tab != DailyMissionDisplayManager::instance->currentNavIndex)
            Tap(std::string(kPage) + "/Tabs/" + names[tab]);
    }

    int32_t Gems() { return prefs.GetInt("PlayerGem", 40); }
    int32_t Keys() { return prefs.GetInt("PlayerKey", 4); }
    int32_t Coins() { return prefs.GetInt("PlayerCoin", 0); }
    int32_t Progress(int mission) {
        return prefs.GetInt("DailyMissionProcess_" + std::to_string(mission), 0);
    }
    int32_t Claimed(int mission) {
        return prefs.GetInt("DailyMissionProcessClaimed_" + std::to_string(mission), 0);
    }
};

}  // namespace rewardstest
