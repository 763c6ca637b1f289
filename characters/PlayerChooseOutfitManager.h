#pragma once
// Lets the player dress the heroine where the chapter script asks: her skin (stored as
// the book's skin prefix), an outfit, or an attachment such as a hairstyle. The script
// lists the options row by row; a preview figure of the heroine shows the option on
// display, the player pages through them and confirms, and the choice goes into the
// save store, where the stage reads it back (outfit bindings, skin prefix) whenever it
// dresses her. Options may cost gems; one bought in a chapter is free when that
// chapter offers it again.
//
// Also takes the rows that only read or write those choices: bindoutfittag,
// outfitjump and skinjump.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/core/WeakRef.h"
#include "story/CommandLine.h"

namespace engine {
class GameObject;
class RectTransform;
class SkeletonAnimation;
class Text;
}  // namespace engine

enum class ChoosingMode { Outfit = 0, SkinPrefix = 1, Attachment = 2 };

class PlayerChooseOutfitManager : public engine::SceneSingleton<PlayerChooseOutfitManager> {
  public:
    // Editor fields: the panel (hidden on creation) and its labels.
    engine::GameObject* chooseOutfitPanel = nullptr;
    engine::Text* chooseModeText = nullptr;
    engine::Text* outfitIndexText = nullptr;  // "(n/count)"
    engine::Text* costText = nullptr;
    engine::GameObject* costLabelObj = nullptr;  // shown only for a price above 0
    engine::RectTransform* playerSpineSpawnLoc = nullptr;

    // The preview figure; none between choices.
    engine::WeakRef<engine::GameObject> playerSpineObj;
    engine::SkeletonAnimation* playerSpine = nullptr;
    bool initialPlayerSpineSkinAniAssigned = false;
    bool initialPlayerSpineAttachmentAssigned = false;
    // One entry per option listed so far.
    std::vector<bool> itemIsPremiumList;    // listed price above 0
    std::vector<int32_t> itemPriceList;     // to pay now (0 when free or bought before)
    std::vector<std::string> itemNameList;  // what confirming stores
    int32_t currentDisplayIndex = 0;
    bool isRSkinSystem = false;  // the block uses attachment outfits ("2..." words)
    ChoosingMode choosingMode = ChoosingMode::Outfit;
    std::string outfitBindingTag;
    std::string attachmentSlotPreviewName;
    std::vector<std::string> outfitPreviewList;
    std::vector<std::string> rSkinPreviewList;

    // The shown option's name, readable (a label beyond the heading; may be null).
    engine::Text* optionNameText = nullptr;

    // Handles the chooser's row words; returns at once, may finish later.
    void RunStoryCommand(CommandLine& _commandLine);
    // Creates the preview figure if there is none.
    engine::Routine InitialSpawnCharacter();
    // Dresses the preview for the block's first option (once per block).
    void InitialAssignCharacterSkinOutfit(bool _isRSkin, std::string_view _defaultOutfit,
                                          std::string_view _defaultRSkinName);
    // Puts the block's first attachment on the preview (once per block).
    void InitialAssignCharacterAttachment(std::string_view _attachmentSlotName,
                                          std::string_view _attachmentName);
    // Preview skin = the book's skin prefix + name; slots back to the setup pose.
    void ChangeSpineOutfit(std::string_view _skinName);
    // Preview skin = name; slots back to the setup pose.
    void ChangeRSpineSkin(std::string_view _skinName);
    // Preview attachment in slot "outfit".
    void ChangeRSpineOutfit(std::string_view _outfitName);
    // Preview attachment in a slot; "hair" also sets "hair_top".
    void ChangeRSpineAttachment(std::string_view _attachmentSlotName,
                                std::string_view _attachmentName);
    // Redraws the option number, the premium glow and the price.
    void RefreshPanelInfo();
    void EnableChooseOutfitPanel(bool _stat);
    // Next / previous option, wrapping around.
    void ButtonChangeOutfit(bool _isNext);
    void ButtonConfirmOutfit();

    // The block is listed in full and waits for the player to confirm.
    bool IsWaitingForPlayer() const { return waitingForPlayer; }
    // The row that listed each option, in option order.
    const std::vector<int32_t>& OptionRows() const { return optionRows; }

  protected:
    void Awake() override;

  private:
    engine::Routine IEOutfitOption(CommandLine row);
    engine::Routine IESkinOption(CommandLine row);
    engine::Routine IEAttachmentBaseModel(CommandLine row);
    void AttachmentOption(const CommandLine& row);
    // Opens the block's panel: clears the stage, sets the mode and heading.
    void OpenBlock(ChoosingMode mode, bool rSkin, std::string_view headingKey);
    // Lists one priced option (outfits and attachments).
    void AppendPricedOption(const CommandLine& row, std::string name);
    // Advances when the next row's word is one of `words`; otherwise waits for the player.
    void ContinueBlock(std::initializer_list<std::string_view> words);
    void ResetAfterConfirm();

    bool waitingForPlayer = false;
    std::vector<int32_t> optionRows;
};
