/*
 * Carries out script rows on the stage: RunStoryCommand matches the lower-cased command word, then
 * either changes a figure's skeleton at once or starts a routine that slides an anchor over
 * several frames. Figures live in characterSpineObjDict under lower-case names; SpawnCharacter
 * fills it, and dressing and emotions reach it through SkeletonOf. leftShowing and rightShowing
 * tell which anchor is on stage, currentCharacter which figure was enabled, and the slide out has
 * to finish before the next figure is enabled. Rows that only change state advance the chapter
 * when done, while ordinary speaker rows do not advance it here. Resuming replays spawns,
 * attachments and outfits in that order.
 */
#include "characters/CharacterManager.h"

#include <algorithm>

#include "characters/Outfit.h"
#include "characters/SpineCharacterDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/RectTransform.h"
#include "playerdata/LowerCase.h"
#include "playerdata/PlayerPrefManager.h"
#include "story/ChapterRoad.h"
#include "story/MessengerManager.h"
#include "story/PhoneCallManager.h"
#include "story/RowNumber.h"

namespace {

constexpr std::string_view kPlayer = "player";
constexpr std::string_view kSpawnEmotion = "happy";
// Skin worn underneath an attachment outfit by everyone but the player, whose base is her own
// prefix.
constexpr std::string_view kOtherBaseSkin = "outfit1";

bool IsPlayer(std::string_view lowerName) {
    return lowerName == kPlayer;
}

}  // namespace

// ---------------------------------------------------------------- rows

void CharacterManager::RunStoryCommand(CommandLine& _commandLine) {
    CommandLine& r = _commandLine;
    const std::string word = ToLowerText(r.command);
    if (word == "characterspawn") {
        // The routine takes its own copy of the row, because loading the figure can outlast this
        // call.
        StartRoutine(IESpawnAndAdvance(r));
    } else if (word == "character") {
        // Returns before BindName, so a name key in the row stays as written while the phone is
        // up.
        if (PhoneShown()) return;
        const std::string speaker = ToLowerText(r.commandValue);
        if (speaker == "hideall") {
            // Of the speaker words, only this one passes true, so the chapter advances once the
            // stage has cleared.
            PanAwayAllCharacter(true);
        } else if (speaker == "narrator" || speaker == "tutorbox" || speaker == "cinematic") {
            PanAwayAllCharacter(false);
        } else {
            // Copied before BindName overwrites the field, so a warning about an unbound name can
            // still quote the key.
            const std::string tag = r.commandValue;
            BindName(r);
            ShowSpeaker(r, tag);
        }
    } else if (word == "choiceq") {
        if (PhoneShown()) return;
        const std::string speaker = ToLowerText(r.commandValue);
        if (speaker.empty() || speaker == "narrator") {
            PanAwayAllCharacter(false);
            return;
        }
        const std::string tag = r.commandValue;
        BindName(r);
        ShowSpeaker(r, tag);
    } else if (word == "bg") {
        // The background presenter takes the row itself; the stage only clears.
        StartRoutine(IEPanAwayAllCharacter(false));
    } else if (word == "characteroutfit" || word == "2characteroutfit") {
        BindName(r);
        ChangeOutfit(r, word == "2characteroutfit");
    } else if (word == "skinoverride") {
        OverrideCharacterSkin(r.commandValue, r.content);
        ChapterRoad::Advance();
    } else if (word == "2characterattachment") {
        // Registered before it is applied and whether or not the figure exists, so a later
        // attachment outfit can put it back.
        RegisterCharaterAttachmentCommand(r.commandValue, r.emotion, r.content);
        RChangeCharacterAttachment(r.commandValue, r.emotion, r.content);
        ChapterRoad::Advance();
    } else if (word == "characternamebind") {
        if (PlayerPrefManager::instance)
            PlayerPrefManager::instance->SaveStoryCharacterNameBinding(ChapterRoad::bookID,
                                                                       r.commandValue, r.content);
        ChapterRoad::Advance();
    }
}

void CharacterManager::BindName(CommandLine& row) const {
    // An "@" anywhere in the field marks it as a key: "@friend" is looked up for the current book,
    // "anna" is left alone.
    if (row.commandValue.find('@') == std::string::npos || !PlayerPrefManager::instance) return;
    // Written back into the row, so the dialogue (offered the row next) shows the name.
    row.commandValue = PlayerPrefManager::instance->ReadStoryCharacterNameBinding(
        ChapterRoad::bookID, row.commandValue);
}

void CharacterManager::ShowSpeaker(const CommandLine& row, const std::string& bindingTag) {
    const std::string name = ToLowerText(row.commandValue);
    if (!Figure(name)) {
        if (name.empty())
            engine::LogWarning(
                "CharacterManager: no character is bound to \"{}\"; nobody is shown while it "
                "speaks",
                bindingTag);
        else
            engine::LogWarning(
                "CharacterManager: no figure for \"{}\" (it was never spawned); nobody is shown "
                "while it speaks",
                name);
        // Whoever stands on stage is not the one speaking.
        if (leftShowing || rightShowing) PanAwayAllCharacter(false);
        // The chapter is not held up here: the missing figure costs only the slide and the
        // emotion.
        return;
    }
    // The slide runs as a routine while the emotion is set straight away, so the figure can
    // already be playing it when it comes into view. If the speaker is already current, only the
    // emotion changes.
    ShowCharacterSpine(name);
    ChangeCharacterEmotion(name, row.emotion);
}

void CharacterManager::ChangeOutfit(CommandLine& row, bool attachmentOutfit) {
    const std::string name = ToLowerText(row.commandValue);
    // The test is on the side, not the figure: with "anna" on the right, a row dressing "ben" also
    // clears the stage first.
    const bool sideShowing = IsPlayer(name) ? leftShowing : rightShowing;
    if (sideShowing) {
        // Nobody changes clothes in view: the figures leave first.
        StartRoutine(IEChangeOutfitAfterHiding(name, row.content, attachmentOutfit));
        // The routine advances the chapter itself; falling through would dress the figure in view
        // and advance twice.
        return;
    }
    WearOutfit(name, row.content, attachmentOutfit);
    ChapterRoad::Advance();
}

// Name and outfit are held by value, since the row they came from may be gone by the time the
// slides end.
engine::Routine CharacterManager::IEChangeOutfitAfterHiding(std::string name, std::string outfit,
                                                            bool attachmentOutfit) {
    co_await IEPanAwayAllCharacter(false);
    co_await engine::NextFrame();
    WearOutfit(name, outfit, attachmentOutfit);
    ChapterRoad::Advance();
}

engine::Routine CharacterManager::IESpawnAndAdvance(CommandLine row) {
    co_await SpawnCharacter(row);
    const std::string name = ToLowerText(row.commandValue);
    // A stand-in without a skeleton was reported when its template failed to load.
    engine::GameObject* figure = Figure(name);
    // Without this check ChangeCharacterEmotion would log a second warning for the same failed
    // template.
    if (figure && figure->GetComponent<engine::SkeletonAnimation>())
        ChangeCharacterEmotion(name, kSpawnEmotion);
    // Reached even when the spawn number could not be read, so a bad row does not stall the story.
    ChapterRoad::Advance();
}

bool CharacterManager::PhoneShown() const {
    return (PhoneCallManager::instance && PhoneCallManager::instance->isPhoneOn) ||
           (MessengerManager::instance && MessengerManager::instance->isMessengerOn);
}

// ---------------------------------------------------------------- figures

engine::Routine CharacterManager::SpawnCharacter(CommandLine commandLine) {
    const std::string name = ToLowerText(commandLine.commandValue);
    const std::optional<int> number =
        ReadRowInt(commandLine, commandLine.content, "CharacterManager");
    // Leaves an earlier figure of this name and playerSpineID untouched when the number cannot be
    // read.
    if (!number) co_return;
    engine::RectTransform* anchor = IsPlayer(name) ? leftCharacterPos : rightCharacterPos;
    if (IsPlayer(name)) playerSpineID = *number;

    engine::Template figureTemplate;
    if (SpineCharacterDatabase::instance) {
        figureTemplate =
            co_await SpineCharacterDatabase::instance->GetCharacterSpineObject(*number);
    } else {
        engine::LogError(
            "CharacterManager: no SpineCharacterDatabase; \"{}\" stands in as an empty figure",
            name);
        figureTemplate = SpineCharacterDatabase::EmptyFallback();
    }
    engine::GameObject* figure =
        GetWorld().Instantiate(figureTemplate, anchor ? &anchor->Object() : nullptr, name);
    // The figure sits exactly on its anchor; the slides move the anchor, never the figure itself.
    engine::EnsureRectTransform(*figure).anchoredPosition = {0, 0};
    // The old entry has to be erased, not just its object destroyed: emplace below does nothing
    // when the key is already present.
    if (auto it = characterSpineObjDict.find(name); it != characterSpineObjDict.end()) {
        if (engine::GameObject* old = it->second.Get()) GetWorld().Destroy(old);
        characterSpineObjDict.erase(it);
        // The new figure starts hidden: her next line must bring it on stage rather
        // than take her for the one already showing.
        if (currentCharacter == name) currentCharacter.clear();
    }
    characterSpineObjDict.emplace(name, figure);
    figure->SetActive(false);
}

// Expects a name already in lower case; callers convert it first. Null means either no entry or an
// entry whose object is gone.
engine::GameObject* CharacterManager::Figure(std::string_view lowerName) const {
    auto it = characterSpineObjDict.find(lowerName);
    return it == characterSpineObjDict.end() ? nullptr : it->second.Get();
}

engine::SkeletonAnimation* CharacterManager::SkeletonOf(std::string_view lowerName,
                                                        std::string_view change) const {
    engine::GameObject* figure = Figure(lowerName);
    if (!figure) {
        if (lowerName.empty())
            engine::LogWarning(
                "CharacterManager: a row names no character (an unbound name?); {} skipped",
                change);
        else
            engine::LogWarning(
                "CharacterManager: no figure for \"{}\" (it was never spawned); {} skipped",
                lowerName, change);
        return nullptr;
    }
    auto* skeleton = figure->GetComponent<engine::SkeletonAnimation>();
    if (!skeleton)
        engine::LogWarning(
            "CharacterManager: \"{}\" has no skeletal figure (its template did not load); {} "
            "skipped",
            lowerName, change);
    return skeleton;
}

// ---------------------------------------------------------------- dressing

void CharacterManager::WearOutfit(std::string_view _characterName, std::string_view _outfitName,
                                  bool attachmentOutfit) {
    if (attachmentOutfit)
        RChangeCharacterOutfit(_characterName, _outfitName);
    else
        ChangeCharacterOutfit(_characterName, _outfitName);
}

void CharacterManager::ChangeCharacterOutfit(std::string_view _characterName,
                                             std::string_view _outfitName) {
    const std::string name = ToLowerText(_characterName);
    engine::SkeletonAnimation* skeleton = SkeletonOf(name, "outfit change");
    if (!skeleton) return;
    // The player's skin name is her prefix directly followed by the bound outfit name; other
    // characters use the bound name alone.
    const std::string skin =
        (IsPlayer(name) ? outfit::SkinPrefix() : std::string()) + outfit::Binding(_outfitName);
    skeleton->SetSkin(skin);
    // Comes after SetSkin, so the slots are reset with the new skin in place. Registered
    // attachments are not put back on this path.
    skeleton->SetSlotsToSetupPose();
}

void CharacterManager::RChangeCharacterOutfit(std::string_view _characterName,
                                              std::string_view _outfitName) {
    const std::string name = ToLowerText(_characterName);
    engine::SkeletonAnimation* skeleton = SkeletonOf(name, "outfit change");
    if (!skeleton) return;
    // The heroine's base skin is her chosen prefix; before she has chosen one she keeps
    // the skin she wears, rather than asking for a skin named "".
    const std::string base = IsPlayer(name) ? outfit::SkinPrefix() : std::string(kOtherBaseSkin);
    if (!base.empty()) skeleton->SetSkin(base);
    // Must come before SetAttachment, or the reset would undo the outfit just put on.
    skeleton->SetSlotsToSetupPose();
    skeleton->SetAttachment("outfit", outfit::Binding(_outfitName));
    // Last, because the reset above cleared single attachments; this puts the registered ones back
    // over the new outfit.
    RChangeNeededCharacterAttachment(name);
}

void CharacterManager::OverrideCharacterSkin(std::string_view _characterName,
                                             std::string_view _skinName) {
    const std::string name = ToLowerText(_characterName);
    engine::SkeletonAnimation* skeleton = SkeletonOf(name, "skin override");
    if (!skeleton) return;
    // Used without the player's prefix, even for her, unlike a whole-skin outfit.
    skeleton->SetSkin(outfit::Binding(_skinName));
    skeleton->SetSlotsToSetupPose();
}

void CharacterManager::RChangeCharacterAttachment(std::string_view _characterName,
                                                  std::string_view _slotName,
                                                  std::string_view _slotItemName) {
    const std::string name = ToLowerText(_characterName);
    engine::SkeletonAnimation* skeleton = SkeletonOf(name, "attachment change");
    if (!skeleton) return;
    outfit::PutAttachment(*skeleton, _slotName, outfit::Binding(_slotItemName));
}

void CharacterManager::RegisterCharaterAttachmentCommand(std::string_view _charName,
                                                         std::string_view _attachmentSlotName,
                                                         std::string_view _attachmentSlotItemName) {
    // A later row for the same name and slot overwrites the item: "hair" set to "a" and then to
    // "b" leaves one entry holding "b".
    for (characterAttachmentCommand& c : characterAttachmentCommandList) {
        if (c.characterName == _charName && c.attachmentSlotName == _attachmentSlotName) {
            c.attachmentSlotItemName = std::string(_attachmentSlotItemName);
            return;
        }
    }
    characterAttachmentCommandList.push_back({std::string(_charName),
                                              std::string(_attachmentSlotName),
                                              std::string(_attachmentSlotItemName)});
}

// Goes through RChangeCharacterAttachment, which does not register anything, so the list stays
// unchanged while it is walked.
void CharacterManager::RChangeNeededCharacterAttachment(std::string_view _characterName) {
    const std::string name = ToLowerText(_characterName);
    // Entries keep the name as the row wrote it, so only lower-case rows match.
    for (const characterAttachmentCommand& c : characterAttachmentCommandList)
        if (c.characterName == name)
            RChangeCharacterAttachment(name, c.attachmentSlotName, c.attachmentSlotItemName);
}

void CharacterManager::ChangeCharacterEmotion(std::string_view _characterName,
                                              std::string_view _emotionName) {
    if (_emotionName.empty()) return;
    const std::string name = ToLowerText(_characterName);
    if (engine::SkeletonAnimation* skeleton = SkeletonOf(name, "emotion"))
        skeleton->SetAnimation(_emotionName);
}

// ---------------------------------------------------------------- showing and hiding

void CharacterManager::ShowCharacterSpine(std::string_view _characterName) {
    std::string name = ToLowerText(_characterName);
    // An empty name also stops here when nobody is visible, since currentCharacter is then empty
    // too.
    if (name == currentCharacter) return;
    StartRoutine(IEShowCharacterSpine(std::move(name)));
}

engine::Routine CharacterManager::IEShowCharacterSpine(std::string name) {
    isCharacterPanning = true;
    // Has to finish before EnableCharacter: it ends by deactivating every figure and clearing
    // currentCharacter.
    co_await IEPanAwayAllCharacter(false);
    EnableCharacter(name);
    if (IsPlayer(name))
        co_await IEPanLeft(true);
    else
        co_await IEPanRight(true);
    // The slide sets its final position just before returning; this gives that position a frame
    // before panning is reported over.
    co_await engine::NextFrame();
    isCharacterPanning = false;
}

void CharacterManager::PanAwayAllCharacter(bool _nextCommand) {
    StartRoutine(IEPanAwayAllCharacter(_nextCommand));
}

engine::Routine CharacterManager::IEPanAwayAllCharacter(bool _nextCommand) {
    // Restores the flag it found. Called from IEShowCharacterSpine it finds true, so panning stays
    // reported between the slide out and the slide in; called alone from rest it goes back to
    // false.
    const bool wasPanning = isCharacterPanning;
    isCharacterPanning = true;
    if (leftShowing) {
        co_await IEPanLeft(false);
        co_await engine::NextFrame();
    }
    if (rightShowing) {
        co_await IEPanRight(false);
        co_await engine::NextFrame();
    }
    // Runs even if neither side was showing, so a figure left active without its flag is hidden
    // too.
    HideAllCharacter();
    isCharacterPanning = wasPanning;
    co_await engine::NextFrame();
    if (_nextCommand) ChapterRoad::Advance();
}

engine::Routine CharacterManager::IEPanLeft(bool _isPanIn) {
    return IEPan(leftCharacterPos, leftShowing, leftOut, leftIn, _isPanIn);
}

engine::Routine CharacterManager::IEPanRight(bool _isPanIn) {
    return IEPan(rightCharacterPos, rightShowing, rightOut, rightIn, _isPanIn);
}

engine::Routine CharacterManager::IEPan(engine::RectTransform* anchor, bool& showing,
                                        engine::Vec2 out, engine::Vec2 in, bool isPanIn) {
    // Set when the slide starts, not when it ends, so a row arriving midway sees where the stage
    // is heading.
    showing = isPanIn;
    // Starts from the fixed end position, not from where the anchor currently is.
    const engine::Vec2 from = isPanIn ? out : in;
    const engine::Vec2 to = isPanIn ? in : out;
    const engine::Clock& clock = GetWorld().clock;
    float t = 0;
    // One step a frame: the figure where the slide is, then the frame's time.
    auto step = [&] {
        // Halfway through the default left slide in, t is 0.15 of 0.3, so x is -500 + 0.5 * 750 =
        // -125. A missing anchor moves nothing, but the slide still takes its time.
        if (anchor)
            anchor->anchoredPosition =
                engine::Lerp(from, to, std::clamp(t / panDuration, 0.0f, 1.0f));
        t += clock.deltaTime;
    };
    while (t < panDuration) {
        step();
        // Every caller waits a frame after the slide: until then it only moves the
        // figure, and only the frame that sees the slide over ends it. The frames before
        // it may be left out; they are stepped when the routine wakes, each with the
        // frame time it had (frames left out do not change the time scale).
        float left = t;
        int64_t steps = 0;
        // Counts the remaining steps by the same repeated addition that step() uses, so rounding
        // falls the same way. The cap ends the count when deltaTime is zero and left would never
        // grow.
        while (left < panDuration && steps < 100000) {
            left += clock.deltaTime;
            ++steps;
        }
        // The half frame puts the limit between two frames, where clock rounding cannot push it
        // across one. With 17 steps left it is 15.5 frame times ahead, between the 15th and 16th
        // frames.
        const double lastStep =
            clock.time + (static_cast<double>(steps) - 1.5) * static_cast<double>(clock.deltaTime);
        const int64_t frame = clock.frameCount;
        co_await engine::NextFrame().OnlyRedraws().SkippableUntil(lastStep);
        // Going from frame 10 to frame 14 means three were left out: they are stepped here, and
        // the fourth by the top of the outer loop if the slide is not over.
        for (int64_t missed = clock.frameCount - frame - 1; missed > 0 && t < panDuration; --missed)
            step();
    }
    // The last step is placed with t still below panDuration, so it stops short of the end; this
    // lands exactly on it. With a panDuration of zero the loop never runs and the anchor jumps
    // here.
    if (anchor) anchor->anchoredPosition = to;
}

void CharacterManager::EnableCharacter(std::string_view _characterName) {
    const std::string name = ToLowerText(_characterName);
    engine::GameObject* figure = Figure(name);
    if (!figure) {
        engine::LogWarning(
            "CharacterManager: no figure for \"{}\" (it was never spawned); nobody is shown", name);
        return;
    }
    figure->SetActive(true);
    // Set only when a figure was found; otherwise it stays as it was and the next line of that
    // character tries again.
    currentCharacter = name;
}

void CharacterManager::HideAllCharacter() {
    for (auto& [name, figure] : characterSpineObjDict)
        if (engine::GameObject* o = figure.Get()) o->SetActive(false);
    currentCharacter.clear();
}

// ---------------------------------------------------------------- resume

engine::RoutineHandle CharacterManager::RestoreProgress() {
    return StartRoutine(IERestoreProgress());
}

engine::Routine CharacterManager::IERestoreProgress() {
    ChapterRoad* story = ChapterRoad::Running();
    // With no running chapter there is nothing to replay, and the routine ends at once.
    if (!story) co_return;
    // Rows are used as the script wrote them: no name binding on this path.
    // A copy to walk: the spawns wait for their templates, and the list is public.
    const std::vector<CommandLine> spawns = story->SearchCharacterSpawnCommands();
    RestoreSpawnProgresscommandLines = spawns;
    // Uses SpawnCharacter directly, because IESpawnAndAdvance would advance the chapter for every
    // replayed row. They run one after another, so a later spawn of the same name replaces the
    // earlier one.
    for (const CommandLine& row : spawns) co_await SpawnCharacter(row);

    RestoreRCharacterAttachmentcommandLines = story->SearchRCharacterAttachmentCommands();
    // Only registered here, and before the outfits, because the attachment outfits restored below
    // read this list to put them on.
    for (const CommandLine& row : RestoreRCharacterAttachmentcommandLines)
        RegisterCharaterAttachmentCommand(row.commandValue, row.emotion, row.content);

    RestoreOutfitProgresscommandLines = story->SearchCharacterOutfitCommands();
    // Whole-skin rows go first, so a character with rows of both kinds ends in the attachment
    // outfit.
    RestoreOutfits(RestoreOutfitProgresscommandLines, false);
    RestoreROutfitProgresscommandLines = story->SearchRCharacterOutfitCommands();
    RestoreOutfits(RestoreROutfitProgresscommandLines, true);
}

void CharacterManager::RestoreOutfits(const std::vector<CommandLine>& rows, bool attachmentOutfit) {
    for (const CommandLine& row : rows) {
        // Overrides can come mixed in with outfit rows; they ignore attachmentOutfit and leave the
        // animation as it is.
        if (ToLowerText(row.command) == "skinoverride") {
            OverrideCharacterSkin(row.commandValue, row.content);
            continue;
        }
        WearOutfit(row.commandValue, row.content, attachmentOutfit);
        ChangeCharacterEmotion(row.commandValue, kSpawnEmotion);
    }
}
