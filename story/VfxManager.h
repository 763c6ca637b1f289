#pragma once
// Full-screen overlays over the stage: the three preset overlays that live in the
// scene ("dream", "television", "blackout") and effect pictures loaded by name from
// the image catalogue, shown over a black backing. An overlay stays until it is faded
// out, or shows for a hold time and goes.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "story/CommandLine.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class VfxManager : public engine::SceneSingleton<VfxManager> {
  public:
    // Seconds of one fade.
    static constexpr float fadeDuration = 0.75f;
    // Hold of a `vfx` row whose value is neither "in", "out" nor a number.
    static constexpr float defaultHoldDuration = 2;

    // Editor fields.
    engine::Image* vfxImage = nullptr;  // effect pictures; transparent at the start
    engine::Image* dreamImage = nullptr;
    engine::Image* tvImage = nullptr;
    engine::Image* blackoutImage = nullptr;
    engine::GameObject* blackBG = nullptr;  // shown behind effect pictures
    // Catalogue pictures of the preset overlays, loaded when first shown.
    std::string dreamPicture = "dream";
    std::string tvPicture = "tv";
    std::string blackoutPicture = "blackout";

    // Takes `vfx` and `vfxpopup` rows.
    void RunStoryCommand(CommandLine& _commandLine);
    // Re-shows the overlays that were on at the resume point (not the black backing).
    void RestoreProgress();

    // For a name that is not a preset, loads the effect picture into vfxImage.
    void VFXPreset(std::string_view _vfxName);
    // One fade of one overlay.
    engine::Routine IEFadeVfx(bool _isFadeIn, std::string _vfxName);
    // A fade, one frame, then the chapter advances.
    engine::Routine IESingleFadeVFX(bool _isFadeIn, std::string _vfxName);
    // Fade in, hold, fade out, then the chapter advances.
    engine::Routine IEVfxPopup(float _holdDuration, std::string _vfxName);

    static bool IsPreset(std::string_view lowerName);
    // What shows at full alpha: "dream", "television", "blackout" and the effect
    // picture's name, in that order.
    std::vector<std::string> ShownOverlays() const;

  protected:
    void Awake() override;
    void Update() override;
    // Nothing while each image's enabled flag already says whether it has its picture.
    engine::IdleUpdate WhenIdle() const override;

  private:
    engine::Image* TargetOf(std::string_view lowerName) const;
    void SetAlpha(engine::Image* target, float alpha);
    void LoadPicture(std::string_view name);
    void PanAwayCharacters();
    void EnableBlackBG(bool stat);
    void LoadPresetPicture(engine::Image* target);

    std::string vfxPictureName;  // the effect picture last loaded into vfxImage
    std::vector<engine::Image*> requestedPresets;
};
