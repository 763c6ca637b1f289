#pragma once
// One reply button of the phone messenger: its text, its price badge and its look
// (premium or normal). The button is not interactive until the manager enables it.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class MessengerChoiceSlot : public engine::Behaviour {
  public:
    // Editor fields.
    engine::Sprite premiumBG;
    engine::Sprite normalBG;
    engine::Image* choiceBG = nullptr;
    engine::Text* choiceContent = nullptr;
    engine::Text* choiceCost = nullptr;
    engine::GameObject* choiceCostObj = nullptr;
    engine::GameObject* premiumBoarder = nullptr;
    engine::Button* choiceBUtton = nullptr;

    int32_t cost = 0;  // gems the reply costs now
    std::string choiceJumpTag;
    std::string choiceItemTag;  // key of the choice record

    // Fills the button. A cost of 0 hides the price badge; a premium reply keeps its
    // look after it was bought.
    void AssignChoiceData(std::string_view _content, int32_t _cost, bool _isPremium,
                          std::string_view _choiceItemTag, std::string_view _choiceJumpTag);
    // Button interactivity.
    void EnableChoiceButton(bool _stat);
    // Button handler: hands the reply to the messenger.
    void ButtonMessengerChoice();

  protected:
    void Awake() override;
};
