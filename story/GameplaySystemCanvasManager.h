#pragma once
// The gameplay screen's top bar: the player's gem and key counts and a shop button.
// A WalletDisplay on the bar keeps the counts current after every wallet change.
#include "engine/core/Singleton.h"
#include "engine/core/WeakRef.h"

namespace engine {
class Text;
}
class WalletDisplay;

class GameplaySystemCanvasManager : public engine::SceneSingleton<GameplaySystemCanvasManager> {
  public:
    // Editor fields.
    engine::Text* playerGemCountText = nullptr;
    engine::Text* playerKeyCountText = nullptr;
    engine::WeakRef<WalletDisplay> walletDisplay;

    // Shows the current gem and key counts.
    void RefreshPlayerInventoryDisplay();
    void ButtonShop();

  protected:
    void Start() override;
};
