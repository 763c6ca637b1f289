#pragma once
// The story characters of the gameplay scene: makes each character's skeletal figure
// when the script spawns it, dresses it (whole-skin outfits, attachment outfits,
// single attachments, skin overrides), plays its emotions and slides it on and off
// the stage. One figure is in view at a time: the heroine ("player") enters from the
// left, everyone else from the right, and whoever shows slides out first. Rebuilds
// every figure and its clothes when a chapter is resumed.
//
// A row that names a character without a figure (never spawned, an unbound name, a
// template that did not load), or a skin, slot, attachment or animation the figure
// lacks, logs one warning and is otherwise skipped: the story goes on, and the slides
// always end.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "characters/CharacterAttachmentCommand.h"
#include "engine/core/Singleton.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Geometry.h"
#include "story/CommandLine.h"

namespace engine {
class GameObject;
class RectTransform;
class SkeletonAnimation;
}  // namespace engine

class CharacterManager : public engine::SceneSingleton<CharacterManager> {
  public:
    // Editor fields: the anchors that slide (the heroine's, everyone else's).
    engine::RectTransform* leftCharacterPos = nullptr;
    engine::RectTransform* rightCharacterPos = nullptr;

    std::vector<CommandLine> RestoreSpawnProgresscommandLines;
    std::vector<CommandLine> RestoreOutfitProgresscommandLines;
    std::vector<CommandLine> RestoreROutfitProgresscommandLines;
    std::vector<CommandLine> RestoreRCharacterAttachmentcommandLines;
    // Lower-case character name → figure (owned here; destroyed when replaced).
    std::map<std::string, engine::WeakRef<engine::GameObject>, std::less<>> characterSpineObjDict;
    bool leftShowing = false;
    bool rightShowing = false;
    std::string currentCharacter;  // lower-case; "" when nobody was made visible
    bool isCharacterPanning = false;
    // Anchor positions off and on stage, in UI units.
    engine::Vec2 leftOut{-500, -10};
    engine::Vec2 leftIn{250, -10};
    engine::Vec2 rightOut{500, -10};
    engine::Vec2 rightIn{-250, -10};
    static inline float panDuration = 0.3f;  // seconds per slide
    int32_t playerSpineID = 1;
    std::vector<characterAttachmentCommand> characterAttachmentCommandList;

    // Takes characterspawn, character, choiceq, bg, characteroutfit, 2characteroutfit,
    // skinoverride, 2characterattachment and characternamebind rows.
    void RunStoryCommand(CommandLine& _commandLine);
    // Rebuilds figures, outfits and attachments from the rows before the resume
    // point; the chapter start waits for the returned routine.
    engine::RoutineHandle RestoreProgress();
    // Makes the row's figure, hidden, under its anchor (replacing one of that name).
    engine::Routine SpawnCharacter(CommandLine commandLine);
    int32_t ReadPlayerSpineIndex() const { return playerSpineID; }

    void ChangeCharacterOutfit(std::string_view _characterName, std::string_view _outfitName);
    void RChangeCharacterOutfit(std::string_view _characterName, std::string_view _outfitName);
    void OverrideCharacterSkin(std::string_view _characterName, std::string_view _skinName);
    // Slot "hair" also puts the same attachment into "hair_top".
    void RChangeCharacterAttachment(std::string_view _characterName, std::string_view _slotName,
                                    std::string_view _slotItemName);
    void RegisterCharaterAttachmentCommand(std::string_view _charName,
                                           std::string_view _attachmentSlotName,
                                           std::string_view _attachmentSlotItemName);
    void RChangeNeededCharacterAttachment(std::string_view _characterName);

    // Slides the figure on stage unless it already is the current one.
    void ShowCharacterSpine(std::string_view _characterName);
    // Slides everyone off; with true the chapter advances afterwards.
    void PanAwayAllCharacter(bool _nextCommand);
    engine::Routine IEPanAwayAllCharacter(bool _nextCommand);
    engine::Routine IEPanLeft(bool _isPanIn);
    engine::Routine IEPanRight(bool _isPanIn);
    void EnableCharacter(std::string_view _characterName);
    void HideAllCharacter();
    bool ReadCharacterPanning() const { return isCharacterPanning; }
    // An empty emotion keeps the running animation.
    void ChangeCharacterEmotion(std::string_view _characterName, std::string_view _emotionName);

  private:
    engine::Routine IERestoreProgress();
    engine::Routine IESpawnAndAdvance(CommandLine row);
    engine::Routine IEShowCharacterSpine(std::string name);
    engine::Routine IEChangeOutfitAfterHiding(std::string name, std::string outfit,
                                              bool attachmentOutfit);
    engine::Routine IEPan(engine::RectTransform* anchor, bool& showing, engine::Vec2 out,
                          engine::Vec2 in, bool isPanIn);

    void ShowSpeaker(const CommandLine& row, const std::string& bindingTag);
    void ChangeOutfit(CommandLine& row, bool attachmentOutfit);
    // A whole-skin outfit, or with true an attachment outfit (the "2..." rows).
    void WearOutfit(std::string_view _characterName, std::string_view _outfitName,
                    bool attachmentOutfit);
    // Re-applies the latest outfit (or skin override) of each character.
    void RestoreOutfits(const std::vector<CommandLine>& rows, bool attachmentOutfit);
    // Replaces a name-binding key (text with "@") in the row's character field.
    void BindName(CommandLine& row) const;
    engine::GameObject* Figure(std::string_view lowerName) const;
    // The figure's skeleton for `change`; null, with one warning, when the character has
    // no figure or only the empty stand-in.
    engine::SkeletonAnimation* SkeletonOf(std::string_view lowerName,
                                          std::string_view change) const;
    // True while a phone call (or, once it exists, the messenger) is shown: speakers
    // then stay put.
    bool PhoneShown() const;
};
