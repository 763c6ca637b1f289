#include "assets/AddressableManager.h"

#include "engine/core/Log.h"
#include "library/LoginScene.h"

void AddressableManager::HandleAssets() {
    isDataReady = true;
    engine::LogInfo("AddressableManager: the game's assets ship with it; nothing to download");
    if (LoginScene::instance) LoginScene::instance->ProceedAfterAssets();
}
