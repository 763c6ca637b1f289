#pragma once
// The title screen's script: plays the title music, and on the player's tap starts the
// asset step (AddressableManager.HandleAssets), which calls ProceedAfterAssets once the
// assets are ready; that loads the library behind the loading screen.
#include "engine/core/Singleton.h"

namespace engine {
class GameObject;
}

class LoginScene : public engine::SceneSingleton<LoginScene> {
  public:
    // The asset step has been started in this run of the game (never reset, so a
    // second tap, or a second visit to the title, starts no second one).
    static inline bool loginInitiate = false;

    // Editor field: the splash picture (shown by the scene; not used here).
    engine::GameObject* SplashScreen = nullptr;

    // The tap-to-start button.
    void ButtonLogin();
    // The assets are ready: the library loads.
    void ProceedAfterAssets();

  protected:
    void Awake() override;
    void Start() override;
};
