/*
 * Holds one reply's price and tags, shows them, and passes them to MessengerManager when pressed.
 * Filling a slot leaves its interactivity alone; the manager switches that separately once the
 * whole group has been read.
 */
#include "story/MessengerChoiceSlot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "story/MessengerManager.h"

void MessengerChoiceSlot::Awake() {
    EnableChoiceButton(false);
}

void MessengerChoiceSlot::AssignChoiceData(std::string_view _content, int32_t _cost,
                                           bool _isPremium, std::string_view _choiceItemTag,
                                           std::string_view _choiceJumpTag) {
    choiceItemTag = std::string(_choiceItemTag);
    choiceJumpTag = std::string(_choiceJumpTag);
    cost = _cost;
    if (choiceCostObj) choiceCostObj->SetActive(_cost > 0);
    if (choiceContent) choiceContent->text = std::string(_content);
    if (choiceCost) choiceCost->text = std::to_string(_cost);
    if (choiceBG) choiceBG->sprite = _isPremium ? premiumBG : normalBG;
    // White text on the premium background, black on the normal one. Both cases set the colour,
    // since a slot is filled again for later groups and may change its look.
    const engine::Color color = _isPremium ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
    if (choiceContent) choiceContent->color = color;
    if (choiceCost) choiceCost->color = color;
    if (premiumBoarder) premiumBoarder->SetActive(_isPremium);
}

void MessengerChoiceSlot::EnableChoiceButton(bool _stat) {
    if (choiceBUtton) choiceBUtton->interactable = _stat;
}

void MessengerChoiceSlot::ButtonMessengerChoice() {
    // A call that arrives while the button is disabled is dropped, so a reply cannot be handed
    // over twice.
    if (!choiceBUtton || !choiceBUtton->interactable) return;
    if (MessengerManager::instance)
        MessengerManager::instance->ChoicePressed(cost, choiceItemTag, choiceJumpTag);
}
