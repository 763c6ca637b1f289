#pragma once
// The tip banner of the gameplay scene (`tips` rows): an icon and a short text that
// slide in and out, either until a later row hides them or for a number of seconds.
// The chapter never waits for the banner.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/ui/Sprite.h"
#include "story/CommandLine.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

struct TipsIconStruct {
    std::string tipsIconName;
    engine::Sprite tipsIcon;
};

class TipsManager : public engine::SceneSingleton<TipsManager> {
  public:
    // Editor fields.
    std::vector<TipsIconStruct> tipsIconList;
    engine::Animator* tipsAnimator = nullptr;  // triggers "expand" and "retract"
    engine::Image* tipsIcon = nullptr;
    engine::Text* tipsContentText = nullptr;

    // Lower-cased icon name → picture, built on Awake; the first entry of a name wins.
    std::map<std::string, engine::Sprite, std::less<>> tipsIconDict;
    bool isTipsOn = false;

    // Takes `tips` rows ("in", "out" or a number of seconds); always advances at once.
    void RunStoryCommand(CommandLine& _commandLine);
    // Re-shows the banner when the latest `tips` row at the resume point is "in".
    void RestoreProgress();
    // An unknown icon keeps the previous one (logged); the text is always set.
    void AssignTipsContent(std::string_view _iconName, std::string_view _tipsContent);
    // Shows or hides the banner; a timer other than -1 shows it for that many seconds
    // plus one, then hides it. Every call ends the timer of an earlier timed tip.
    void ShowTips(bool _stat, float _timer);

  protected:
    void Awake() override;

  private:
    engine::Routine IEShowTipsTimer(float timer);
    void Trigger(std::string_view name);

    engine::RoutineHandle hideTimer;
};
