/*
 * Records the picture or item named by a row's content for the current book, then advances the
 * chapter; without a save store it still advances, so the story does not stall.
 */
#include "story/ProgressionManager.h"

#include "playerdata/LowerCase.h"
#include "playerdata/PlayerPrefManager.h"
#include "story/ChapterRoad.h"

void ProgressionManager::RunStoryCommand(CommandLine& _commandLine) {
    const CommandLine& r = _commandLine;
    const std::string word = ToLowerText(r.command);
    if (word != "progresscg" && word != "progressitem") return;
    if (auto* prefs = PlayerPrefManager::instance) {
        if (word == "progresscg")
            prefs->UnlockStoryCG(ChapterRoad::bookID, r.content);
        else
            prefs->UnlockStoryItem(ChapterRoad::bookID, r.content);
    }
    ChapterRoad::Advance();
}
