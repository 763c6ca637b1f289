/*
 * Carries out the affection rows of a chapter: the score changes in the save store while a gauge
 * slides in, counts to the new value and slides out. A row enters through RunStoryCommand; an add
 * reads the old total, starts the animation, writes the change, then saves the progress. The names
 * bound to item icons decide which of the two gauges moves, so bindings have to be in place before
 * the adds that use them. ieShowingAffectionChange is the shared gate: while it is set a further
 * change is stored but not animated.
 */
#include "story/AffectionManager.h"

#include <algorithm>
#include <cmath>

#include "assets/AssetCatalogueManager.h"
#include "assets/ImageDatabase.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "playerdata/CountMath.h"
#include "playerdata/LowerCase.h"
#include "playerdata/PlayerPrefManager.h"
#include "story/ChapterRoad.h"
#include "story/ParticleVFXManager.h"
#include "story/RowNumber.h"

namespace {

// Seconds between two steps of the gauge.
constexpr float kStepSeconds = 0.05f;
// The show and hide animations of both gauges take this long.
constexpr float kSlideSeconds = 0.45f;
// Pause between the end of the slide-in and the first step, and again on the final value before
// the gauge slides out.
constexpr float kHoldSeconds = 0.1f;

constexpr std::string_view kNoStore =
    "AffectionManager: no PlayerPrefManager, affection is not kept";

// Limits only what the gauge shows: a stored total of 130 is drawn as 100, while the store still
// receives the full change.
float Clamp100(int32_t value) {
    return static_cast<float>(std::clamp(value, -100, 100));
}

}  // namespace

void AffectionManager::RunStoryCommand(CommandLine& _commandLine) {
    const std::string word = ToLowerText(_commandLine.command);
    auto* story = ChapterRoad::Running();
    if (word == "affectionreset") {
        if (auto* prefs = engine::Required<PlayerPrefManager>(kNoStore))
            prefs->ResetAffection(ChapterRoad::bookID, ChapterRoad::bookChapterNumber,
                                  _commandLine.content);
    } else if (word == "affectioniconbind") {
        AffectionItemIconBind(_commandLine.emotion, _commandLine.content);
    } else if (word == "affectionadd") {
        AddAffection(_commandLine);
    } else {
        // Leaves before NextCommand: advancing here would move the chapter on for a row this class
        // did not carry out.
        return;
    }
    // The chapter moves on without waiting for the gauge. A missing store does not hold it up
    // either, since AddAffection and the reset branch simply do nothing then.
    if (story) story->NextCommand();
}

void AffectionManager::AddAffection(const CommandLine& r) {
    auto* prefs = engine::Required<PlayerPrefManager>(kNoStore);
    if (!prefs) return;
    const int32_t book = ChapterRoad::bookID;
    const int32_t chapter = ChapterRoad::bookChapterNumber;
    // Read before the write further down, because the gauge starts from the old total; afterwards
    // the change would already be included.
    const int32_t original = prefs->ReadTotalAffection(book, chapter, r.content);
    // A value that cannot be read counts as 0, so the gauge still appears and rests on the
    // unchanged total.
    const int32_t change = ReadRowInt(r, r.commandValue, "AffectionManager").value_or(0);
    if (affectionNameText) affectionNameText->text = r.content;

    const bool item = IsAffectionItem(r.content);
    if (item) {
        // The dereference relies on IsAffectionItem having just found the name in this same map.
        if (affectionItemIcon) affectionItemIcon->sprite = *ReadAffectionItemIcon(r.content);
        // This second map must hold the same names as the first, which AffectionItemIconBind
        // ensures by filling them together.
        if (affectionItemSliderIcon)
            affectionItemSliderIcon->sprite = *ReadAffectionItemSlider(r.content);
    } else {
        if (ParticleVFXManager::instance)
            ParticleVFXManager::instance->EnableParticle("heart", true);
        if (!ieShowingAffectionChange) ShowCharacterIcon(r.content);
    }
    // The sum serves the display only; the store is given the change itself. If an animation is
    // already running this call does nothing, but the score below is still written.
    ShowAffectionChange(item, original, SaturatingAdd(original, change));
    prefs->AddAffection(book, chapter, r.content, change);
    // The resume point moves past this row, so a resumed chapter never adds it twice.
    if (ChapterRoad* road = ChapterRoad::Running()) road->SaveBookProgress(true);
}

void AffectionManager::RestoreProgress() {
    auto* story = ChapterRoad::Running();
    if (!story) return;
    // Rows go straight to the bind method because RunStoryCommand would also advance the chapter
    // for each. Repeating a binding changes nothing, so calling this twice is harmless.
    for (const CommandLine& row : story->SearchAffectionBindCommands())
        AffectionItemIconBind(row.emotion, row.content);
}

// ---------------------------------------------------------------- item icons

void AffectionManager::AffectionItemIconBind(std::string_view _itemIconName,
                                             std::string_view _affectionName) {
    const std::string icon = ToLowerText(_itemIconName);
    // The table points at the sprite fields so that only the matching pair is copied. Icon names
    // must be lower case here, as the row's icon name is lowered before the comparison.
    const std::pair<const char*, std::pair<const engine::Sprite*, const engine::Sprite*>> icons[] =
        {
            {"sword", {&affectionItemSword, &affectionSliderSword}},
            {"pepper", {&affectionItemPepper, &affectionSliderPepper}},
            {"star", {&affectionItemStar, &affectionSliderStar}},
            {"handshake", {&affectionItemHandShake, &affectionSliderHandShake}},
            {"christmastree", {&affectionItemChristmasTree, &affectionSliderChristmasTree}},
            {"farmwork", {&affectionItemFarmWork, &affectionSliderFarmWork}},
            {"sailboat", {&affectionItemSailBoat, &affectionSliderSailBoat}},
        };
    for (const auto& [iconName, sprites] : icons) {
        if (icon != iconName) continue;
        const std::string name(_affectionName);
        // try_emplace keeps an existing entry: binding "Trust" to the sword and later to the star
        // leaves the sword in all three maps, which therefore stay in step.
        affectionItemIconBindList.try_emplace(name, *sprites.first);
        affectionItemSliderBindList.try_emplace(name, *sprites.second);
        affectionItemIconNameList.try_emplace(name, iconName);
        return;
    }
}

bool AffectionManager::IsAffectionItem(std::string_view _affectionName) const {
    // Letter case counts: a binding for "Trust" is not found as "trust", and that name would go to
    // the heart gauge.
    return affectionItemIconBindList.contains(std::string(_affectionName));
}

const engine::Sprite* AffectionManager::ReadAffectionItemIcon(
    std::string_view _affectionName) const {
    // The pointer refers to the map's own copy of the sprite. Later bindings leave it valid, as
    // std::map does not move its entries.
    auto it = affectionItemIconBindList.find(std::string(_affectionName));
    return it == affectionItemIconBindList.end() ? nullptr : &it->second;
}

const engine::Sprite* AffectionManager::ReadAffectionItemSlider(
    std::string_view _affectionName) const {
    auto it = affectionItemSliderBindList.find(std::string(_affectionName));
    return it == affectionItemSliderBindList.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- the gauge

void AffectionManager::ShowAffectionChange(bool _isAffectionItem, int32_t _originalVal,
                                           int32_t _newVal) {
    if (ieShowingAffectionChange) return;
    StartRoutine(
        IEShowAffectionChange(_isAffectionItem, Clamp100(_originalVal), Clamp100(_newVal)));
}

void AffectionManager::SetGauge(engine::Slider* gauge, float value) {
    if (gauge) gauge->SetValue(value);
    // The label follows what the slider reports after the set, or the raw value without a slider.
    // The cast drops the fraction: 21.7 reads "21%" and -3.5 reads "-3%".
    const float shown = gauge ? gauge->value() : value;
    if (affectionPercentageText)
        affectionPercentageText->text = std::to_string(static_cast<int>(shown)) + "%";
}

engine::Routine AffectionManager::IEShowAffectionChange(bool item, float originalVal,
                                                        float newVal) {
    engine::Slider* gauge = item ? affectionItemSlider : affectionSlider;
    ieShowingAffectionChange = true;
    // With the default duration, 1.5 / 0.05 gives 30 steps, so going from 20 to 50 adds 1 every
    // 0.05 seconds.
    const float step = (newVal - originalVal) / (affectionSliderDuration / kStepSeconds);
    // Set before the slide-in, or the gauge would appear with the value of its previous use.
    SetGauge(gauge, originalVal);
    ShowAffectionSlider(item, true);
    co_await engine::WaitSeconds(kSlideSeconds);
    co_await engine::WaitSeconds(kHoldSeconds);
    // Thirty steps of a thirtieth each; the small margin keeps float rounding from
    // adding a thirty-first step just short of the target. A decrease jumps at once.
    const float margin = std::abs(step) * 1e-3f;
    float value = originalVal;
    for (;;) {
        if (value < newVal - margin) {
            value += step;
            SetGauge(gauge, value);
            co_await engine::WaitSeconds(kStepSeconds);
        } else {
            // Writes the exact target, since thirty additions of a rounded step can end slightly
            // beside it and the label would then cut off a whole percent. An unchanged score comes
            // straight here.
            SetGauge(gauge, newVal);
            co_await engine::WaitSeconds(kHoldSeconds);
            break;
        }
    }
    ShowAffectionSlider(item, false);
    co_await engine::WaitSeconds(kSlideSeconds);
    // Lowered only after the slide-out, so a new change cannot ask the gauge to expand while it is
    // still retracting.
    ieShowingAffectionChange = false;
}

void AffectionManager::ShowAffectionSlider(bool _isAffectionItem, bool _stat) {
    engine::Animator* animator = _isAffectionItem ? affectionItemAnimator : affectionAnimator;
    // Without an animator only the trigger is left out; the routine still waits its slide times
    // and steps the value.
    if (!animator) return;
    if (_isAffectionItem)
        animator->SetTrigger(_stat ? "itemexpand" : "itemretract");
    else
        animator->SetTrigger(_stat ? "expand" : "retract");
}

void AffectionManager::ShowCharacterIcon(std::string_view name) {
    if (!affectionCharacterIcon) return;
    // Only story characters have a phone icon; a score such as "Friendship" shows the
    // heart alone rather than asking for a picture that is not there.
    auto* assets = AssetCatalogueManager::instance;
    engine::AssetCatalogue* catalogue = assets ? assets->Catalogue() : nullptr;
    const std::string key = ToLowerText(name);
    // An absent or uninitialised catalogue counts as no icon. The intersection asks for entries
    // that match both "phoneicon" and the name, so other pictures of the same character do not
    // count.
    const bool known =
        catalogue && catalogue->IsInitialized() &&
        !catalogue->Match({"phoneicon", key}, engine::MergeMode::Intersection).empty();
    // Also hides the picture of an earlier character when the new name has no icon.
    affectionCharacterIcon->Object().SetActive(known && ImageDatabase::instance);
    if (known && ImageDatabase::instance)
        ImageDatabase::instance->GetPhoneIconSprite(key, affectionCharacterIcon);
}
