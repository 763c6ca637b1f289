#include "story/BackgroundManager.h"

#include <array>

#include "assets/ImageDatabase.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "playerdata/LowerCase.h"
#include "story/ChapterRoad.h"
#include "story/MessengerManager.h"
#include "story/PhoneCallManager.h"

namespace {

using BGState = BackgroundManager::BGState;

constexpr std::array<std::string_view, 7> kPositionTriggers = {
    "centre", "left", "right", "leftmost", "rightmost", "zoomin", "zoomout"};

float FrameTime(const engine::Behaviour& b) {
    return b.GetWorld().clock.deltaTime;
}

}  // namespace

std::string_view BackgroundManager::TriggerOf(BGState state) {
    const auto index = static_cast<size_t>(state);
    return index < kPositionTriggers.size() ? kPositionTriggers[index] : std::string_view();
}

void BackgroundManager::RunStoryCommand(CommandLine& _commandLine) {
    if (ToLowerText(_commandLine.command) != "bg") return;
    const std::string value = ToLowerText(_commandLine.commandValue);
    if (value == "in") {
        StartRoutine(IEFadeBG(true, _commandLine.content, BGState::NoValue));
    } else if (value == "inshiftleft") {
        StartRoutine(IEFadeBG(true, _commandLine.content, BGState::LeftMost));
    } else if (value == "inshiftright") {
        StartRoutine(IEFadeBG(true, _commandLine.content, BGState::RightMost));
    } else if (value == "inzoomin") {
        StartRoutine(IEFadeBG(true, _commandLine.content, BGState::ZoomedIn));
    } else if (value == "inzoomout") {
        StartRoutine(IEFadeBG(true, _commandLine.content, BGState::ZoomedOut));
    } else if (value == "out") {
        StartRoutine(IEFadeBG(false, "", BGState::NoValue));
    } else if (value == "pan") {
        StartRoutine(IEPanBG());
    } else if (value == "cinematicin" || value == "cinematicout") {
        EnableCinematicView(value == "cinematicin");
        ChapterRoad::Advance();
    } else {
        // Nothing advances past such a row; say why the chapter stopped here.
        engine::LogWarning("BackgroundManager: row {} has the unknown bg value \"{}\"",
                           _commandLine.id, _commandLine.commandValue);
    }
}

void BackgroundManager::RestoreProgress() {
    auto* story = ChapterRoad::Running();
    if (!story || !bgImage) return;
    const CommandLine row = story->SearchLastCommand("bg", "in");
    if (row.command.empty()) return;
    bgName = row.content;
    if (ImageDatabase::instance) ImageDatabase::instance->GetBackgroundSprite(row.content, bgImage);
    SetAlpha(1);
}

engine::Routine BackgroundManager::IEFadeBG(bool _isFadeIn, std::string _bgName,
                                            BGState _specialBGAction) {
    if (!_isFadeIn) {
        co_await IEFadeOut();
    } else {
        if (ShowsPicture()) co_await IEFadeOut();
        co_await IEFadeIn(std::move(_bgName), _specialBGAction);
    }
    ChapterRoad::Advance();
}

engine::Routine BackgroundManager::IEFadeIn(std::string name, BGState action) {
    bgName = name;
    if (ImageDatabase::instance && bgImage)
        ImageDatabase::instance->GetBackgroundSprite(name, bgImage);
    else
        engine::LogError("BackgroundManager: no image catalogue to load the background {}", name);
    if (action == BGState::LeftMost || action == BGState::RightMost ||
        action == BGState::ZoomedIn || action == BGState::ZoomedOut)
        ChangeBGState(action);
    const engine::Clock& clock = GetWorld().clock;
    float t = 0;
    while (t < fadeDuration) {
        SetAlpha(t / fadeDuration);
        // Up to the frame after the fade, only the picture's alpha changes. The frames
        // before the one whose time ends the fade may be left out; they are stepped when
        // the routine wakes, each with the frame time it had (frames left out do not
        // change the time scale).
        float left = t;
        int64_t steps = 0;
        while (left < fadeDuration && steps < 100000) {
            left += FrameTime(*this);
            ++steps;
        }
        const double lastStep =
            clock.time + (static_cast<double>(steps) - 1.5) * static_cast<double>(FrameTime(*this));
        const int64_t frame = clock.frameCount;
        co_await engine::NextFrame().OnlyRedraws().SkippableUntil(lastStep);
        for (int64_t missed = clock.frameCount - frame - 1; missed > 0; --missed) {
            t += FrameTime(*this);
            if (t < fadeDuration) SetAlpha(t / fadeDuration);
        }
        t += FrameTime(*this);
    }
    SetAlpha(1);
    co_await engine::NextFrame();
}

engine::Routine BackgroundManager::IEFadeOut() {
    // Only the frames that pass during the fade count: the frame it starts in may carry
    // a long wait (a pan, a load) in its frame time.
    SetAlpha(1);
    float t = fadeDuration;
    // The wake-up that ends the fade clears the picture and its name: it comes once the
    // frame times add up past the fade's length. Those before only set the alpha. The
    // clock adds the same frame times (in double), so a bound a little early is safe.
    constexpr double kEarly = 1e-3;
    const double lastRedraw = GetWorld().clock.time + fadeDuration - kEarly;
    for (;;) {
        co_await engine::NextFrame().OnlyRedrawsBefore(lastRedraw);
        t -= FrameTime(*this);
        if (t < 0) break;
        SetAlpha(t / fadeDuration);
    }
    ResetBGPosition();
    SetAlpha(0);
    if (bgImage) bgImage->sprite.reset();
    bgName.clear();
    co_await engine::NextFrame();
}

engine::Routine BackgroundManager::IEPanBG() {
    if (bgPanAnimatior) bgPanAnimatior->SetTrigger("pan");
    co_await engine::WaitSeconds(panDuration);
    co_await engine::NextFrame();
    ChapterRoad::Advance();
}

void BackgroundManager::SlightPanCharacterDialoguBG(std::string_view _speakerName) {
    if (PhoneShown()) return;
    const std::string speaker = ToLowerText(_speakerName);
    if (speaker == "narrator" || speaker == "tutorbox")
        ChangeBGState(BGState::Centre);
    else if (speaker == "player")
        ChangeBGState(BGState::Left);
    else
        ChangeBGState(BGState::Right);
}

void BackgroundManager::ChangeBGState(BGState _targetState) {
    if (_targetState == currentBGState) return;
    currentBGState = _targetState;
    const std::string_view trigger = TriggerOf(_targetState);
    if (trigger.empty() || !bgPanAnimatior) return;
    // A move waits for the one in progress; only the newest target may be waiting,
    // so the picture always ends where the story last sent it.
    for (std::string_view other : kPositionTriggers) bgPanAnimatior->ResetTrigger(other);
    bgPanAnimatior->SetTrigger(trigger);
}

void BackgroundManager::ResetBGPosition() {
    if (currentBGState == BGState::Centre) return;
    if (bgPanAnimatior) {
        for (std::string_view other : kPositionTriggers) bgPanAnimatior->ResetTrigger(other);
        bgPanAnimatior->SetTrigger("reset");
    }
    currentBGState = BGState::Centre;
}

void BackgroundManager::EnableCinematicView(bool _stat) {
    if (!cinematicAnimatior) return;
    // A request the bars cannot take yet (already in, say) must not linger and fire
    // after the opposite one.
    cinematicAnimatior->ResetTrigger(_stat ? "CinematicOut" : "CinematicIn");
    cinematicAnimatior->SetTrigger(_stat ? "CinematicIn" : "CinematicOut");
}

std::string BackgroundManager::ShownBackground() const {
    return ShowsPicture() && bgImage->color.a > 0 ? bgName : std::string();
}

void BackgroundManager::Update() {
    // An image without a picture would draw a flat rectangle: keep it out of sight
    // until the catalogue delivers the picture.
    if (bgImage) bgImage->SetEnabled(bgImage->sprite.has_value());
}

engine::IdleUpdate BackgroundManager::WhenIdle() const {
    const bool shown = !bgImage || bgImage->enabled() == bgImage->sprite.has_value();
    return shown ? engine::IdleUpdate::Nothing : engine::IdleUpdate::Act;
}

void BackgroundManager::SetAlpha(float alpha) {
    if (bgImage) bgImage->color.a = alpha;
}

bool BackgroundManager::ShowsPicture() const {
    return bgImage && bgImage->sprite.has_value();
}

bool BackgroundManager::PhoneShown() const {
    return (PhoneCallManager::instance && PhoneCallManager::instance->ReadPhoneStatus()) ||
           (MessengerManager::instance && MessengerManager::instance->isMessengerOn);
}
