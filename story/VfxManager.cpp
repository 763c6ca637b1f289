/*
 * Fades effect pictures in and out for `vfx` and `vfxpopup` rows and advances the chapter only
 * when the row's fades are over. The names dream, television and blackout each have their own
 * image; every other name shares vfxImage. RunStoryCommand asks for the picture and starts a
 * routine, IEFadeVfx moves the alpha, and the routine around it advances. Update separately keeps
 * an image disabled until it has a picture, so a slow load does not delay the fade. Resuming sets
 * the final alpha directly, with no fade and no advance.
 */
#include "story/VfxManager.h"

#include <algorithm>

#include "assets/ImageDatabase.h"
#include "characters/CharacterManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "playerdata/LowerCase.h"
#include "story/ChapterRoad.h"
#include "story/RowNumber.h"

namespace {

float FrameTime(const engine::Behaviour& b) {
    return b.GetWorld().clock.deltaTime;
}

// True only once a fade-in has finished, since alpha stays below 1 until then.
bool IsFull(const engine::Image* image) {
    return image && image->color.a >= 1;
}

}  // namespace

bool VfxManager::IsPreset(std::string_view lowerName) {
    return lowerName == "dream" || lowerName == "television" || lowerName == "blackout";
}

void VfxManager::Awake() {
    for (engine::Image* image : {vfxImage, dreamImage, tvImage, blackoutImage}) SetAlpha(image, 0);
    EnableBlackBG(false);
}

void VfxManager::LoadPresetPicture(engine::Image* target) {
    // The presets live in the scene; each fetches its picture from the catalogue the
    // first time it is shown (most chapters never show them), and only once.
    const std::string* picture = target == dreamImage      ? &dreamPicture
                                 : target == tvImage       ? &tvPicture
                                 : target == blackoutImage ? &blackoutPicture
                                                           : nullptr;
    // vfxImage also leaves here, as it has no preset picture; LoadPicture serves it instead.
    if (!target || !picture || target->sprite) return;
    if (std::find(requestedPresets.begin(), requestedPresets.end(), target) !=
        requestedPresets.end())
        return;
    // Noted before the request, so showing the preset again while its picture is on the way does
    // not ask twice.
    requestedPresets.push_back(target);
    if (ImageDatabase::instance)
        ImageDatabase::instance->GetVfxSprite(*picture, target);
    else
        engine::LogError("VfxManager: no image catalogue to load the overlay picture {}", *picture);
}

void VfxManager::Update() {
    // An image without a picture would draw a flat rectangle: keep it out of sight
    // until the catalogue delivers the picture.
    for (engine::Image* image : {vfxImage, dreamImage, tvImage, blackoutImage})
        if (image) image->SetEnabled(image->sprite.has_value());
}

// Uses the same condition as Update, and the two must change together, or a switch Update would
// make goes unreported.
engine::IdleUpdate VfxManager::WhenIdle() const {
    for (const engine::Image* image : {vfxImage, dreamImage, tvImage, blackoutImage})
        if (image && image->enabled() != image->sprite.has_value()) return engine::IdleUpdate::Act;
    return engine::IdleUpdate::Nothing;
}

void VfxManager::RunStoryCommand(CommandLine& _commandLine) {
    const CommandLine& r = _commandLine;
    const std::string word = ToLowerText(r.command);
    if (word == "vfxpopup") {
        PanAwayCharacters();
        LoadPicture(r.content);  // even for a preset name
        const float hold =
            ReadRowFloat(r, r.commandValue, "VfxManager").value_or(defaultHoldDuration);
        StartRoutine(IEVfxPopup(hold, r.content));
        return;
    }
    // Returns without advancing, because the row is not one of this class's.
    if (word != "vfx") return;
    const std::string value = ToLowerText(r.commandValue);
    if (value == "in") {
        PanAwayCharacters();
        VFXPreset(r.content);
        StartRoutine(IESingleFadeVFX(true, r.content));
    } else if (value == "out") {
        // The name only selects the image: any name that is not a preset fades out whatever
        // vfxImage holds.
        StartRoutine(IESingleFadeVFX(false, r.content));
    } else {
        // Any value other than "in" or "out" makes a popup: "2.5" holds for 2.5 seconds, and text
        // that is not a number holds for the default.
        PanAwayCharacters();
        VFXPreset(r.content);
        const float hold = ParseRowFloat(r.commandValue).value_or(defaultHoldDuration);
        StartRoutine(IEVfxPopup(hold, r.content));
    }
}

void VfxManager::RestoreProgress() {
    auto* story = ChapterRoad::Running();
    if (!story) return;
    const CommandLine last = story->SearchLastNonDreamVfx();
    if (ToLowerText(last.commandValue) == "in") {
        VFXPreset(last.content);
        // Alpha may reach 1 before the picture arrives; Update keeps the image disabled meanwhile.
        // A preset name is left to the searches below.
        if (!IsPreset(ToLowerText(last.content))) SetAlpha(vfxImage, 1);
    }
    auto show = [&](engine::Image* preset) {
        LoadPresetPicture(preset);
        SetAlpha(preset, 1);
    };
    // Each preset is searched on its own, so several overlays can come back together.
    if (story->SearchDreamVFXOn()) show(dreamImage);
    if (story->SearchTVVFXOn()) show(tvImage);
    if (story->SearchBlackOutVFXOn()) show(blackoutImage);
}

// Presets are skipped here because they load through LoadPresetPicture when they are shown.
void VfxManager::VFXPreset(std::string_view _vfxName) {
    if (!IsPreset(ToLowerText(_vfxName))) LoadPicture(_vfxName);
}

// Takes the name by value, since the routine lives on after the row handler has returned. A
// missing image still takes the full fade time, so the chapter's timing stays the same.
engine::Routine VfxManager::IEFadeVfx(bool _isFadeIn, std::string _vfxName) {
    const std::string name = ToLowerText(_vfxName);
    engine::Image* target = TargetOf(name);
    if (!_isFadeIn && name == "television") PanAwayCharacters();
    if (_isFadeIn) {
        LoadPresetPicture(target);
        EnableBlackBG(!IsPreset(name));
        // Only the frames that pass during the fade count: the frame it starts in may
        // carry a long wait (a hold, a load) in its frame time.
        float t = 0;
        // With a fadeDuration of 0.5 and frames of 0.2 the alpha goes 0.4, 0.8, 1. A duration of 0
        // skips the loop, and so the division, and the line after it sets the final value.
        while (t < fadeDuration) {
            co_await engine::NextFrame();
            t += FrameTime(*this);
            SetAlpha(target, std::min(t / fadeDuration, 1.0f));
        }
        SetAlpha(target, 1);
    } else {
        // Counts down from full whatever the alpha was before: with the same numbers it goes 0.6,
        // 0.2, 0.
        float t = fadeDuration;
        while (t > 0) {
            co_await engine::NextFrame();
            t -= FrameTime(*this);
            SetAlpha(target, std::max(t / fadeDuration, 0.0f));
        }
        SetAlpha(target, 0);
        EnableBlackBG(false);
    }
}

engine::Routine VfxManager::IESingleFadeVFX(bool _isFadeIn, std::string _vfxName) {
    co_await IEFadeVfx(_isFadeIn, std::move(_vfxName));
    // Even with a fadeDuration of 0 the next row therefore starts in a later frame, not inside the
    // call that ran this one.
    co_await engine::NextFrame();
    ChapterRoad::Advance();
}

// The chapter waits for both fades and the hold: 0.5 + 2 + 0.5 makes 3 seconds. The name is copied
// into the first fade, not moved, because the second needs it too.
engine::Routine VfxManager::IEVfxPopup(float _holdDuration, std::string _vfxName) {
    co_await IEFadeVfx(true, _vfxName);
    co_await engine::WaitSeconds(_holdDuration);
    co_await IEFadeVfx(false, _vfxName);
    ChapterRoad::Advance();
}

std::vector<std::string> VfxManager::ShownOverlays() const {
    std::vector<std::string> shown;
    if (IsFull(dreamImage)) shown.emplace_back("dream");
    if (IsFull(tvImage)) shown.emplace_back("television");
    if (IsFull(blackoutImage)) shown.emplace_back("blackout");
    // vfxImage also needs a picture to count, since LoadPicture clears the old one while the alpha
    // may still be 1.
    if (IsFull(vfxImage) && vfxImage->sprite) shown.push_back(vfxPictureName);
    return shown;
}

engine::Image* VfxManager::TargetOf(std::string_view lowerName) const {
    if (lowerName == "dream") return dreamImage;
    if (lowerName == "television") return tvImage;
    if (lowerName == "blackout") return blackoutImage;
    // Every name that is not a preset ends here, so only one such picture can show at a time.
    return vfxImage;
}

void VfxManager::SetAlpha(engine::Image* target, float alpha) {
    if (target) target->color.a = alpha;
}

void VfxManager::LoadPicture(std::string_view name) {
    if (!vfxImage) return;
    vfxPictureName = std::string(name);
    // Drop the last picture so it cannot flash while the new one is on its way.
    vfxImage->sprite.reset();
    if (ImageDatabase::instance)
        ImageDatabase::instance->GetVfxSprite(name, vfxImage);
    else
        engine::LogError("VfxManager: no image catalogue to load the effect picture {}", name);
}

void VfxManager::PanAwayCharacters() {
    if (CharacterManager::instance) CharacterManager::instance->PanAwayAllCharacter(false);
}

void VfxManager::EnableBlackBG(bool stat) {
    // The backing does not fade: it hides the scene at once while the picture fades
    // in over it, and goes only when the picture has faded out.
    if (blackBG) blackBG->SetActive(stat);
}
