#pragma once
// Asks the player to name the heroine of the book (`inputplayername` rows). The
// chapter waits until a valid name is confirmed; the name is saved for this book only.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"
#include "story/CommandLine.h"

namespace engine {
class GameObject;
class InputField;
class Text;
}  // namespace engine

class PlayerNameManager : public engine::SceneSingleton<PlayerNameManager> {
  public:
    // Names are 2 to 25 text units long (UTF-16 units, as the platform's text counts them).
    static constexpr size_t kMinNameLength = 2;
    static constexpr size_t kMaxNameLength = 25;

    // Editor fields.
    engine::GameObject* enterNamePanel = nullptr;
    engine::InputField* playerNameInputField = nullptr;
    engine::Text* playerNameInputFieldPlaceHolder = nullptr;
    std::array<std::string, 18> randomName = {
        "Harper", "Evelyn", "Charlotte", "Amelia", "Violet",   "Layla",
        "Nora",   "Willow", "Addison",   "Audrey", "Carolina", "Arianna",
        "Clara",  "Daisy",  "River",     "Ruth",   "Melanie",  "Luna"};

    // Takes `inputplayername` rows: opens the panel; the chapter waits.
    void RunStoryCommand(CommandLine& _commandLine);
    // Shows or hides the panel; the placeholder asks for a name.
    void EnableEnterNamePanel(bool _stat);
    // The typed name is acceptable (its length is in range; nothing is trimmed).
    bool InputFieldValidateName() const;
    // Saves a valid name and goes on; otherwise empties the input and says why.
    void ButtonConfirmName();
    // Puts one of the random names into the input.
    void ButtonRandomizeName();

    // The length rule on its own.
    static bool IsValidName(std::string_view name);
    // The name length in UTF-16 text units.
    static size_t TextUnits(std::string_view name);

  protected:
    void Awake() override;

  private:
    std::string TypedName() const;
};
