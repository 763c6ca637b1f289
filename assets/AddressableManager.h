#pragma once
// The start-up asset step: what the title screen's tap sets going before the library
// loads. Every picture and figure ships with the game for now, so the step reports
// the assets ready at once (LoginScene.ProceedAfterAssets). The measured download
// with its size prompt, progress on the loading screen and version check takes over
// HandleAssets later; the title screen calls nothing else.
#include <string_view>

#include "engine/core/Singleton.h"

class AddressableManager : public engine::PersistentSingleton<AddressableManager> {
  public:
    static constexpr std::string_view duplicateMessage =
        "UnitPrefabAddressableManager already exists, destory object";

    // The assets are ready to use (never cleared during a run).
    bool isDataReady = false;

    // Checks (today: trusts) the game's assets, then lets the title screen go on.
    void HandleAssets();
};
