#pragma once
// The choice panel: collects a group of consecutive "choice" rows into the slots
// (normal, premium and affection options), then handles the player's selection:
// pays the price, records the choice, closes the panel and continues the chapter at
// the option's jump tag.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "story/CommandLine.h"
#include "story/ReaderLook.h"

class ChoiceSlot;

class ChoiceManager : public engine::SceneSingleton<ChoiceManager> {
  public:
    // Editor field: the option buttons in screen order.
    std::vector<ChoiceSlot*> choiceSlots;

    // One entry per slot, sized when the manager is created.
    std::vector<std::string> choiceJumpTag;
    std::vector<std::string> choiceItemTag;
    std::vector<int32_t> choiceCost;   // gems the slot costs now
    std::vector<bool> choiceItemCost;  // the slot's requirement is met
    // Slots filled for the current group; the next option goes to this index.
    int32_t activeChoiceSlot = 0;

    // Takes "choice" rows while the phone messenger is closed.
    void RunStoryCommand(CommandLine& _commandLine);
    // Reads on when the next row continues the group; otherwise waits for the player.
    void DetectNextCommand();
    // A slot was pressed.
    void ChoiceSelected(int32_t _slotIndex, bool _playPremiumAudio);
    // True when no slot is fading.
    bool ReadAllChoiceReady() const;
    // True while the options of a group are on screen and nothing is fading: the
    // panel waits for the player's pick.
    bool IsWaitingForSelection() const;
    // The options' texts take the reader's size and font (smaller again where a long
    // one would not fit its button).
    void ApplyReaderLook(const ReaderLook& _look);

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine IEReadNextChoice();
    engine::Routine IECloseChoices(std::string jumpTag);
    void AddChoice(const CommandLine& r);
    bool SlotInRange(int32_t index) const;

    bool readingAhead = false;  // the next option of the group is on its way
    std::vector<ReaderLabel> optionLabels;
};
