#pragma once
// The phone-call screen of the gameplay scene (`phone` rows). An incoming call waits
// for the accept button; an outgoing call dials for about two seconds by itself. Once
// connected a call timer runs while the chapter's lines go on in the dialogue box; an
// "end" row hangs up. While a call is open the stage shows no speakers and the
// background does not lean towards them (both ask ReadPhoneStatus).
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"
#include "engine/ui/Event.h"
#include "engine/ui/Sprite.h"
#include "story/CommandLine.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class PhoneCallManager : public engine::SceneSingleton<PhoneCallManager> {
  public:
    // Editor fields.
    engine::GameObject* phoneCallPanel = nullptr;
    engine::GameObject* phoneCallAcceptGroup = nullptr;
    // The connected-call part (hang-up button); shown while the accept part is hidden.
    engine::GameObject* phoneCallConnectedGroup = nullptr;
    engine::Image* phoneCallIcon = nullptr;
    engine::Sprite defaultIcon;
    engine::Text* phoneCallName = nullptr;
    engine::Text* phoneCallInfo = nullptr;

    bool isPhoneOn = false;

    // Every `phone` row this manager takes, before it acts on it (tools print calls).
    engine::Event<const CommandLine&> onPhoneRow;

    // Takes `phone` rows: "callin", "callout", "end"; other values do nothing.
    void RunStoryCommand(CommandLine& _commandLine);
    // Re-opens, connected, a call that was open at the resume point; one resumed at
    // its own "callin" row rings again.
    void RestoreProgress();

    // Opens the call screen for a caller (default picture until the caller's phone
    // icon arrives), or closes it and stops the timer and the dialing.
    void EnablePhoneCallPanel(bool _stat, std::string_view _iconName);
    // Shows the incoming-call part (status: the incoming notice), or hides it.
    void EnablePhoneCallAcceptGroup(bool _stat);
    // Starts the call timer from 00:00, or stops the running timer and dialing.
    void EnablePhoneCallTimer(bool _stat);
    // Dials (about two seconds), then connects and advances the chapter.
    void RunPhoneCallOut();
    void ButtonAcceptCall();
    bool ReadPhoneStatus() const { return isPhoneOn; }

    // "mm:ss" of a call that has lasted `seconds` (minutes wrap after 59:59).
    static std::string FormatCallTime(int seconds);

  protected:
    void Awake() override;

  private:
    engine::Routine IEPhoneCallTimer();
    engine::Routine IEPhoneCallOut();
    void StopCallRoutines();

    engine::RoutineHandle timer;
    engine::RoutineHandle dialing;
};
