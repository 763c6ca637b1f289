#include "rewards/DailyLoginRewardManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "library/UiText.h"
#include "playerdata/DateTimeManager.h"
#include "playerdata/ItemObtainer.h"
#include "playerdata/PlayerPrefManager.h"
#include "rewards/DailyDate.h"

namespace {

constexpr std::string_view kOwner = "DailyLoginRewardManager";
constexpr int32_t kLastDay = DailyLoginRewardManager::kCalendarDays - 1;

void ShowEach(const std::vector<engine::GameObject*>& objects, auto&& shown) {
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i]) objects[i]->SetActive(shown(static_cast<int32_t>(i)));
}

}  // namespace

void DailyLoginRewardManager::Start() {
    ResetDailyRewardStat();
    if (!CalendarReady()) {
        engine::LogError(
            "DailyLoginRewardManager: the calendar has {} days, not {}; it is not shown",
            rewardDetailList.size(), kCalendarDays);
        return;
    }
    EnableDailyLoginPanel(isNewDay);
}

void DailyLoginRewardManager::ResetDailyRewardStat() {
    PlayerPrefManager* prefs = engine::Required<PlayerPrefManager>(
        "DailyLoginRewardManager: no PlayerPrefManager, no day is due");
    if (!prefs) {
        isNewDay = false;
        return;
    }
    lastObtainDate = prefs->ReadDailyLoginLastObtainDateTime();
    isNewDay = IsNewDaySince(lastObtainDate, kOwner, "last login reward");
    lastObtainDateNumber = prefs->ReadDailyLoginLastObtainDateNumber();
}

int32_t DailyLoginRewardManager::NextDayIndex() const {
    // Also for a stored index below -1 (an edited save): the next day must be one the
    // calendar has.
    if (lastObtainDateNumber >= kNeverClaimed && lastObtainDateNumber < kLastDay)
        return lastObtainDateNumber + 1;
    return 0;
}

void DailyLoginRewardManager::EnableDailyLoginPanel(bool _stat) {
    if (DailyLoginRewardPanel) DailyLoginRewardPanel->SetActive(_stat);
    if (!_stat) return;
    // The marks are those of the current round: a claim due after the seventh day
    // starts a new one, so it shows the calendar empty with the first day framed.
    const bool newRound = isNewDay && NextDayIndex() == 0;
    const int32_t claimedUpTo = newRound ? kNeverClaimed : lastObtainDateNumber;
    ShowEach(DailyLoginCompleteMark, [&](int32_t i) { return i <= claimedUpTo; });
    const int32_t next = isNewDay ? NextDayIndex() : kNeverClaimed;
    ShowEach(DailyLoginNextMark, [&](int32_t i) { return i == next; });
    if (claimText) claimText->text = isNewDay ? ReadUiText("DailyLogin_Claim") : "OK";
    for (size_t i = 0; i < dayLabels.size(); ++i)
        if (dayLabels[i])
            dayLabels[i]->text = ReadUiText("DailyLogin_Day", static_cast<int32_t>(i + 1));
}

void DailyLoginRewardManager::ButtonCloseLoginRewardPanel() {
    // A second press in the frame of a claim finds the day claimed and only closes.
    if (isNewDay && CalendarReady()) {
        PlayerPrefManager* prefs = PlayerPrefManager::instance;
        ItemObtainer* obtainer = engine::Required<ItemObtainer>(
            "DailyLoginRewardManager: no ItemObtainer, the day stays due");
        if (prefs && obtainer) {
            if (lastObtainDateNumber < kNeverClaimed || lastObtainDateNumber > kLastDay)
                engine::LogWarning(
                    "DailyLoginRewardManager: the stored calendar day {} is not one of 0 to {}; "
                    "the calendar starts again at its first day",
                    lastObtainDateNumber, kLastDay);
            const int32_t day = NextDayIndex();
            // The record and the grant in one frame: the store commits both or neither.
            lastObtainDateNumber = day;
            prefs->SetDailyLoginLastObtainDateNumber(day);
            prefs->SetDailyLoginLastObtainDateTime(DateTimeManager::NowText());
            obtainer->AddItemToPlayerInventory(
                rewardDetailList[static_cast<size_t>(day)].rewardContent);
            engine::LogInfo("DailyLoginRewardManager: day {} of the calendar claimed", day + 1);
            ResetDailyRewardStat();
        }
    }
    EnableDailyLoginPanel(false);
}
