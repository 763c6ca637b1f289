/*
 * Passes lines the reader has already seen, with a routine that polls the dialogue box and the
 * messenger and presses whichever next button is waiting. LineShown sets currentSeenBefore for the
 * line on screen, and the routine relies on that flag, so it must be called before the line starts
 * waiting for a tap. RowAboutToRun can end skipping before a row grants something. The seen set is
 * loaded on first use and saved again whenever a row is added to it.
 */
#include "story/ReadSkipManager.h"

#include "characters/PlayerChooseOutfitManager.h"
#include "engine/core/World.h"
#include "playerdata/LowerCase.h"
#include "playerdata/PlayerPrefManager.h"
#include "story/ChoiceManager.h"
#include "story/DialogueManager.h"
#include "story/MessengerManager.h"
#include "story/PhoneCallManager.h"
#include "story/PlayerNameManager.h"
#include "story/ShownOnTop.h"
#include "story/StoryCommandManager.h"

namespace {

bool Shown(const engine::GameObject* o) {
    return o && o->activeInHierarchy();
}

}  // namespace

void ReadSkipManager::Awake() {
    if (skipOnObj) skipOnObj->SetActive(false);
}

void ReadSkipManager::EnableSkip(bool _stat) {
    // True only on a change from off to on; repeating the current state just sets the lit object
    // again.
    const bool faster = _stat && !skipping;
    skipping = _stat;
    if (skipOnObj) skipOnObj->SetActive(_stat);
    if (!faster) return;
    // A seen line being written comes whole at once.
    if (currentSeenBefore && DialogueManager::instance)
        DialogueManager::instance->ReaderSpeedChanged();
    // A handle still held keeps a second routine from starting beside the first and pressing the
    // same buttons.
    if (!skipper) skipper = StartRoutine(IESkip());
}

void ReadSkipManager::Load() {
    if (seen) return;
    auto* story = StoryCommandManager::instance;
    auto* prefs = PlayerPrefManager::instance;
    // The mark is taken once, from the rows present at the first call, and seen is not loaded
    // again; calling this before the chapter has its rows would tie the record to the wrong mark.
    const uint64_t mark = story ? SeenRows::ChapterMark(story->RowFingerprints()) : 0;
    seen = prefs
               ? SeenRows::FromText(
                     prefs->ReadSeenRows(ChapterRoad::bookID, ChapterRoad::bookChapterNumber), mark)
               : SeenRows(mark);
}

bool ReadSkipManager::ReadRowSeen(int32_t _row) {
    Load();
    return seen->Has(_row);
}

void ReadSkipManager::LineShown(int32_t _row) {
    Load();
    // Must be read before Add below, or every line would count as seen before.
    currentSeenBefore = seen->Has(_row);
    if (!seen->Add(_row)) return;
    if (auto* prefs = PlayerPrefManager::instance)
        prefs->SaveSeenRows(ChapterRoad::bookID, ChapterRoad::bookChapterNumber, seen->ToText());
}

bool ReadSkipManager::WillGrant(const CommandLine& r) const {
    auto* prefs = PlayerPrefManager::instance;
    if (!prefs) return false;
    const std::string word = ToLowerText(r.command);
    const int32_t book = ChapterRoad::bookID;
    // Rewards are looked up by chapter and item tag, unlocks by book and content. On a replay a
    // reward already recorded gives false, so skipping runs on through it.
    if (word == "systemawardrubies" || word == "systemawardkeys" || word == "systemawardlilacs")
        return !prefs->ReadSystemRewardRecord(book, ChapterRoad::bookChapterNumber, r.itemTag);
    if (word == "progresscg") return !prefs->ReadStoryCGUnlocked(book, r.content);
    if (word == "progressitem") return !prefs->ReadStoryItemUnlocked(book, r.content);
    return false;
}

void ReadSkipManager::RowAboutToRun(const CommandLine& _row) {
    // The reward shows before the next line, which then waits for the player.
    if (skipping && WillGrant(_row)) EnableSkip(false);
}

bool ReadSkipManager::PlayerMustAct() const {
    if (auto* choices = ChoiceManager::instance; choices && choices->activeChoiceSlot > 0)
        return true;
    if (auto* chat = MessengerManager::instance; chat && chat->messengerChoiceAssignIndex > 0)
        return true;
    if (auto* chooser = PlayerChooseOutfitManager::instance;
        chooser && Shown(chooser->chooseOutfitPanel))
        return true;
    if (auto* names = PlayerNameManager::instance; names && Shown(names->enterNamePanel))
        return true;
    // Only a call with its accept part showing counts; a dialing or connected call lets skipping
    // continue.
    if (auto* phone = PhoneCallManager::instance;
        phone && phone->isPhoneOn && Shown(phone->phoneCallAcceptGroup))
        return true;
    return false;
}

bool ReadSkipManager::MustStop() const {
    auto* story = StoryCommandManager::instance;
    return !story || story->State() != StoryCommandManager::ChapterState::Running ||
           PlayerMustAct();
}

engine::Routine ReadSkipManager::IESkip() {
    while (skipping) {
        if (MustStop()) break;
        auto* dialogue = DialogueManager::instance;
        auto* chat = MessengerManager::instance;
        const bool lineWaits = dialogue && Shown(dialogue->nextCommandButton);
        const bool bubbleWaits = chat && chat->IsWaitingForTap();
        // Nothing waits for a tap yet, for example while a line is still being written, so look
        // again next frame.
        if (!lineWaits && !bubbleWaits) {
            co_await engine::NextFrame();
            continue;
        }
        // The first line not seen before is the reader's to read; a panel over the line
        // (the settings, the shop, a popup) is the reader's to close.
        engine::GameObject* next =
            lineWaits ? dialogue->nextCommandButton : chat->nextCommandButton;
        if (!currentSeenBefore || !next || !ShownOnTop(*next)) break;
        // The state may change during this wait, so the checks after it go back to the loop's
        // start instead of pressing a button that was valid earlier.
        co_await engine::WaitSeconds(skipLineSeconds);
        // Meanwhile the reader may have turned it off, opened a panel or tapped on.
        if (!skipping || MustStop() || !Shown(next) || !ShownOnTop(*next)) continue;
        // Follows the same choice as next above: when both wait, the dialogue box goes first and
        // the bubble is left to a later pass.
        if (lineWaits)
            dialogue->ButtonNextCommand();
        else
            chat->ButtonNextCommand();
    }
    // Reached by a break or by the switch being turned off; either way the flag and the lit object
    // end up off together.
    EnableSkip(false);
}
