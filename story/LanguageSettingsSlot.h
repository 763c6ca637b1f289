#pragma once
// One language button of the settings screen. Its selection mark shows while its
// language is the player's; a tap makes it the player's language.
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
}

class LanguageSettingsSlot : public engine::Behaviour {
  public:
    // Editor fields.
    int32_t languageIndex = 0;                    // the language this button selects
    engine::GameObject* selectedImage = nullptr;  // the selection mark

    // Shows the mark exactly when languageIndex is the current language (hidden when
    // there is no LanguageManager to ask).
    void RefreshSelected();
    // Button handler: makes languageIndex the player's language; every language
    // button then moves its mark.
    void ButtonChangeLanguageIndex();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    // The LanguageManager outlives the screen: the slot follows its language changes
    // (a tap on another button, the debug console) until the slot is destroyed.
    int languageListener = 0;
};
