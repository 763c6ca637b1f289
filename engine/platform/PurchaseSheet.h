#pragma once
// The desktop stand-in's payment sheet: what a platform store slides up over a game
// when it asks the player to pay. It belongs to the store, not to the game: its own
// canvas above every screen of the game (and its celebrations), its own plain look,
// and it takes every touch while it is up. The player's answer decides the order.
//
// Widget paths (among the persistent objects, so over every scene):
//   PaymentSheet/Sheet               shown while the store asks
//   PaymentSheet/Sheet/Product       the product's name in the store
//   PaymentSheet/Sheet/Price         its price
//   PaymentSheet/Sheet/Buy, PaymentSheet/Sheet/Cancel
//
// The behaviour on the root also runs the stand-in's delayed answers, so it stays
// active while the sheet is hidden.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/platform/PurchaseService.h"

namespace engine {

class Button;
class GameObject;
class Text;
class World;

class PurchaseSheet : public Behaviour {
  public:
    // Above the celebration effects (500), below the save notice (1000).
    static constexpr int kSortingOrder = 800;

    // Builds "PaymentSheet" among the world's persistent objects, hidden.
    static PurchaseSheet* Build(World& world);

    // Shows the product and price; `answer` gets true for Buy, false for Cancel, once.
    // A sheet that is already up is replaced (its answer is Cancel).
    void Ask(const Product& product, std::function<void(bool buy)> answer);
    bool IsAsking() const;

    GameObject* sheet = nullptr;
    Text* productText = nullptr;
    Text* priceText = nullptr;
    Button* buyButton = nullptr;
    Button* cancelButton = nullptr;

  private:
    void Answer(bool buy);
    std::function<void(bool)> pending;
};

}  // namespace engine
