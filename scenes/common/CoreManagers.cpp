#include "scenes/common/CoreManagers.h"

#include "playerdata/PlayerPrefManager.h"
#include "story/BookDatabase.h"
#include "story/LanguageManager.h"

namespace scenes {

void AddCoreManagers(engine::GameObject& root) {
    // Order matters: the text table reads the language the save store keeps, and the
    // catalogue reads the language from the text table's manager.
    root.AddChild("PlayerPrefManager")->AddComponent<PlayerPrefManager>();
    root.AddChild("LanguageManager")->AddComponent<LanguageManager>();
    root.AddChild("BookDatabase")->AddComponent<BookDatabase>();
}

}  // namespace scenes
