#pragma once
// The phone messenger of the gameplay scene. Between a `messenger` "start" row and an
// "end" row the chapter's lines become chat bubbles (the player's on one side, the
// contact's on the other; at most six stay on screen, fewer when long ones would not
// fit) and a group of `choice` rows
// becomes the two reply buttons of the chat, which may cost gems. While the chat is
// open the dialogue box, the stage, the choice panel and the background nudges stand
// aside; they ask ReadMessengerStatus.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Sprite.h"
#include "story/CommandLine.h"
#include "story/ReaderLook.h"

namespace engine {
class Animator;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class MessengerChoiceSlot;
class MessengerSlot;

class MessengerManager : public engine::SceneSingleton<MessengerManager> {
  public:
    // Bubbles kept on screen; the oldest goes when a new one would exceed this.
    static constexpr size_t kMaxSlots = 6;
    // Replies in one group.
    static constexpr int32_t kMaxChoices = 2;

    bool isMessengerOn = false;

    // Editor fields.
    engine::GameObject* messengerPanel = nullptr;
    engine::Text* messengerName = nullptr;
    engine::Image* messengerIcon = nullptr;
    engine::Sprite messengerDefaultIcon;
    engine::GameObject* nextCommandButton = nullptr;
    // Bubble templates; each tree holds a MessengerSlot.
    engine::Template messengerSlotPrefab_Player;
    engine::Template messengerSlotPrefab_NPC;
    engine::GameObject* messengerSlotSpawnPos = nullptr;
    std::vector<MessengerChoiceSlot*> messengerChoiceText;
    // Reply area; its animator takes the triggers "expand" and "retract".
    engine::Animator* messengerChoiceAnimator = nullptr;
    engine::RectTransform* messengerChoiceRT = nullptr;

    // Bubbles on screen, oldest first.
    std::vector<MessengerSlot*> messengerSlotList;
    // Reply buttons filled for the current group (0 to 2).
    int32_t messengerChoiceAssignIndex = 0;
    // Real seconds the reply area takes to open or close.
    float fadeDuration = 0.6f;
    // The reply area is animating: taps and replies are ignored meanwhile.
    bool ieRunningMessengerChoiceAnimation = false;

    // Takes `messenger` rows, and while the chat is open `character`, `choiceq` and
    // `choice` rows.
    void RunStoryCommand(CommandLine& _commandLine);
    // Re-opens (empty) a chat that was open at the resume point.
    void RestoreProgress();

    // Opens the chat for a contact (name and phone icon) or closes it; clears the bubbles.
    void EnableMessengerPanel(bool _stat, std::string_view _name);
    // Adds a bubble (the player's when the row's speaker is "player").
    void SpawnMessengerSlot(const CommandLine& _commandLine);
    // Removes every bubble, newest first.
    void ClearAllMessengerSlot();
    // Fills the next reply button of the group.
    void AssignChoiceSlot(const CommandLine& _commandLine);
    // Reads on when the next row continues the group; otherwise enables the buttons.
    void DetectNextCommand();
    // Opens or closes the reply area. Asked while it animates, the area takes the
    // request when the running animation has ended (a reply can lead straight into
    // another group, whose opening must not be lost to the closing).
    void EnableMessengerChoicePanel(bool _stat);
    void EnableAllChoiceButton(bool _stat);
    void EnableNextCommandButton(bool _stat);
    // A reply was pressed: pays, records, closes the reply area and jumps.
    void ChoicePressed(int32_t _cost, std::string_view _choiceItemTag,
                       std::string_view _choiceJumpTag);
    // Continue button handler.
    void ButtonNextCommand();
    bool ReadMessengerStatus() const { return isMessengerOn; }

    // The chat waits for a tap on its continue button.
    bool IsWaitingForTap() const;
    // The filled reply buttons take presses.
    bool IsWaitingForReply() const;
    // The replies' texts take the reader's size and font (smaller again where a long one
    // would not fit its button); bubbles take the look as they are made.
    void ApplyReaderLook(const ReaderLook& _look);

  protected:
    void Awake() override;
    void Start() override;

  private:
    // Removes the oldest bubbles while the chat is too short to show them all.
    void DropBubblesThatDoNotFit();
    // Who wrote a bubble, for the chapter's history: the player's name or the row's.
    std::string ChatSpeaker(const CommandLine& r) const;
    engine::Routine IEChoiceAnimation();
    void TriggerChoicePanel(bool stat);
    bool buttonsEnabled = false;
    std::vector<ReaderLabel> replyLabels;
    // Where the reply area is or is going (open or closed).
    bool choicePanelOpen = false;
    // Asked while the area animated; runs when the animation ends.
    std::optional<bool> pendingChoicePanel;
};
