#pragma once
// The achievements tab of the mission page: when the library starts, one row each for
// premium outfits, premium choices and normal choices, then one per available book.
// Rows are evaluated when made and when claimed: a count that grows while the library
// is open shows at its next visit.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

class AchievementDisplayManager : public engine::SceneSingleton<AchievementDisplayManager> {
  public:
    // Editor fields.
    engine::GameObject* achievementPanel = nullptr;
    engine::Template displaySlotPrefab;
    engine::GameObject* spawnPos = nullptr;

    void EnableAchievementPanel(bool _stat);

  protected:
    void Start() override;
};
