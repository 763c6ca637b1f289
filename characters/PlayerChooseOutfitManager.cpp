/*
 * Runs a dressing block of the chapter script row by row. An option row adds an entry to the
 * parallel option lists, makes sure the preview figure is dressed, then advances the story itself
 * while the next row belongs to the same block; otherwise the block stops and waits. Paging moves
 * the index and redresses the preview without saving anything. Confirming pays, writes the choice
 * to the save store, clears the lists and the figure, and lets the story go on. Rows that wait for
 * the figure stay in order because the story advances only after they have listed their option.
 */
#include "characters/PlayerChooseOutfitManager.h"

#include <initializer_list>

#include "assets/AudioManager.h"
#include "characters/CharacterManager.h"
#include "characters/Outfit.h"
#include "characters/SpineCharacterDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "playerdata/DataInventory.h"
#include "playerdata/LowerCase.h"
#include "playerdata/PlayerPrefManager.h"
#include "rewards/AchievementManager.h"
#include "rewards/DailyMissionManager.h"
#include "services/AnalyticsManager.h"
#include "store/PopupNotEnoughItem.h"
#include "story/ChapterRoad.h"
#include "story/LanguageManager.h"
#include "story/ParticleVFXManager.h"
#include "story/RowNumber.h"

namespace {

constexpr std::string_view kPremiumGlow = "premiumoutfit";
constexpr std::string_view kPreviewEmotion = "happy";

// "outfit_summer_dress" → "Summer dress": the stored names are art names.
std::string ArtNameReadable(std::string_view name) {
    // The prefixes are tried in turn, so "outfit_hair_bun" loses both and ends as "Bun". The
    // strict size test keeps a name that is nothing but a prefix from becoming empty.
    for (std::string_view prefix : {"outfit_", "hair_"})
        if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix)
            name.remove_prefix(prefix.size());
    std::string out(name);
    for (char& c : out)
        if (c == '_') c = ' ';
    // Only ASCII a to z is raised; a digit or the first byte of a multi-byte UTF-8 letter stays as
    // it is.
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

// What the player reads for an option: its translated name from the text table
// ("OutfitName_" and the stored name in lower case), else the art name made readable.
std::string Readable(std::string_view name) {
    const std::string key = "OutfitName_" + ToLowerText(name);
    if (LanguageManager::instance && LanguageManager::instance->HasContent(key)) {
        std::string text = LanguageManager::instance->ReadContent(key);
        // A blank translation counts as none, so the label falls back to the art name instead of
        // going empty.
        if (!text.empty()) return text;
    }
    return ArtNameReadable(name);
}

}  // namespace

void PlayerChooseOutfitManager::Awake() {
    if (chooseOutfitPanel) chooseOutfitPanel->SetActive(false);
}

// ---------------------------------------------------------------- rows

void PlayerChooseOutfitManager::RunStoryCommand(CommandLine& _commandLine) {
    const CommandLine& r = _commandLine;
    // The row's word is lowered once, so the literals compared with it, here and in ContinueBlock,
    // must be written in lower case.
    const std::string word = ToLowerText(r.command);
    auto* prefs = PlayerPrefManager::instance;
    const int32_t book = ChapterRoad::bookID;
    if (word == "playerchooseoutfit" || word == "2playerchooseoutfit") {
        // This runs for each option row of the block, not just the first, so it must leave the
        // lists and the display index alone.
        OpenBlock(ChoosingMode::Outfit, word == "2playerchooseoutfit",
                  "Gameplay_ChooseOutfit_Content");
        // The routine takes its row by value because it can suspend while the figure loads, when
        // the caller's row may no longer exist.
        StartRoutine(IEOutfitOption(r));
    } else if (word == "2playerchooseoutfitbaseattachment") {
        // Here the emotion column holds the slot and content the attachment's tag. An option row
        // advances only after its figure was made, so a row that follows one finds the preview
        // ready.
        ChangeRSpineAttachment(r.emotion, outfit::Binding(r.content));
        // The block's last row waits for the player like an option row.
        ContinueBlock({"2playerchooseoutfitbaseattachment"});
    } else if (word == "playerskin" || word == "2playerskin") {
        // The book has no prefix while choosing, so the previews show the bare options.
        if (prefs) prefs->ResetSkinPrefix(book);
        OpenBlock(ChoosingMode::SkinPrefix, word == "2playerskin", "Gameplay_ChooseSkin_Content");
        StartRoutine(IESkinOption(r));
    } else if (word == "2playerchooseattachmentbasemodel") {
        OpenBlock(ChoosingMode::Attachment, true, "Gameplay_ChooseSkin_Content");
        StartRoutine(IEAttachmentBaseModel(r));
    } else if (word == "2playerchooseattachment") {
        AttachmentOption(r);
    } else if (word == "bindoutfittag") {
        // Emotion is the tag and content the name bound to it. No panel opens, so the story
        // advances at once.
        if (prefs) prefs->SavePlayerOutfitBinding(book, r.emotion, r.content);
        ChapterRoad::Advance();
    } else if (word == "outfitjump") {
        // The comparison is exact, including case. An unbound tag reads back as itself, so it
        // jumps only when content is that same tag. Without a save store the story goes straight
        // on.
        if (prefs && prefs->ReadPlayerOutfitBinding(book, r.emotion) == r.content)
            ChapterRoad::JumpTo(r.choiceJumpTag);
        else
            ChapterRoad::Advance();
    } else if (word == "skinjump") {
        if (prefs && prefs->ReadSkinPrefix(book) == r.emotion)
            ChapterRoad::JumpTo(r.choiceJumpTag);
        else
            ChapterRoad::Advance();
    }
}

void PlayerChooseOutfitManager::OpenBlock(ChoosingMode mode, bool rSkin,
                                          std::string_view headingKey) {
    if (CharacterManager::instance) CharacterManager::instance->PanAwayAllCharacter(false);
    isRSkinSystem = rSkin;
    choosingMode = mode;
    // More rows may follow, so confirming is blocked until ContinueBlock finds that the block has
    // ended.
    waitingForPlayer = false;
    if (chooseModeText) chooseModeText->text = LanguageManager::ReadText(headingKey);
    EnableChooseOutfitPanel(true);
}

engine::Routine PlayerChooseOutfitManager::IEOutfitOption(CommandLine row) {
    // The figure must exist before the dressing below: that step is marked done even without a
    // skeleton and would not be repeated for this block.
    co_await InitialSpawnCharacter();
    InitialAssignCharacterSkinOutfit(isRSkinSystem, row.content, outfit::SkinPrefix());
    // Each row overwrites the tag, and confirming binds the choice under the last one, whichever
    // option is shown. Rows of a block therefore need to share it.
    outfitBindingTag = row.emotion;
    AppendPricedOption(row, outfit::Binding(row.content));
    rSkinPreviewList.push_back(outfit::SkinPrefix());
    RefreshPanelInfo();
    // Either outfit word continues the block, and so does a base attachment row, which dresses the
    // preview without adding an option.
    ContinueBlock(
        {"playerchooseoutfit", "2playerchooseoutfit", "2playerchooseoutfitbaseattachment"});
}

engine::Routine PlayerChooseOutfitManager::IESkinOption(CommandLine row) {
    co_await InitialSpawnCharacter();
    InitialAssignCharacterSkinOutfit(isRSkinSystem, row.content, row.emotion);
    // Skins skip AppendPricedOption and are free, so the price entries are filled in by hand to
    // keep the lists the same length. The emotion column is the prefix to store, content the
    // outfit it is previewed with.
    itemIsPremiumList.push_back(false);
    itemPriceList.push_back(0);
    itemNameList.push_back(row.emotion);
    outfitPreviewList.push_back(row.content);
    optionRows.push_back(row.id);
    RefreshPanelInfo();
    ContinueBlock({"playerskin", "2playerskin"});
}

engine::Routine PlayerChooseOutfitManager::IEAttachmentBaseModel(CommandLine row) {
    co_await InitialSpawnCharacter();
    const std::string baseOutfit = outfit::Binding(row.content);
    InitialAssignCharacterSkinOutfit(true, baseOutfit, outfit::SkinPrefix());
    // This is the only preview outfit of an attachment block. It sits at index 0, where paging
    // looks for it whichever option is shown. No option is listed, so the row advances without
    // waiting.
    outfitPreviewList.push_back(baseOutfit);
    ChapterRoad::Advance();
}

// Unlike the outfit and skin rows this one does not create the figure or open the panel; it relies
// on the base model row before it. With no skeleton the option is still listed, but nothing is
// dressed.
void PlayerChooseOutfitManager::AttachmentOption(const CommandLine& row) {
    isRSkinSystem = true;
    choosingMode = ChoosingMode::Attachment;
    if (chooseModeText)
        chooseModeText->text = LanguageManager::ReadText("Gameplay_ChooseSkin_Content");
    outfitBindingTag = row.emotion;
    // One slot serves the whole block: paging puts each option's attachment into the slot named by
    // the latest row.
    attachmentSlotPreviewName = row.itemTag;
    AppendPricedOption(row, row.content);
    InitialAssignCharacterAttachment(row.itemTag, row.content);
    RefreshPanelInfo();
    ContinueBlock({"2playerchooseattachment"});
}

void PlayerChooseOutfitManager::AppendPricedOption(const CommandLine& row, std::string name) {
    // A price that does not parse (or is below 0) makes the option free rather than
    // stopping the chapter.
    const int32_t price = ReadRowPrice(row, row.commandValue, "PlayerChooseOutfitManager");
    // Looked up under the name that confirming records: for an option named by a
    // binding tag that is the bound name, not the tag.
    const bool bought = PlayerPrefManager::instance &&
                        PlayerPrefManager::instance->ReadPurchasedOutfit(
                            ChapterRoad::bookID, ChapterRoad::bookChapterNumber, name);
    // Premium follows the listed price and the amount due follows the purchase record. An option
    // listed at 30 gems and bought before is premium with 0 to pay: it keeps its glow but shows no
    // cost.
    itemIsPremiumList.push_back(price > 0);
    itemPriceList.push_back(bought ? 0 : price);
    // The name is moved away here, so the purchase lookup has to come first.
    itemNameList.push_back(std::move(name));
    optionRows.push_back(row.id);
}

void PlayerChooseOutfitManager::ContinueBlock(std::initializer_list<std::string_view> words) {
    const ChapterRoad* story = ChapterRoad::Running();
    if (!story) return;
    // The next row is only looked at, not taken. A row of another kind, or no further row, ends
    // the block and leaves that row for after the confirmation.
    if (const CommandLine* next = story->PeekNextCommand()) {
        const std::string word = ToLowerText(next->command);
        for (std::string_view w : words)
            if (word == w) {
                ChapterRoad::Advance();
                return;
            }
    }
    // Confirming reads the option at the display index, so there must be at least one before the
    // block may wait.
    waitingForPlayer = !itemNameList.empty();
}

// ---------------------------------------------------------------- preview figure

engine::Routine PlayerChooseOutfitManager::InitialSpawnCharacter() {
    // One figure serves all rows of a block; only the first row has to load it.
    if (playerSpineObj.Get()) co_return;
    const int32_t number =
        CharacterManager::instance ? CharacterManager::instance->ReadPlayerSpineIndex() : 1;
    engine::Template figureTemplate;
    if (SpineCharacterDatabase::instance) {
        figureTemplate = co_await SpineCharacterDatabase::instance->GetCharacterSpineObject(number);
    } else {
        engine::LogError(
            "PlayerChooseOutfitManager: no SpineCharacterDatabase; the preview stays empty");
        figureTemplate = SpineCharacterDatabase::EmptyFallback();
    }
    // Another row of the block may have made it while this one waited.
    if (playerSpineObj.Get()) co_return;
    // Without a spawn location the figure is created with no parent given.
    engine::GameObject* figure = GetWorld().Instantiate(
        figureTemplate, playerSpineSpawnLoc ? &playerSpineSpawnLoc->Object() : nullptr,
        "PreviewFigure");
    engine::EnsureRectTransform(*figure).anchoredPosition = {0, 0};
    playerSpineObj = engine::WeakRef<engine::GameObject>(figure);
    // The stand-in of a template that did not load has no skeleton: the options can
    // still be paged and confirmed, only nothing is dressed.
    playerSpine = figure->GetComponent<engine::SkeletonAnimation>();
}

void PlayerChooseOutfitManager::InitialAssignCharacterSkinOutfit(
    bool _isRSkin, std::string_view _defaultOutfit, std::string_view _defaultRSkinName) {
    // Later rows must not redress the preview: it shows the first option, or the one the player
    // has already paged to while rows were arriving.
    if (initialPlayerSpineSkinAniAssigned) return;
    initialPlayerSpineSkinAniAssigned = true;
    // The skin goes first because changing it returns the slots to the setup pose, which would
    // undo an outfit attached earlier.
    if (_isRSkin) {
        ChangeRSpineSkin(_defaultRSkinName);
        ChangeRSpineOutfit(_defaultOutfit);
    } else {
        ChangeSpineOutfit(_defaultOutfit);
    }
    if (playerSpine) playerSpine->SetAnimation(kPreviewEmotion);
}

void PlayerChooseOutfitManager::InitialAssignCharacterAttachment(
    std::string_view _attachmentSlotName, std::string_view _attachmentName) {
    // This has its own flag because the base model row has already used up the skin one by the
    // time the first attachment arrives.
    if (initialPlayerSpineAttachmentAssigned) return;
    initialPlayerSpineAttachmentAssigned = true;
    ChangeRSpineAttachment(_attachmentSlotName, _attachmentName);
}

void PlayerChooseOutfitManager::ChangeSpineOutfit(std::string_view _skinName) {
    if (!playerSpine) return;
    // With prefix "tan_" and name "gown" the skin asked for is "tan_gown"; with no prefix it is
    // just "gown".
    playerSpine->SetSkin(outfit::SkinPrefix() + std::string(_skinName));
    playerSpine->SetSlotsToSetupPose();
}

void PlayerChooseOutfitManager::ChangeRSpineSkin(std::string_view _skinName) {
    if (!playerSpine) return;
    // Before a prefix is chosen the figure keeps the skin it wears rather than asking
    // for a skin named "" (as the stage does).
    if (!_skinName.empty()) playerSpine->SetSkin(_skinName);
    // The slots are reset even when the skin stays, so callers put the outfit and other
    // attachments on afterwards.
    playerSpine->SetSlotsToSetupPose();
}

void PlayerChooseOutfitManager::ChangeRSpineOutfit(std::string_view _outfitName) {
    if (playerSpine) playerSpine->SetAttachment("outfit", _outfitName);
}

void PlayerChooseOutfitManager::ChangeRSpineAttachment(std::string_view _attachmentSlotName,
                                                       std::string_view _attachmentName) {
    if (playerSpine) outfit::PutAttachment(*playerSpine, _attachmentSlotName, _attachmentName);
}

// ---------------------------------------------------------------- panel

void PlayerChooseOutfitManager::RefreshPanelInfo() {
    const size_t count = itemNameList.size();
    if (count == 0) return;
    // A negative index turns into a huge unsigned value, so this one test sends both too low and
    // too high an index to the first option.
    const size_t i = static_cast<size_t>(currentDisplayIndex) < count
                         ? static_cast<size_t>(currentDisplayIndex)
                         : 0;
    // The index counts from 0 and the label from 1: index 0 of 3 options reads "(1/3)". The total
    // grows as rows arrive.
    if (outfitIndexText)
        outfitIndexText->text = "(" + std::to_string(i + 1) + "/" + std::to_string(count) + ")";
    const bool premium = i < itemIsPremiumList.size() && itemIsPremiumList[i];
    if (ParticleVFXManager::instance)
        ParticleVFXManager::instance->EnableParticle(kPremiumGlow, premium);
    const int32_t price = i < itemPriceList.size() ? itemPriceList[i] : 0;
    if (costLabelObj) costLabelObj->SetActive(price > 0);
    // At price 0 the old number stays in the text, which does no harm while the label object is
    // hidden.
    if (price > 0 && costText) costText->text = std::to_string(price);
    if (optionNameText) optionNameText->text = Readable(itemNameList[i]);
}

void PlayerChooseOutfitManager::EnableChooseOutfitPanel(bool _stat) {
    if (chooseOutfitPanel) chooseOutfitPanel->SetActive(_stat);
}

void PlayerChooseOutfitManager::ButtonChangeOutfit(bool _isNext) {
    const int32_t count = static_cast<int32_t>(itemNameList.size());
    if (count == 0) return;
    // Adding count before the remainder keeps a step back from going negative. With 3 options,
    // back from 0 gives (-1 + 3) % 3 = 2, and forward from 2 gives (3 + 3) % 3 = 0.
    currentDisplayIndex =
        ((_isNext ? currentDisplayIndex + 1 : currentDisplayIndex - 1) + count) % count;
    const size_t i = static_cast<size_t>(currentDisplayIndex);
    // A preview entry that is missing gives an empty name instead of a read past the end.
    auto at = [](const std::vector<std::string>& list, size_t k) {
        return k < list.size() ? list[k] : std::string();
    };
    // The figure is dressed again from the skin up, so the attachment of the option shown before
    // does not stay on. The option's own attachment goes last, after the slot reset.
    if (isRSkinSystem && choosingMode == ChoosingMode::Attachment) {
        ChangeRSpineSkin(outfit::SkinPrefix());
        ChangeRSpineOutfit(at(outfitPreviewList, 0));
        ChangeRSpineAttachment(attachmentSlotPreviewName, itemNameList[i]);
    } else if (isRSkinSystem && choosingMode == ChoosingMode::SkinPrefix) {
        // The prefix is not saved until the player confirms, so the option's own name is passed as
        // the skin.
        ChangeRSpineSkin(itemNameList[i]);
        ChangeRSpineOutfit(at(outfitPreviewList, i));
    } else if (isRSkinSystem && choosingMode == ChoosingMode::Outfit) {
        // Only the outfit slot changes; with no slot reset, the attachments set by base attachment
        // rows stay on.
        ChangeRSpineOutfit(itemNameList[i]);
    } else if (!isRSkinSystem && choosingMode == ChoosingMode::SkinPrefix) {
        // The item name is the prefix to store, so the figure is dressed by the preview entry at
        // the same index instead.
        ChangeSpineOutfit(at(outfitPreviewList, i));
    } else if (!isRSkinSystem && choosingMode == ChoosingMode::Outfit) {
        ChangeSpineOutfit(itemNameList[i]);
    } else {
        engine::LogWarning("player choose outfit manager: incorrect changebutton state");
    }
    RefreshPanelInfo();
}

void PlayerChooseOutfitManager::ButtonConfirmOutfit() {
    // Only a block listed in full confirms: a tap while the rows still arrive (or in
    // the frame that closed the panel) is ignored.
    if (!waitingForPlayer || itemNameList.empty()) return;
    const size_t i = static_cast<size_t>(currentDisplayIndex) < itemNameList.size()
                         ? static_cast<size_t>(currentDisplayIndex)
                         : 0;
    const int32_t price = i < itemPriceList.size() ? itemPriceList[i] : 0;
    const std::string name = itemNameList[i];
    const bool premium = i < itemIsPremiumList.size() && itemIsPremiumList[i];
    auto* prefs = PlayerPrefManager::instance;
    const int32_t book = ChapterRoad::bookID;

    if (choosingMode == ChoosingMode::Outfit || choosingMode == ChoosingMode::Attachment) {
        auto* wallet = DataInventory::instance;
        // Affordability is checked before anything is written. On failure the lists, the figure
        // and the waiting state stay as they are, so the player can page to another option or
        // confirm again later.
        if (!DataInventory::CanPayGems(price)) {
            if (PopupNotEnoughItem::instance)
                PopupNotEnoughItem::instance->EnableNotEnoughItemPanel(true, true);
            const int64_t gems = wallet ? wallet->ReadGemCount() : 0;
            // The logged number is the shortfall: a price of 50 with 20 gems held gives 30.
            engine::LogInfo("PlayerChooseOutfitManager: {} gems short for \"{}\"", price - gems,
                            name);
            return;
        }
        // AddGem takes a signed change: a price of 30 adds -30, and a free or already bought
        // option adds 0.
        if (wallet) wallet->AddGem(-price);
        // Free options are recorded too. The key is the same book, chapter and name that
        // AppendPricedOption looks up.
        if (prefs) prefs->SavePurchasedOutfit(book, ChapterRoad::bookChapterNumber, name);
        // This depends on gems paid now, so choosing an option bought earlier does not count,
        // although the premium sound below still plays for it.
        if (price > 0 && AchievementManager::instance)
            AchievementManager::instance->Achievement_Set_UnlockPremiumOutfit();
        // The purchase record only affects the price; this binding is what later dressing reads
        // through the tag.
        if (prefs) prefs->SavePlayerOutfitBinding(book, outfitBindingTag, name);
        if (AnalyticsManager::instance)
            AnalyticsManager::instance->AnalyticsPremiumOutfit(book, name, price);
        EnableChooseOutfitPanel(false);
        if (premium && AudioManager::instance) AudioManager::instance->PlayPremiumButtonSFX();
        if (DailyMissionManager::instance)
            DailyMissionManager::instance->TriggerMission(DailyMissionManager::kMissionOutfit);
    } else if (choosingMode == ChoosingMode::SkinPrefix) {
        if (prefs) prefs->SaveSkinPrefix(book, name);
        EnableChooseOutfitPanel(false);
    } else {
        engine::LogWarning("player choose outfit manager: incorrect confirmbutton state");
        return;
    }
    // The reset must come before the advance, which may start another block whose fresh options
    // and figure would otherwise be wiped.
    ResetAfterConfirm();
    ChapterRoad::Advance();
}

// The mode and the skin system flag are left alone, since the rows of the next block set them
// before they are used.
void PlayerChooseOutfitManager::ResetAfterConfirm() {
    currentDisplayIndex = 0;
    itemIsPremiumList.clear();
    itemPriceList.clear();
    itemNameList.clear();
    outfitPreviewList.clear();
    rSkinPreviewList.clear();
    optionRows.clear();
    outfitBindingTag.clear();
    attachmentSlotPreviewName.clear();
    if (engine::GameObject* figure = playerSpineObj.Get()) GetWorld().Destroy(figure);
    playerSpineObj = {};
    // This raw pointer belongs to the figure just destroyed, so it is cleared with it; the
    // dressing methods test it for null.
    playerSpine = nullptr;
    initialPlayerSpineSkinAniAssigned = false;
    initialPlayerSpineAttachmentAssigned = false;
    waitingForPlayer = false;
    // The glow is switched separately from the panel, so it would otherwise outlast a premium
    // choice.
    if (ParticleVFXManager::instance)
        ParticleVFXManager::instance->EnableParticle(kPremiumGlow, false);
}
