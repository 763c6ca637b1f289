#include "story/PhoneCallManager.h"

#include <cmath>

#include <fmt/format.h>

#include "assets/ImageDatabase.h"
#include "characters/CharacterManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "playerdata/LowerCase.h"
#include "story/ChapterRoad.h"
#include "story/LanguageManager.h"

namespace {

void ClearStage() {
    if (CharacterManager::instance) CharacterManager::instance->PanAwayAllCharacter(false);
}

}  // namespace

void PhoneCallManager::Awake() {
    if (phoneCallPanel) phoneCallPanel->SetActive(false);
    isPhoneOn = false;
}

void PhoneCallManager::RunStoryCommand(CommandLine& _commandLine) {
    const CommandLine& r = _commandLine;
    if (ToLowerText(r.command) != "phone") return;
    onPhoneRow.Invoke(r);
    const std::string value = ToLowerText(r.commandValue);
    if (value == "callin") {
        EnablePhoneCallPanel(true, r.content);
        // A ringing call is not timed yet, whatever ran before it.
        EnablePhoneCallTimer(false);
        EnablePhoneCallAcceptGroup(true);
        ClearStage();
    } else if (value == "callout") {
        EnablePhoneCallPanel(true, r.content);
        EnablePhoneCallAcceptGroup(false);
        RunPhoneCallOut();
        ClearStage();
    } else if (value == "end") {
        EnablePhoneCallPanel(false, "");
        EnablePhoneCallAcceptGroup(false);
        ChapterRoad::Advance();
    }
}

void PhoneCallManager::RestoreProgress() {
    auto* story = ChapterRoad::Running();
    if (!story) return;
    const CommandLine last = story->SearchLastCommand("phone");
    const std::string value = ToLowerText(last.commandValue);
    if (value.empty() || value == "end") return;
    // Resumed at its own "callin" row, the call rings again: that row runs next and
    // waits for the accept button, so no timer may run yet.
    if (value == "callin" && last.id == story->currentCommandID) {
        EnablePhoneCallPanel(true, last.content);
        EnablePhoneCallAcceptGroup(true);
        return;
    }
    // Any other call on screen at the resume point is connected.
    EnablePhoneCallAcceptGroup(false);
    EnablePhoneCallPanel(true, last.content);
    EnablePhoneCallTimer(true);
}

void PhoneCallManager::EnablePhoneCallPanel(bool _stat, std::string_view _iconName) {
    if (phoneCallPanel) phoneCallPanel->SetActive(_stat);
    if (_stat) {
        if (phoneCallName) phoneCallName->text = std::string(_iconName);
        if (phoneCallIcon) {
            phoneCallIcon->sprite = defaultIcon;
            // Icons are published under lower-case names, as script names are compared.
            if (ImageDatabase::instance && !_iconName.empty())
                ImageDatabase::instance->GetPhoneIconSprite(ToLowerText(_iconName), phoneCallIcon);
        }
    } else {
        StopCallRoutines();
    }
    isPhoneOn = _stat;
}

void PhoneCallManager::EnablePhoneCallAcceptGroup(bool _stat) {
    if (phoneCallAcceptGroup) phoneCallAcceptGroup->SetActive(_stat);
    if (phoneCallConnectedGroup) phoneCallConnectedGroup->SetActive(!_stat);
    if (_stat && phoneCallInfo)
        phoneCallInfo->text = LanguageManager::ReadText("Gameplay_Phone_Incoming");
}

void PhoneCallManager::EnablePhoneCallTimer(bool _stat) {
    StopCallRoutines();
    if (_stat) timer = StartRoutine(IEPhoneCallTimer());
}

void PhoneCallManager::StopCallRoutines() {
    StopRoutine(timer);
    StopRoutine(dialing);
}

void PhoneCallManager::RunPhoneCallOut() {
    StopCallRoutines();
    dialing = StartRoutine(IEPhoneCallOut());
}

void PhoneCallManager::ButtonAcceptCall() {
    // A second tap in the same frame, or a tap on a call that is not ringing, is ignored.
    if (!phoneCallAcceptGroup || !phoneCallAcceptGroup->activeSelf()) return;
    EnablePhoneCallTimer(true);
    EnablePhoneCallAcceptGroup(false);
    ChapterRoad::Advance();
}

std::string PhoneCallManager::FormatCallTime(int seconds) {
    if (seconds < 0) seconds = 0;
    return fmt::format("{:02}:{:02}", seconds / 60 % 60, seconds % 60);
}

engine::Routine PhoneCallManager::IEPhoneCallOut() {
    const std::string dialingText = LanguageManager::ReadText("Gameplay_Phone_Dialing");
    auto show = [&](const char* dots) {
        if (phoneCallInfo) phoneCallInfo->text = dialingText + dots;
    };
    show(".");
    co_await engine::WaitSeconds(0.5);
    show("..");
    co_await engine::WaitSeconds(0.5);
    show("...");
    co_await engine::WaitSeconds(0.5);
    show(".");
    co_await engine::WaitSeconds(0.5);
    show("..");
    co_await engine::NextFrame();
    // Starting the timer ends this routine's handle; nothing below may touch it.
    timer = StartRoutine(IEPhoneCallTimer());
    ChapterRoad::Advance();
}

engine::Routine PhoneCallManager::IEPhoneCallTimer() {
    // Seconds are read off the clock rather than counted, so frame lengths never let
    // the display fall behind the call. The display runs one second ahead of the time
    // spent: it reads 00:01 at once.
    const double start = GetWorld().clock.time;
    for (;;) {
        const double elapsed = GetWorld().clock.time - start;
        const int seconds = static_cast<int>(std::floor(elapsed + 1e-6));
        if (phoneCallInfo) phoneCallInfo->text = FormatCallTime(seconds + 1);
        co_await engine::WaitSeconds(start + seconds + 1 - GetWorld().clock.time);
    }
}
