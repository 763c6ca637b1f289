#include "story/DialogueManager.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "playerdata/LowerCase.h"
#include "playerdata/PlayerPrefManager.h"
#include "services/DebugController.h"
#include "services/DebugManager.h"
#include "story/AffectionManager.h"
#include "story/BackgroundManager.h"
#include "story/ChapterRoad.h"
#include "story/MessengerManager.h"
#include "story/ReadSkipManager.h"
#include "story/ReaderLines.h"
#include "story/ShownOnTop.h"

namespace {

bool HasRichTags(std::string_view text) {
    for (std::string_view tag : {"<color=", "<i>", "<b>", "<s>", "<u>"})
        if (text.find(tag) != std::string_view::npos) return true;
    return false;
}

void Show(engine::GameObject* object, bool stat) {
    if (object) object->SetActive(stat);
}

// The background leans towards whoever speaks.
void NudgeBackground(std::string_view speaker) {
    if (BackgroundManager::instance)
        BackgroundManager::instance->SlightPanCharacterDialoguBG(speaker);
}

}  // namespace

void DialogueManager::Awake() {
    EnableNextCommandButton(false);
    EnableDialoguePanel(false);
    auto boxOf = [](engine::GameObject* panel, engine::Text* text) {
        return panel ? ReaderTextBox(engine::RectOf(*panel), panel->GetComponent<engine::Image>(),
                                     text)
                     : ReaderTextBox();
    };
    lineBox = boxOf(dialoguePanel, dialogueText);
    tutorBox = boxOf(tutorBoxPanel, tutorBoxContent);
    nameLabel = ReaderLabel(characterNameText);
    cinematicLabel = ReaderLabel(cinematicDialogueContent);
    if (engine::RectTransform* tag =
            characterNameObj ? engine::RectOf(characterNameObj->Object()) : nullptr)
        nameTagWidth = tag->sizeDelta.x;
}

void DialogueManager::ApplyReaderLook(const ReaderLook& _look) {
    lineBox.Apply(_look);
    tutorBox.Apply(_look);
    nameLabel.Apply(_look);
    cinematicLabel.Apply(_look);
    FitNameTag();
}

void DialogueManager::FitNameTag() {
    engine::RectTransform* tag =
        characterNameObj ? engine::RectOf(characterNameObj->Object()) : nullptr;
    if (!tag || !characterNameText) return;
    // The name keeps the room on either side that the tag was built with for a short one.
    constexpr float kSides = 2 * 40;
    tag->sizeDelta.x =
        std::max(nameTagWidth, std::ceil(characterNameText->preferredWidth()) + kSides);
}

void DialogueManager::Start() {
    ApplyReaderLook(ReaderLook::Stored());
    // A reader who turned auto-play on keeps it from chapter to chapter.
    if (PlayerPrefManager::instance && PlayerPrefManager::instance->ReadAutoPlay())
        EnableReaderAutoPlay(true);
}

void DialogueManager::RunStoryCommand(CommandLine& r) {
    // The phone messenger shows its own bubbles while it is open.
    if (MessengerManager::instance && MessengerManager::instance->isMessengerOn) return;
    StartRoutine(IERefreshLayout());
    const std::string word = ToLowerText(r.command);
    if (word == "choiceq") {
        if (DebugController::instance) DebugController::instance->PlanChangeToCommand(r.id - 2);
        ShowLineBox(r);
        NoteLineShown(r.id, ShownSpeaker(), r.content);
        NudgeBackground(r.commandValue);
        StartWriting(dialogueText, r.content, true);
        return;
    }
    if (word != "narrator" && word != "character") return;
    const std::string speaker = ToLowerText(r.commandValue);
    if (speaker == "hideall") return;
    if (speaker == "tutorbox") {
        EnableThinkIndication(false);
        if (ToLowerText(r.itemTag) == "t") {
            if (tutorBoxTitle) tutorBoxTitle->text = r.content;
            ChapterRoad::Advance();
            return;
        }
        EnableTutorBox(true);
        NoteLineShown(r.id, "", r.content);
        StartWriting(tutorBoxContent, r.content, false);
        NudgeBackground(r.commandValue);
        return;
    }
    if (speaker == "cinematic") {
        EnableThinkIndication(false);
        EnableCinematicDialogue(true);
        NoteLineShown(r.id, "", r.content);
        StartWriting(cinematicDialogueContent, r.content, false);
        return;
    }
    ShowLineBox(r);
    NoteLineShown(r.id, ShownSpeaker(), r.content);
    StartWriting(dialogueText, r.content, false);
    NudgeBackground(r.commandValue);
    if (ChapterRoad* road = ChapterRoad::Running()) road->SaveBookProgress(false);
}

void DialogueManager::ShowLineBox(const CommandLine& r) {
    EnableDialoguePanel(true);
    EnableThinkIndication(ToLowerText(r.itemTag) == "t");
    EnableNameObjectTag(r.commandValue);
    if (!characterNameText) return;
    if (ToLowerText(r.commandValue) != "player") {
        characterNameText->text = r.commandValue;
        FitNameTag();
        return;
    }
    auto* prefs = engine::Required<PlayerPrefManager>(
        "DialogueManager: no PlayerPrefManager, the player's name is not known");
    characterNameText->text = prefs ? prefs->ReadPlayerName(ChapterRoad::bookID) : r.commandValue;
    FitNameTag();
}

std::string DialogueManager::ShownSpeaker() const {
    const bool named = characterNameObj && characterNameObj->Object().activeSelf();
    return named && characterNameText ? characterNameText->text : std::string();
}

float DialogueManager::CharacterDelay() const {
    if (ReadSkipManager::instance && ReadSkipManager::instance->SkipsCurrentLine()) return 0;
    const float fallback = std::max(0.0f, dialogueAnimationSpeed);
    auto* prefs = PlayerPrefManager::instance;
    return prefs ? prefs->ReadTextSpeed(fallback) : fallback;
}

void DialogueManager::EnableNameObjectTag(std::string_view _name) {
    if (!characterNameObj) return;
    const std::string name = ToLowerText(_name);
    const bool shown = !name.empty() && name != "narrator";
    characterNameObj->Object().SetActive(shown);
    if (shown)
        characterNameObj->color =
            name == "player" ? characterNamePlayerColor : characterNameNPCColor;
}

void DialogueManager::StartWriting(engine::Text* target, std::string content, bool advanceAfter) {
    StopRoutine(writer);
    // The box takes the whole line's height before its first character shows.
    if (target && target == dialogueText) lineBox.Fit(content);
    if (target && target == tutorBoxContent) tutorBox.Fit(content);
    writer = StartRoutine(IEWrite(target, std::move(content), advanceAfter));
}

engine::Routine DialogueManager::IEDialogueAnimation(std::string _content, bool _isChoiceDialogue) {
    co_await IEWrite(dialogueText, std::move(_content), _isChoiceDialogue);
}

engine::Routine DialogueManager::IETutorBoxDialogue(std::string _content) {
    co_await IEWrite(tutorBoxContent, std::move(_content), false);
}

engine::Routine DialogueManager::IECinematicDialogue(std::string _content) {
    co_await IEWrite(cinematicDialogueContent, std::move(_content), false);
}

engine::Routine DialogueManager::IEWrite(engine::Text* target, std::string content,
                                         bool advanceAfter, size_t from) {
    writing = true;
    writingTarget = target;
    writingContent = content;
    writingAdvanceAfter = advanceAfter;
    const bool debugMode = DebugManager::instance && DebugManager::instance->ReadDebugMode();
    if (!HasRichTags(content) && !debugMode) {
        // One character every CharacterDelay() seconds. A frame is usually longer than
        // that, so each frame catches up with the characters that are due, which keeps
        // the writing speed the same at any frame rate. The delay is read again each
        // step, and a change of it wakes the writing (ReaderSpeedChanged): a speed
        // changed in the settings (or skipping turned on) takes effect in the middle of
        // a line. Each step appends only the new characters, so a line costs time in
        // proportion to its length.
        const size_t total = engine::Utf8Count(content);
        double last = GetWorld().clock.time;
        size_t shown = std::min(from, total);
        size_t shownBytes = engine::Utf8Offset(content, shown);
        double due = static_cast<double>(shown) + 1;  // the next character at once
        if (target && shown == 0) target->text.clear();
        while (shown < total) {
            const double now = GetWorld().clock.time;
            const float delay = CharacterDelay();
            due = delay > 0 ? due + (now - last) / delay : static_cast<double>(total);
            last = now;
            const size_t upTo =
                std::clamp(static_cast<size_t>(std::floor(due + 1e-6)), shown + 1, total);
            size_t end = shownBytes;
            for (; shown < upTo; ++shown) end += engine::Utf8CharLength(content, end);
            if (target) {
                // Someone else wrote into the label meanwhile: put the written part back.
                if (target->text.size() != shownBytes) target->text.assign(content, 0, shownBytes);
                target->text.append(content, shownBytes, end - shownBytes);
            }
            shownBytes = end;
            writtenCharacters = shown;
            if (delay <= 0) {
                co_await engine::NextFrame();
            } else if (shown == total) {
                co_await engine::WaitSeconds(delay);
            } else {
                // Until the last characters are due the wake-ups only write out more of
                // the line, and each one catches up with the clock: a run nobody watches
                // may leave them out (a little early, never late: a faster speed wakes
                // the writing at once).
                const double lastDue =
                    now + (static_cast<double>(total) - due - 0.5) * static_cast<double>(delay);
                co_await engine::WaitSeconds(delay).OnlyRedraws().SkippableUntil(lastDue);
            }
        }
    } else {
        if (target) target->text = content;
        co_await engine::NextFrame();
    }
    writing = false;
    if (advanceAfter)
        ChapterRoad::Advance();
    else
        EnableNextCommandButton(true);
}

void DialogueManager::ReaderSpeedChanged() {
    if (!writing || !writer) return;
    // Its wake-ups were planned at the speed before: it goes on from where it is.
    StopRoutine(writer);
    writer = StartRoutine(
        IEWrite(writingTarget, writingContent, writingAdvanceAfter, writtenCharacters));
}

engine::Routine DialogueManager::IERefreshLayout() {
    if (!dialogueChoiceLayoutGrp) co_return;
    dialogueChoiceLayoutGrp->SetEnabled(false);
    co_await engine::NextFrame();
    dialogueChoiceLayoutGrp->SetEnabled(true);
}

void DialogueManager::ButtonNextCommand() {
    // Refused while characters slide or the affection gauge animates.
    if (CharacterManager::instance && CharacterManager::instance->isCharacterPanning) return;
    if (AffectionManager::instance && AffectionManager::instance->ieShowingAffectionChange) return;
    EnableNextCommandButton(false);
    EnableDialoguePanel(false);
    EnableTutorBox(false);
    EnableCinematicDialogue(false);
    ChapterRoad::Advance();
}

void DialogueManager::AutoPlayDialogue(bool _autoPlay) {
    autoPlay = _autoPlay;
    if (autoPlay && !isAutoPlaying) StartRoutine(IEAutoPlay());
}

void DialogueManager::EnableReaderAutoPlay(bool _stat) {
    readerAutoPlay = _stat;
    if (readerAutoPlay && !isAutoPlaying) StartRoutine(IEAutoPlay());
}

engine::Routine DialogueManager::IEAutoPlay() {
    isAutoPlaying = true;
    // The reader's pause counts from when the line (or bubble) could be read: it came
    // up, or the last panel over it closed.
    double coveredAt = -1;
    double bubbleSince = -1;
    const MessengerSlot* bubble = nullptr;
    while (autoPlay || readerAutoPlay) {
        co_await engine::WaitSeconds(0.1);
        const bool lineWaits = nextCommandButton && nextCommandButton->activeSelf();
        if (autoPlay) {
            // The debug console's: every written line at once, whatever is over it.
            if (lineWaits) ButtonNextCommand();
            continue;
        }
        if (!readerAutoPlay) break;
        const double now = GetWorld().clock.time;
        const float pause = ReaderAutoPlayPause();
        if (lineWaits) {
            if (!ShownOnTop(*nextCommandButton))
                coveredAt = now;
            else if (now - std::max(nextShownAt, coveredAt) >= pause)
                ButtonNextCommand();
            continue;
        }
        MessengerManager* chat = MessengerManager::instance;
        if (!chat || !chat->IsWaitingForTap() || !ShownOnTop(*chat->nextCommandButton)) {
            bubbleSince = -1;
            continue;
        }
        const MessengerSlot* newest =
            chat->messengerSlotList.empty() ? nullptr : chat->messengerSlotList.back();
        if (bubbleSince < 0 || newest != bubble) {
            bubbleSince = now;
            bubble = newest;
        }
        if (now - bubbleSince >= pause) {
            bubbleSince = -1;
            chat->ButtonNextCommand();
        }
    }
    isAutoPlaying = false;
}

float DialogueManager::ReaderAutoPlayPause() const {
    auto* prefs = PlayerPrefManager::instance;
    return prefs ? prefs->ReadAutoPlayPause() : 0;
}

void DialogueManager::EnableDialoguePanel(bool _stat) {
    Show(dialoguePanel, _stat);
}
void DialogueManager::EnableThinkIndication(bool _stat) {
    Show(thinkIndicator, _stat);
}
void DialogueManager::EnableTutorBox(bool _stat) {
    Show(tutorBoxPanel, _stat);
}
void DialogueManager::EnableNextCommandButton(bool _stat) {
    if (_stat && nextCommandButton && !nextCommandButton->activeSelf())
        nextShownAt = GetWorld().clock.time;
    Show(nextCommandButton, _stat);
}
void DialogueManager::EnableCinematicDialogue(bool _stat) {
    if (cinematicDialogueContent) cinematicDialogueContent->Object().SetActive(_stat);
}
