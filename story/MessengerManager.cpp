/*
 * Plays the chat part of a chapter, row by row. A line becomes a bubble and waits for the continue
 * button; a run of choice rows fills the reply buttons, which are enabled when the run ends, and a
 * press pays, records the reply and jumps. One routine times the reply area's opening and closing,
 * and while it runs, taps and replies are ignored and a contrary request waits. Opening or closing
 * the chat resets bubbles, buttons and the reply count together, so nothing carries over into the
 * next chat.
 */
#include "story/MessengerManager.h"

#include "assets/ImageDatabase.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "playerdata/DataInventory.h"
#include "playerdata/LowerCase.h"
#include "playerdata/PlayerPrefManager.h"
#include "store/PopupNotEnoughItem.h"
#include "story/ChapterRoad.h"
#include "story/MessengerChoiceSlot.h"
#include "story/MessengerSlot.h"
#include "story/ReaderLines.h"
#include "story/RowNumber.h"

void MessengerManager::Awake() {
    if (messengerPanel) messengerPanel->SetActive(false);
    EnableNextCommandButton(false);
    EnableAllChoiceButton(false);
    isMessengerOn = false;
    // Gathered here so that Start finds the labels ready when it applies the stored look.
    for (MessengerChoiceSlot* slot : messengerChoiceText)
        if (slot && slot->choiceContent) replyLabels.emplace_back(slot->choiceContent, true);
}

void MessengerManager::Start() {
    ApplyReaderLook(ReaderLook::Stored());
}

void MessengerManager::ApplyReaderLook(const ReaderLook& _look) {
    // The bubbles take the look as they come; the replies' buttons keep their size.
    for (const ReaderLabel& label : replyLabels) label.Apply(_look);
}

// Each kind of row moves the script on in its own way: start and end rows advance at once, a line
// waits for ButtonNextCommand, and a choice row leaves the decision to DetectNextCommand.
void MessengerManager::RunStoryCommand(CommandLine& _commandLine) {
    const CommandLine& r = _commandLine;
    const std::string word = ToLowerText(r.command);
    if (word == "messenger") {
        const std::string value = ToLowerText(r.commandValue);
        if (value == "start") {
            EnableMessengerPanel(true, r.content);
            ChapterRoad::Advance();
        } else if (value == "end") {
            EnableMessengerPanel(false, "");
            ChapterRoad::Advance();
        }
        return;
    }
    if (!isMessengerOn) return;
    if (word == "character" || word == "choiceq") {
        SpawnMessengerSlot(r);
        NoteLineShown(r.id, ChatSpeaker(r), r.content);
        EnableNextCommandButton(true);
    } else if (word == "choice") {
        EnableMessengerChoicePanel(true);
        AssignChoiceSlot(r);
        DetectNextCommand();
    }
}

// Without a PlayerPrefManager the row's own word stands in for the player's name.
std::string MessengerManager::ChatSpeaker(const CommandLine& r) const {
    if (ToLowerText(r.commandValue) != "player") return r.commandValue;
    return PlayerPrefManager::instance
               ? PlayerPrefManager::instance->ReadPlayerName(ChapterRoad::bookID)
               : r.commandValue;
}

void MessengerManager::RestoreProgress() {
    auto* story = ChapterRoad::Running();
    if (!story) return;
    const CommandLine last = story->SearchLastCommand("messenger");
    // The row's content is the contact's name, as on a start row, so the panel can be opened again
    // from this one row.
    const std::string value = ToLowerText(last.commandValue);
    // Earlier bubbles are not brought back: the chat re-opens empty.
    if (!value.empty() && value != "end") EnableMessengerPanel(true, last.content);
}

void MessengerManager::EnableMessengerPanel(bool _stat, std::string_view _name) {
    isMessengerOn = _stat;
    if (messengerPanel) messengerPanel->SetActive(_stat);
    ClearAllMessengerSlot();
    if (_stat) {
        if (messengerName) messengerName->text = std::string(_name);
        if (messengerIcon) {
            // A previous contact's picture must not stand in for this one's.
            messengerIcon->sprite.reset();
            // Icons are published under lower-case names, as script names are compared.
            if (ImageDatabase::instance && !_name.empty())
                ImageDatabase::instance->GetPhoneIconSprite(ToLowerText(_name), messengerIcon);
            // Covers an empty name, a scene without an ImageDatabase, and a lookup that has set no
            // sprite by the time it returns.
            if (!messengerIcon->sprite) messengerIcon->sprite = messengerDefaultIcon;
        }
    }
    // The reply area always starts closed, below the chat.
    if (messengerChoiceRT) messengerChoiceRT->SetAnchors({0, -0.215f}, {1, 0});
    if (messengerChoiceAnimator && messengerChoiceAnimator->FindState("Closed"))
        messengerChoiceAnimator->Play("Closed");
    choicePanelOpen = false;
    // A running IEChoiceAnimation is not stopped here. With no request pending it ends after its
    // current wait, so buttons may stay blocked for up to fadeDuration after the chat changes.
    pendingChoicePanel.reset();
    EnableNextCommandButton(false);
    EnableAllChoiceButton(false);
    messengerChoiceAssignIndex = 0;
}

void MessengerManager::SpawnMessengerSlot(const CommandLine& _commandLine) {
    // Makes room before the new bubble is added: with six on screen the first goes, and the count
    // is back at six afterwards. The pointer leaves the list before its object is destroyed.
    if (messengerSlotList.size() >= kMaxSlots) {
        MessengerSlot* oldest = messengerSlotList.front();
        messengerSlotList.erase(messengerSlotList.begin());
        if (oldest) engine::Destroy(&oldest->Object());
    }
    const bool player = ToLowerText(_commandLine.commandValue) == "player";
    const engine::Template& prefab = player ? messengerSlotPrefab_Player : messengerSlotPrefab_NPC;
    if (!prefab || !messengerSlotSpawnPos) {
        engine::LogError("MessengerManager: no bubble template for row {}", _commandLine.id);
        return;
    }
    engine::GameObject* object = GetWorld().Instantiate(prefab, messengerSlotSpawnPos,
                                                        player ? "PlayerBubble" : "NPCBubble");
    auto* slot = object->GetComponent<MessengerSlot>();
    if (!slot) {
        engine::LogError("MessengerManager: the bubble template holds no MessengerSlot");
        // The object is already in the chat by now, so it is removed rather than left there as an
        // unfilled bubble.
        engine::Destroy(object);
        return;
    }
    slot->AssignMessengerSlotData(_commandLine.content);
    messengerSlotList.push_back(slot);
    // Runs last, when the new bubble is in the list and has its text, so that its height is
    // counted.
    DropBubblesThatDoNotFit();
}

void MessengerManager::DropBubblesThatDoNotFit() {
    engine::RectTransform* chat =
        messengerSlotSpawnPos ? engine::RectOf(*messengerSlotSpawnPos) : nullptr;
    if (!chat) return;
    const auto* layout = messengerSlotSpawnPos->GetComponent<engine::VerticalLayoutGroup>();
    const float spacing = layout ? layout->spacing : 0;
    // Each bubble adds its height and one spacing, and the surplus spacing comes off at the end.
    // Three bubbles of 100 with spacing 10 make 330 - 10 = 320. In a chat 250 high the oldest
    // goes, the next measurement gives 210, and the loop stops. A single bubble stays even when it
    // is too tall.
    auto height = [&] {
        float total = 0;
        for (MessengerSlot* slot : messengerSlotList)
            if (engine::RectTransform* row = slot ? engine::RectOf(slot->Object()) : nullptr)
                total += row->sizeDelta.y + spacing;
        return total - spacing;
    };
    // Long messages in large text: fewer bubbles, so the newest is always in view.
    while (messengerSlotList.size() > 1 && height() > chat->sizeDelta.y) {
        MessengerSlot* oldest = messengerSlotList.front();
        messengerSlotList.erase(messengerSlotList.begin());
        if (oldest) engine::Destroy(&oldest->Object());
    }
}

void MessengerManager::ClearAllMessengerSlot() {
    for (auto it = messengerSlotList.rbegin(); it != messengerSlotList.rend(); ++it)
        if (*it) engine::Destroy(&(*it)->Object());
    messengerSlotList.clear();
}

void MessengerManager::AssignChoiceSlot(const CommandLine& _commandLine) {
    const CommandLine& r = _commandLine;
    // The second test protects the index below when the scene has fewer buttons than kMaxChoices.
    // A surplus row is only logged; the script still goes on, since DetectNextCommand runs after
    // this returns.
    if (messengerChoiceAssignIndex >= kMaxChoices ||
        messengerChoiceAssignIndex >= static_cast<int32_t>(messengerChoiceText.size())) {
        engine::LogWarning("Messenger only support 2 choices, new choices wont be spawning");
        return;
    }
    const int32_t price = ReadRowPrice(r, r.commandValue, "MessengerManager");
    const bool bought = PlayerPrefManager::instance &&
                        PlayerPrefManager::instance->ReadPurchasedChoice(
                            ChapterRoad::bookID, ChapterRoad::bookChapterNumber, r.itemTag);
    MessengerChoiceSlot* slot = messengerChoiceText[messengerChoiceAssignIndex];
    if (slot) {
        // Cost and look are passed separately. A reply priced 15 that was bought before arrives
        // with cost 0 and the premium flag set, so its badge is hidden and a press takes no gems.
        slot->AssignChoiceData(r.content, bought ? 0 : price, price > 0, r.itemTag,
                               r.choiceJumpTag);
        slot->Object().SetActive(true);
    }
    // Counts the row even when its slot is null, which keeps button positions in line with the
    // order of the rows.
    ++messengerChoiceAssignIndex;
}

void MessengerManager::DetectNextCommand() {
    auto* story = ChapterRoad::Running();
    if (!story) return;
    // For the rows choice, choice, character, the first sees another choice and advances; the
    // second sees the character row and falls through to enable the buttons. Replies thus become
    // pressable only when the group is complete.
    if (ToLowerText(story->ReadNextCommand().command) == "choice") {
        ChapterRoad::Advance();
        return;
    }
    // A group of one reply shows one button: the other would offer a stale reply.
    for (size_t i = 0; i < messengerChoiceText.size(); ++i)
        if (messengerChoiceText[i] && static_cast<int32_t>(i) >= messengerChoiceAssignIndex)
            messengerChoiceText[i]->Object().SetActive(false);
    EnableAllChoiceButton(true);
}

void MessengerManager::EnableMessengerChoicePanel(bool _stat) {
    // The latest request wins. While the area is closing, a request to open is kept for later; a
    // request to close after that matches the state under way and cancels it.
    if (ieRunningMessengerChoiceAnimation) {
        // The group's further rows ask for the state already on its way: nothing to do.
        if (_stat == choicePanelOpen)
            pendingChoicePanel.reset();
        else
            pendingChoicePanel = _stat;
        return;
    }
    TriggerChoicePanel(_stat);
    StartRoutine(IEChoiceAnimation());
}

void MessengerManager::TriggerChoicePanel(bool stat) {
    choicePanelOpen = stat;
    if (messengerChoiceAnimator) messengerChoiceAnimator->SetTrigger(stat ? "expand" : "retract");
}

engine::Routine MessengerManager::IEChoiceAnimation() {
    // Real time: a paused or slowed game must not hold the chat's buttons forever.
    ieRunningMessengerChoiceAnimation = true;
    co_await engine::WaitRealSeconds(fadeDuration);
    // A loop, because another request can arrive while a pending one is being played. The running
    // flag stays set through the whole chain, so presses are taken only once the area is at rest.
    while (pendingChoicePanel) {
        TriggerChoicePanel(*pendingChoicePanel);
        // Cleared before the wait: clearing it afterwards would lose a request made during the
        // animation.
        pendingChoicePanel.reset();
        co_await engine::WaitRealSeconds(fadeDuration);
    }
    ieRunningMessengerChoiceAnimation = false;
}

void MessengerManager::EnableAllChoiceButton(bool _stat) {
    buttonsEnabled = _stat;
    for (MessengerChoiceSlot* slot : messengerChoiceText)
        if (slot) slot->EnableChoiceButton(_stat);
}

void MessengerManager::EnableNextCommandButton(bool _stat) {
    if (nextCommandButton) nextCommandButton->SetActive(_stat);
}

void MessengerManager::ChoicePressed(int32_t _cost, std::string_view _choiceItemTag,
                                     std::string_view _choiceJumpTag) {
    if (ieRunningMessengerChoiceAnimation) return;
    auto* wallet = DataInventory::instance;
    // Tested before anything is changed, so a refused reply leaves the group on screen with its
    // buttons enabled, and the player can pick again.
    if (!DataInventory::CanPayGems(_cost)) {
        if (PopupNotEnoughItem::instance)
            PopupNotEnoughItem::instance->EnableNotEnoughItemPanel(true, true);
        engine::LogInfo("MessengerManager: a reply of {} gems with {} gems in the wallet", _cost,
                        wallet ? wallet->ReadGemCount() : 0);
        return;
    }
    if (wallet) wallet->AddGem(-_cost);
    // Every reply is recorded, free or not, so a paid one stays free on replay.
    if (PlayerPrefManager::instance)
        PlayerPrefManager::instance->SavePurchasedChoice(
            ChapterRoad::bookID, ChapterRoad::bookChapterNumber, _choiceItemTag);
    // Only the tags reach this method, so the reply's words are looked up from its slot for the
    // history. This has to happen before the jump, which may refill the slots. The break notes one
    // reply even if both slots carry the same tags.
    for (MessengerChoiceSlot* slot : messengerChoiceText)
        if (slot && slot->choiceJumpTag == _choiceJumpTag &&
            slot->choiceItemTag == _choiceItemTag && slot->choiceContent) {
            NoteChoiceTaken(slot->choiceContent->text);
            break;
        }
    // The buttons, the reply area and the count are reset before the jump, because the rows it
    // runs may already set up the next group. Resetting afterwards would disable that group's
    // buttons and lose its count.
    EnableAllChoiceButton(false);
    EnableMessengerChoicePanel(false);
    messengerChoiceAssignIndex = 0;
    // A copy: the rows the jump runs may fill this slot with the next group's reply.
    ChapterRoad::JumpTo(std::string(_choiceJumpTag));
}

void MessengerManager::ButtonNextCommand() {
    if (ieRunningMessengerChoiceAnimation) return;
    if (!nextCommandButton || !nextCommandButton->activeSelf()) return;
    // Hidden before advancing: the next row may be another line that shows the button again, and
    // the reverse order would hide it and leave the chat stuck.
    EnableNextCommandButton(false);
    ChapterRoad::Advance();
}

// Looks at the whole parent chain, so a continue button inside a hidden panel does not count as
// waiting, even if the button itself is switched on.
bool MessengerManager::IsWaitingForTap() const {
    return isMessengerOn && nextCommandButton && nextCommandButton->activeInHierarchy() &&
           !ieRunningMessengerChoiceAnimation;
}

// The count test rules out enabled buttons that no row has filled; ChoicePressed sets it back to
// 0, so the wait ends with the press.
bool MessengerManager::IsWaitingForReply() const {
    return isMessengerOn && buttonsEnabled && messengerChoiceAssignIndex > 0 &&
           !ieRunningMessengerChoiceAnimation;
}
