/*
 * Ties the title screen's tap to one run of the asset step and then hands over to SceneController,
 * going straight there when no AddressableManager exists.
 */
#include "library/LoginScene.h"

#include "assets/AddressableManager.h"
#include "assets/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "library/SceneController.h"

namespace {
constexpr int kTargetFrameRate = 60;
constexpr std::string_view kTitleMusic = "foreplay";
constexpr std::string_view kLibraryScene = "Library";
}  // namespace

void LoginScene::Awake() {
    GetWorld().clock.targetFrameRate = kTargetFrameRate;
}

void LoginScene::Start() {
    if (AudioManager::instance) AudioManager::instance->FadeBGM(true, kTitleMusic);
}

void LoginScene::ButtonLogin() {
    // The flag is static and set before HandleAssets is called, so a second tap returns here even
    // while the first asset step is still going on.
    if (loginInitiate) return;
    loginInitiate = true;
    if (AddressableManager::instance) {
        AddressableManager::instance->HandleAssets();
        return;
    }
    // Nothing would ever call back: go on as if the assets were checked.
    engine::LogWarning("LoginScene: no AddressableManager; the assets are not checked");
    ProceedAfterAssets();
}

void LoginScene::ProceedAfterAssets() {
    if (!SceneController::instance) {
        engine::LogError("LoginScene: no SceneController; the library cannot load");
        return;
    }
    SceneController::instance->LoadScene(kLibraryScene);
}
