#pragma once
// Shows the chapter's background picture: fades it in and out (a shown background
// fades out before the next one fades in), brings a new one in shifted to the far
// left or right or zoomed, pans it, shows the cinematic bars, and nudges it left,
// right or back to the centre as different speakers talk. The picture comes from the
// image catalogue; position and zoom are played by `bgPanAnimatior` from named
// triggers (the clips are scene data).
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"
#include "story/CommandLine.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

class BackgroundManager : public engine::SceneSingleton<BackgroundManager> {
  public:
    enum class BGState {
        Centre = 0,
        Left = 1,
        Right = 2,
        LeftMost = 3,
        RightMost = 4,
        ZoomedIn = 5,
        ZoomedOut = 6,
        NoValue = 7,  // no position change
    };

    // Seconds of one fade (in or out).
    static constexpr float fadeDuration = 1;
    // Seconds the chapter waits for a pan.
    static constexpr float panDuration = 2;

    // Editor fields. The picture's colour alpha is the fade.
    engine::Image* bgImage = nullptr;
    // Triggers "centre", "left", "right", "leftmost", "rightmost", "zoomin", "zoomout",
    // "reset", "pan".
    engine::Animator* bgPanAnimatior = nullptr;
    // Triggers "CinematicIn", "CinematicOut".
    engine::Animator* cinematicAnimatior = nullptr;

    // The position the animator was last sent to.
    BGState currentBGState = BGState::Centre;

    // Takes `bg` rows.
    void RunStoryCommand(CommandLine& _commandLine);
    // Shows the background of the latest plain "in" row at once (no shift, zoom, pan
    // or bars).
    void RestoreProgress();

    // One `bg` fade row; advances the chapter at its end.
    engine::Routine IEFadeBG(bool _isFadeIn, std::string _bgName, BGState _specialBGAction);
    // Pans, waits panDuration and a frame, then advances.
    engine::Routine IEPanBG();
    // Centre for the narrator and the tutor box, left for the player, right for anyone
    // else; nothing while the phone is up.
    void SlightPanCharacterDialoguBG(std::string_view _speakerName);
    // Sends the animator to a position (nothing when it is there already).
    void ChangeBGState(BGState _targetState);
    // Back to the centre ("reset") unless it is there.
    void ResetBGPosition();
    void EnableCinematicView(bool _stat);

    // The trigger that sends the animator to a position ("" for NoValue).
    static std::string_view TriggerOf(BGState state);
    // The name of the background on screen: "" when no picture is shown.
    std::string ShownBackground() const;

  protected:
    void Update() override;
    // Nothing while the image's enabled flag already says whether it has its picture.
    engine::IdleUpdate WhenIdle() const override;

  private:
    engine::Routine IEFadeIn(std::string name, BGState action);
    engine::Routine IEFadeOut();
    void SetAlpha(float alpha);
    bool ShowsPicture() const;
    // True while the phone messenger or a phone call covers the scene.
    bool PhoneShown() const;

    std::string bgName;  // the name last asked for, until the picture is removed
};
