/*
 * Decides whether the member's daily reward is due, opens its panel and pays it on a claim.
 * ReadMembershipRewardDue gates both the panel and the payment, so a panel left open cannot pay by
 * itself. The stored claim date is what marks the day as taken.
 */
#include "rewards/MembershipRewardManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "playerdata/DateTimeManager.h"
#include "playerdata/ItemObtainer.h"
#include "playerdata/MembershipManager.h"
#include "playerdata/PlayerPrefManager.h"
#include "rewards/DailyDate.h"

void MembershipRewardManager::Start() {
    if (membershipDailyRewardContent.empty())
        engine::LogError("MembershipRewardManager: no member reward; the panel is not shown");
    CheckMembershipRewardStatus();
}

bool MembershipRewardManager::ReadMembershipRewardDue() const {
    PlayerPrefManager* prefs = PlayerPrefManager::instance;
    MembershipManager* membership = MembershipManager::instance;
    // An empty reward counts as not due, so a claim never uses up the day for nothing.
    if (!prefs || !membership || membershipDailyRewardContent.empty()) return false;
    if (!membership->ReadMembershipActive()) return false;
    return IsNewDaySince(prefs->ReadMembershipRewardLastObtainDate(), "MembershipRewardManager",
                         "last member reward");
}

void MembershipRewardManager::CheckMembershipRewardStatus() {
    if (ReadMembershipRewardDue()) EnableMembershipRewardPanel(true);
}

void MembershipRewardManager::EnableMembershipRewardPanel(bool _stat) {
    if (membershipRewardPanel) membershipRewardPanel->SetActive(_stat);
}

void MembershipRewardManager::ButtonClaimMembershipReward() {
    // Asked again at the tap, because the day or the membership may have changed since the panel
    // opened. A true answer also means PlayerPrefManager::instance is set, which the update below
    // relies on.
    if (ReadMembershipRewardDue()) {
        if (ItemObtainer* obtainer = engine::Required<ItemObtainer>(
                "MembershipRewardManager: no ItemObtainer, the reward stays due")) {
            // The date and the grant in one frame: the store commits both or neither.
            PlayerPrefManager::instance->UpdateMembershipRewardLastObtainDate(
                DateTimeManager::NowText());
            obtainer->AddItemToPlayerInventory(membershipDailyRewardContent);
            engine::LogInfo("MembershipRewardManager: today's member reward claimed");
        }
    } else {
        engine::LogInfo("MembershipRewardManager: no member reward is due; the panel closes");
    }
    // Reached on every path; without an obtainer the panel closes but the date is untouched.
    EnableMembershipRewardPanel(false);
}
