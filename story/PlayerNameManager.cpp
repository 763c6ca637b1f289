/*
 * Holds the chapter at a name prompt until a name of acceptable length is confirmed. The row
 * handler only opens the panel; the chapter goes on from the confirm button, once the name is
 * handed to the save store for the current book. The typed text is read from the input field each
 * time it is needed, so no copy here can go stale.
 */
#include "story/PlayerNameManager.h"

#include <random>

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "playerdata/LowerCase.h"
#include "playerdata/PlayerPrefManager.h"
#include "story/ChapterRoad.h"
#include "story/LanguageManager.h"

void PlayerNameManager::Awake() {
    if (enterNamePanel) enterNamePanel->SetActive(false);
}

void PlayerNameManager::RunStoryCommand(CommandLine& _commandLine) {
    if (ToLowerText(_commandLine.command) != "inputplayername") return;
    EnableEnterNamePanel(true);
}

void PlayerNameManager::EnableEnterNamePanel(bool _stat) {
    if (enterNamePanel) enterNamePanel->SetActive(_stat);
    // Runs on hiding as well, so a notice about an invalid name is gone by the next opening.
    if (playerNameInputFieldPlaceHolder)
        playerNameInputFieldPlaceHolder->text =
            LanguageManager::ReadText("Gameplay_EnterName_Name");
}

// Counts from UTF-8 bytes: "Zoë" is 4 bytes but 3 units, while a single emoji past the basic plane
// is 2 units and so meets the minimum alone.
size_t PlayerNameManager::TextUnits(std::string_view name) {
    size_t units = 0;
    for (size_t i = 0; i < name.size();) {
        const size_t length = engine::Utf8CharLength(name, i);
        // A zero length has to end the count, because i would stop moving and the loop would never
        // finish.
        if (length == 0) break;
        // Code points past the basic plane take a surrogate pair.
        units += engine::Utf8Decode(name, i) > 0xFFFF ? 2 : 1;
        i += length;
    }
    return units;
}

bool PlayerNameManager::IsValidName(std::string_view name) {
    const size_t units = TextUnits(name);
    return units >= kMinNameLength && units <= kMaxNameLength;
}

std::string PlayerNameManager::TypedName() const {
    return playerNameInputField ? playerNameInputField->text() : std::string();
}

bool PlayerNameManager::InputFieldValidateName() const {
    return IsValidName(TypedName());
}

void PlayerNameManager::ButtonConfirmName() {
    // Only the open panel confirms: a second tap in the frame that closed it is ignored.
    if (enterNamePanel && !enterNamePanel->activeSelf()) return;
    if (!InputFieldValidateName()) {
        if (playerNameInputField) playerNameInputField->SetText("");
        if (playerNameInputFieldPlaceHolder)
            playerNameInputFieldPlaceHolder->text =
                LanguageManager::ReadText("Gameplay_EnterName_Invalid");
        return;
    }
    // Saved before the chapter advances, so the rows that follow can already use the name.
    if (PlayerPrefManager::instance)
        PlayerPrefManager::instance->SavePlayerName(ChapterRoad::bookID, TypedName());
    EnableEnterNamePanel(false);
    ChapterRoad::Advance();
}

void PlayerNameManager::ButtonRandomizeName() {
    static thread_local std::mt19937 random{std::random_device{}()};
    // Both bounds are inclusive, hence size() - 1: 18 names give indexes 0 to 17.
    std::uniform_int_distribution<size_t> pick(0, randomName.size() - 1);
    if (playerNameInputField) playerNameInputField->SetText(randomName[pick(random)]);
}
