/*
 * Turns a `tips` row into an icon, a text and an animator trigger, then advances the chapter. The
 * content is assigned first and ShowTips then decides whether the banner has to move, using
 * isTipsOn, which the hide timer also changes. Resuming takes the same two steps with the latest
 * row but does not advance. Awake has to fill the icon dictionary before either path can find a
 * picture.
 */
#include "story/TipsManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "playerdata/LowerCase.h"
#include "story/ChapterRoad.h"
#include "story/RowNumber.h"

void TipsManager::Awake() {
    tipsIconDict.clear();
    for (const TipsIconStruct& entry : tipsIconList)
        tipsIconDict.try_emplace(ToLowerText(entry.tipsIconName), entry.tipsIcon);
    isTipsOn = false;
}

void TipsManager::RunStoryCommand(CommandLine& _commandLine) {
    const CommandLine& r = _commandLine;
    if (ToLowerText(r.command) != "tips") return;
    const std::string value = ToLowerText(r.commandValue);
    if (value == "in") {
        AssignTipsContent(ToLowerText(r.emotion), r.content);
        ShowTips(true, -1);
    } else if (value == "out") {
        ShowTips(false, -1);
    } else if (auto seconds = ReadRowFloat(r, r.commandValue, "TipsManager")) {
        AssignTipsContent(ToLowerText(r.emotion), r.content);
        ShowTips(true, *seconds);
    }
    // Reached even when the value is neither a word nor a number, so such a row cannot hold up the
    // chapter. It stays last because advancing can run the next row, perhaps another tip, inside
    // this call.
    ChapterRoad::Advance();
}

void TipsManager::RestoreProgress() {
    auto* story = ChapterRoad::Running();
    if (!story) return;
    const CommandLine last = story->SearchLastCommand("tips");
    // A timed tip has a number here, so it is not shown again on resume.
    if (ToLowerText(last.commandValue) != "in") return;
    AssignTipsContent(ToLowerText(last.emotion), last.content);
    ShowTips(true, -1);
}

void TipsManager::AssignTipsContent(std::string_view _iconName, std::string_view _tipsContent) {
    // The keys are lower case and the name is looked up as given, so callers lower-case it first.
    auto it = tipsIconDict.find(_iconName);
    if (it == tipsIconDict.end()) {
        engine::LogWarning("Tips manager: does not have tips icon, name: {}", _iconName);
    } else if (tipsIcon) {
        tipsIcon->sprite = it->second;
    }
    if (tipsContentText) tipsContentText->text = std::string(_tipsContent);
}

void TipsManager::ShowTips(bool _stat, float _timer) {
    // A later tip decides for itself: an earlier timer must not hide it.
    StopRoutine(hideTimer);
    const bool timed = _timer != -1;
    // No trigger is sent when the state already fits. An "in" row during a timed tip thus only
    // swaps the content and, with the timer stopped above, keeps the banner up.
    if (_stat == isTipsOn) {
        engine::LogWarning("Tips Manager: tips incorrect stat, tried to show / hide once more");
        // A timed tip over one already shown still goes after its own time.
        if (_stat && timed) hideTimer = StartRoutine(IEShowTipsTimer(_timer));
        return;
    }
    isTipsOn = _stat;
    Trigger(_stat ? "expand" : "retract");
    if (timed) hideTimer = StartRoutine(IEShowTipsTimer(_timer));
}

// Hides without calling ShowTips, which would begin by stopping this very routine. A value of 4
// hides after 5 seconds.
engine::Routine TipsManager::IEShowTipsTimer(float timer) {
    co_await engine::WaitSeconds(timer + 1.0);
    isTipsOn = false;
    Trigger("retract");
}

void TipsManager::Trigger(std::string_view name) {
    if (!tipsAnimator) return;
    // A trigger nothing has taken yet (the opposite one, set in the same frame) would
    // fire later and undo this one.
    tipsAnimator->ResetTrigger(name == "expand" ? "retract" : "expand");
    tipsAnimator->SetTrigger(name);
}
