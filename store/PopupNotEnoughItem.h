#pragma once
// The popup that tells the player they lack gems or keys, with a way to the shop. Its
// shop button always opens the shop at the gems, also from the key message. Every
// shortage of the game opens it: paid choices and chat replies, the outfit chooser,
// the profile shop (gems) and a locked chapter (keys).
#include "engine/core/Singleton.h"

namespace engine {
class GameObject;
}

class PopupNotEnoughItem : public engine::SceneSingleton<PopupNotEnoughItem> {
  public:
    // Editor fields: the popup and its two messages (one shown at a time).
    engine::GameObject* notEnoughItemPanel = nullptr;
    engine::GameObject* notEnoughGemPanel = nullptr;
    engine::GameObject* notEnoughKeyPanel = nullptr;

    void EnableNotEnoughItemPanel(bool _stat, bool _isGem);
    // Leaves the book page (in the library), hides the popup, opens the shop at the gems.
    void ButtonShop();
    void ButtonClosePanel();

  protected:
    void Awake() override;
};
