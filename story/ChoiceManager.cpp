/*
 * Turns consecutive "choice" rows into a set of options and settles the one the player presses.
 * RunStoryCommand stores a row in the per-slot lists and peeks at the row after it: another
 * "choice" row is fetched once the fade time has passed, anything else leaves the chapter resting
 * until ChoiceSelected. An accepted press pays, records the pick and starts the closing routine,
 * which ends by jumping to the option's tag. activeChoiceSlot ties these steps together: it is
 * both the number of filled slots and the next free index, and list entries at or above it may be
 * left over from an earlier group.
 */
#include "story/ChoiceManager.h"

#include <algorithm>

#include "assets/AudioManager.h"
#include "characters/CharacterManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "playerdata/DataInventory.h"
#include "playerdata/LowerCase.h"
#include "playerdata/PlayerPrefManager.h"
#include "rewards/AchievementManager.h"
#include "rewards/DailyMissionManager.h"
#include "services/AnalyticsManager.h"
#include "store/PopupNotEnoughItem.h"
#include "story/ChapterRoad.h"
#include "story/ChoiceSlot.h"
#include "story/DialogueManager.h"
#include "story/MessengerManager.h"
#include "story/ReaderLines.h"
#include "story/RowNumber.h"

namespace {

constexpr std::string_view kNoStore =
    "ChoiceManager: no PlayerPrefManager, purchases and affection are not known";

}  // namespace

void ChoiceManager::Awake() {
    // The four lists run parallel to choiceSlots and are never resized later, so choiceSlots has
    // to be complete before this runs.
    const size_t slots = choiceSlots.size();
    choiceJumpTag.assign(slots, "");
    choiceItemTag.assign(slots, "");
    choiceCost.assign(slots, 0);
    choiceItemCost.assign(slots, false);
    for (size_t i = 0; i < slots; ++i)
        if (choiceSlots[i]) choiceSlots[i]->AssignChoiceSlotIndex(static_cast<int32_t>(i));
    for (ChoiceSlot* slot : choiceSlots)
        if (slot && slot->choiceContentText)
            optionLabels.emplace_back(slot->choiceContentText, true);
}

void ChoiceManager::Start() {
    ApplyReaderLook(ReaderLook::Stored());
}

void ChoiceManager::ApplyReaderLook(const ReaderLook& _look) {
    for (const ReaderLabel& label : optionLabels) label.Apply(_look);
}

// Also false for an empty entry in the list, so callers may use choiceSlots[index] directly after
// a true result.
bool ChoiceManager::SlotInRange(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(choiceSlots.size()) && choiceSlots[index];
}

void ChoiceManager::RunStoryCommand(CommandLine& _commandLine) {
    if (ToLowerText(_commandLine.command) != "choice") return;
    // The phone messenger's chat takes them while it is open.
    if (MessengerManager::instance && MessengerManager::instance->isMessengerOn) return;
    AddChoice(_commandLine);
    DetectNextCommand();
}

void ChoiceManager::AddChoice(const CommandLine& r) {
    const int32_t i = activeChoiceSlot;
    if (!SlotInRange(i)) {
        // Scripts never hold more options than the panel has slots (the validator
        // checks); should one slip through, the extra option is left out.
        engine::LogError(
            "ChoiceManager: row {} is option {} of its group, but the panel has {} slots", r.id,
            i + 1, choiceSlots.size());
        return;
    }
    // The emotion field decides the kind of option: empty means a normal or gem option, otherwise
    // it names the affection that is required.
    const std::string& name = r.emotion;
    auto* prefs = engine::Required<PlayerPrefManager>(kNoStore);
    const int32_t book = ChapterRoad::bookID;
    const int32_t chapter = ChapterRoad::bookChapterNumber;
    if (name.empty()) {
        const int32_t required = ReadRowPrice(r, r.commandValue, "ChoiceManager");
        const bool bought = prefs && prefs->ReadPurchasedChoice(book, chapter, r.itemTag);
        // A row priced 20 costs 20 the first time and 0 once bought; the look still follows the
        // row's price, so the bought option stays premium.
        const int32_t cost = bought ? 0 : required;
        choiceCost[i] = cost;
        // Gem options have no requirement to meet; whether the player can pay is checked at the
        // press, when the balance may differ from now.
        choiceItemCost[i] = true;
        choiceSlots[i]->AssignChoiceContent_GemChoice(r.content, cost, required > 0);
    } else {
        choiceCost[i] = 0;
        // A requirement, not a price: it may be below zero.
        const int32_t required = ReadRowInt(r, r.commandValue, "ChoiceManager").value_or(0);
        // Without saved data the score counts as 0. With a score of 3, a requirement of 5 is
        // unmet; with a score of 0, a requirement of -2 is met.
        const int32_t current = prefs ? prefs->ReadTotalAffection(book, chapter, name) : 0;
        choiceItemCost[i] = current >= required;
        choiceSlots[i]->AssignChoiceContent_AffectionChoice(r.content, name, current, required);
    }
    choiceItemTag[i] = r.itemTag;
    choiceJumpTag[i] = r.choiceJumpTag;
    activeChoiceSlot = i + 1;
}

void ChoiceManager::DetectNextCommand() {
    auto* story = ChapterRoad::Running();
    if (!story) return;
    // This only looks at the next row; the row itself is run later, through ChapterRoad::Advance.
    if (ToLowerText(story->ReadNextCommand().command) == "choice") StartRoutine(IEReadNextChoice());
}

engine::Routine ChoiceManager::IEReadNextChoice() {
    // Each option fades in before the next one starts.
    readingAhead = true;
    co_await engine::WaitSeconds(ChoiceSlot::fadeDuration);
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    // Cleared before Advance, because the row that Advance brings can start this routine again and
    // set the flag anew; clearing it afterwards could wipe that mark and let a press through too
    // early.
    readingAhead = false;
    ChapterRoad::Advance();
}

bool ChoiceManager::ReadAllChoiceReady() const {
    return std::none_of(choiceSlots.begin(), choiceSlots.end(),
                        [](const ChoiceSlot* slot) { return slot && slot->isFadingAnimation; });
}

// The count drops to 0 as soon as a pick is accepted, so this is already false while the panel
// closes.
bool ChoiceManager::IsWaitingForSelection() const {
    return activeChoiceSlot > 0 && ReadAllChoiceReady() && !readingAhead;
}

void ChoiceManager::ChoiceSelected(int32_t _slotIndex, bool _playPremiumAudio) {
    // A press in the frames before the group's next option arrives would close the
    // panel under the option that is on its way.
    if (!ReadAllChoiceReady() || readingAhead) return;
    if (CharacterManager::instance && CharacterManager::instance->isCharacterPanning) return;
    // Rejects slots the current group did not fill. After an accepted pick the count is 0, so a
    // second press is dropped here as well.
    if (!SlotInRange(_slotIndex) || _slotIndex >= activeChoiceSlot) return;
    const int32_t s = _slotIndex;
    auto* wallet = DataInventory::instance;
    // Nothing has been changed up to here, so the panel stays open and the player can pick another
    // option.
    if (!DataInventory::CanPayGems(choiceCost[s])) {
        if (PopupNotEnoughItem::instance)
            PopupNotEnoughItem::instance->EnableNotEnoughItemPanel(true, true);
        return;
    }
    if (!choiceItemCost[s]) return;

    // Looks at the filled slots only, as later entries may hold old prices. With costs 0 and 15,
    // picking the free option is reported too, with cost 0. This needs activeChoiceSlot before it
    // is reset below.
    const bool groupOffersPaid =
        std::any_of(choiceCost.begin(), choiceCost.begin() + activeChoiceSlot,
                    [](int32_t cost) { return cost > 0; });
    if (groupOffersPaid && AnalyticsManager::instance)
        AnalyticsManager::instance->AnalyticsPremiumChoice(ChapterRoad::bookID, choiceItemTag[s],
                                                           choiceCost[s]);
    if (wallet) wallet->AddGem(-choiceCost[s]);

    auto* prefs = engine::Required<PlayerPrefManager>(kNoStore);
    const int32_t book = ChapterRoad::bookID;
    const int32_t chapter = ChapterRoad::bookChapterNumber;
    // Runs once per item tag in a chapter: choosing the same option again neither saves nor
    // reports an achievement. Affection options cost 0 and so count as normal choices.
    if (prefs && !prefs->ReadPurchasedChoice(book, chapter, choiceItemTag[s])) {
        prefs->SavePurchasedChoice(book, chapter, choiceItemTag[s]);
        if (AchievementManager* achievements = AchievementManager::instance) {
            if (choiceCost[s] < 1)
                achievements->Achievement_Set_UnlockNormalChoice();
            else
                achievements->Achievement_Set_UnlockPremiumChoice();
        }
    }

    if (choiceSlots[s] && choiceSlots[s]->choiceContentText)
        NoteChoiceTaken(choiceSlots[s]->choiceContentText->text);
    StartRoutine(IECloseChoices(choiceJumpTag[s]));
    activeChoiceSlot = 0;
    if (_playPremiumAudio && AudioManager::instance) AudioManager::instance->PlayPremiumButtonSFX();
    if (DailyMissionManager::instance)
        DailyMissionManager::instance->TriggerMission(DailyMissionManager::kMissionChoice);
}

// The tag is taken by value because the routine is suspended several times before using it, while
// the caller's list entry can be overwritten.
engine::Routine ChoiceManager::IECloseChoices(std::string jumpTag) {
    for (ChoiceSlot* slot : choiceSlots)
        if (slot) slot->EnableChoiceSlot(false);
    if (CharacterManager::instance) CharacterManager::instance->PanAwayAllCharacter(false);
    co_await engine::WaitSeconds(ChoiceSlot::fadeDuration);
    if (DialogueManager::instance) DialogueManager::instance->EnableDialoguePanel(false);
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    // The jump comes last, after the slots have had their fade time and the dialogue panel was
    // told to close, so the rows at the tag do not start under the old options.
    ChapterRoad::JumpTo(jumpTag);
}
