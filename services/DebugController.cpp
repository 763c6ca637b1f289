/*
 * Passes each press in the debug console on to the manager that does the work, and keeps the
 * console's own objects in step with debug mode. Start sets what is visible, ToggleConsole flips
 * the console panel, and the row field links two methods: PlanChangeToCommand writes it and
 * ButtonChangeToCommand parses it. Managers are looked up at each press, and a missing one makes
 * that press do nothing; the purchase record is cleared through IAPItems without an instance.
 */
#include "services/DebugController.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "playerdata/DataInventory.h"
#include "playerdata/PlayerPrefManager.h"
#include "profile/TouchEffectManager.h"
#include "rewards/DailyMissionManager.h"
#include "rewards/MailboxManager.h"
#include "services/DebugManager.h"
#include "services/MobileNotificationManager.h"
#include "store/IAPItems.h"
#include "store/RewardedAdManager.h"
#include "story/DialogueManager.h"
#include "story/StoryCommandManager.h"

// False also when no DebugManager exists, so a scene run without one hides its debug objects.
bool DebugController::DebugMode() {
    return DebugManager::instance && DebugManager::instance->ReadDebugMode();
}

void DebugController::Start() {
    const bool on = DebugMode();
    for (engine::GameObject* o : debugPanel)
        if (o) o->SetActive(on);
    // The instance needs no check of its own: `on` is true only when DebugMode found one, and &&
    // stops before the call otherwise.
    if (autoStoryButton)
        autoStoryButton->SetActive(on && DebugManager::instance->ReadAutoStoryButton());
    // The console starts closed in debug mode too, until ToggleConsole opens it.
    if (consolePanel) consolePanel->SetActive(false);
}

void DebugController::ToggleConsole() {
    // Debug mode is read again here, so a change after Start counts for the toggle, though the
    // panels set in Start keep their state.
    if (!consolePanel || !DebugMode()) return;
    consolePanel->SetActive(!consolePanel->activeSelf());
}

void DebugController::UpdateCurrentLineNumber(int32_t _chNum, int32_t _lineVal) {
    // Chapter 3, row 120 reads "3-120".
    if (currentLineNumberText)
        currentLineNumberText->text = std::to_string(_chNum) + "-" + std::to_string(_lineVal);
}

void DebugController::PlanChangeToCommand(int32_t _number) {
    // Fills the field without raising its change event; the jump itself waits for
    // ButtonChangeToCommand.
    if (debugInputField) debugInputField->SetTextWithoutNotify(std::to_string(_number));
}

// ---------------------------------------------------------------- wallet

void DebugController::ButtonAddGem(int32_t _amount) {
    if (DataInventory::instance) DataInventory::instance->AddGem(_amount);
}

void DebugController::ButtonAddKey(int32_t _amount) {
    if (DataInventory::instance) DataInventory::instance->AddKey(_amount);
}

void DebugController::ButtonAddCoin(int32_t _val) {
    if (DataInventory::instance) DataInventory::instance->AddCoin(_val);
}

// ---------------------------------------------------------------- chapter

void DebugController::ButtonChangeToCommand() {
    if (!debugInputField || !StoryCommandManager::instance) return;
    const std::string& text = debugInputField->text();
    int32_t row = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, row);
    // The whole text must be one int32_t: "120" passes, "12a" stops before the end, and " 12",
    // "+12" or a number out of range fails to parse. A refused text leaves the chapter where it
    // is.
    if (text.empty() || ec != std::errc() || ptr != end) return;
    StoryCommandManager::instance->ChangeCommandIndex(row);
}

void DebugController::ButtonJumpToLast() {
    if (StoryCommandManager::instance) StoryCommandManager::instance->JumpToLastCommand();
}

void DebugController::ButtonAutoDIalogue(bool _auto) {
    if (DialogueManager::instance) DialogueManager::instance->AutoPlayDialogue(_auto);
}

// ---------------------------------------------------------------- other services

void DebugController::ButtonResetTouchEffect() {
    if (TouchEffectManager::instance)
        TouchEffectManager::instance->ButtonResetTouchEffectPurchase();
}

void DebugController::ButtonPushNotification() {
    if (MobileNotificationManager::instance)
        MobileNotificationManager::instance->ButtonAddNotification();
}

void DebugController::ButtonShowAllMail() {
    if (MailboxManager::instance) MailboxManager::instance->DebugOverrideShowAllMail();
}

void DebugController::ButtonClearIAPPurchase() {
    IAPItems::DebugClearPurchaseRecord();
}

void DebugController::ButtonClearDailyMission() {
    if (DailyMissionManager::instance) DailyMissionManager::instance->DebugResetDailyMission();
}

void DebugController::ButtonResetMembership() {
    PlayerPrefManager* prefs = PlayerPrefManager::instance;
    // One check covers both calls, so the two membership dates change together or not at all.
    if (!prefs) return;
    prefs->DebugClearMembershipExpireDate();
    prefs->UpdateMembershipRewardLastObtainDate("");
}

void DebugController::ButtonAdInspector() {
    if (RewardedAdManager::instance) RewardedAdManager::instance->OnClickOpenInspector();
}
