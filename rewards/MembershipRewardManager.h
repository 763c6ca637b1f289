#pragma once
// The member's daily reward. Its panel opens when the membership is active and today's
// reward has not been taken: when the library starts, and again after every purchase
// in the store (CheckMembershipRewardStatus), so a membership just bought pays at once.
// The panel opens again on every library visit until the reward is claimed.
#include <vector>

#include "engine/core/Singleton.h"
#include "playerdata/DefinitionManager.h"

namespace engine {
class GameObject;
}  // namespace engine

class MembershipRewardManager : public engine::SceneSingleton<MembershipRewardManager> {
  public:
    // Editor fields.
    std::vector<DefinitionManager::Item> membershipDailyRewardContent;
    engine::GameObject* membershipRewardPanel = nullptr;

    // Shows the panel when the reward is due; never hides it. The store calls this
    // after each completed purchase.
    void CheckMembershipRewardStatus();
    void EnableMembershipRewardPanel(bool _stat);
    // Pays today's reward when it is due (a second tap, or one after the membership
    // ran out, only closes the panel), then closes the panel.
    void ButtonClaimMembershipReward();

    // Active member, today's reward not taken, and a reward to give.
    bool ReadMembershipRewardDue() const;

  protected:
    void Start() override;
};
