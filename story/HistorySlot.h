#pragma once
// One row of the chapter's history: the speaker's name above the line (no name row for
// narration), or an option the player took. The row is as tall as its words.
#include "engine/core/Behaviour.h"
#include "story/ChapterHistoryManager.h"
#include "story/ReaderLook.h"

namespace engine {
class Text;
}  // namespace engine

class HistorySlot : public engine::Behaviour {
  public:
    // Editor fields: the name and the text labels (children of the row).
    engine::Text* speakerText = nullptr;
    engine::Text* lineText = nullptr;
    // Space above the text when a name is shown, and below the text.
    float nameHeight = 56;
    float padding = 20;

    // Fills the row in the reader's text size and font and sizes it (and its labels) to
    // the words; answers its height.
    float AssignEntry(const ChapterHistoryManager::Entry& _entry, const ReaderLook& _look = {});
};
