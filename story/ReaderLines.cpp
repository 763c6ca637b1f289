/*
 * Forwards shown lines to the history and to read-skipping, and choices to the history alone; an
 * absent manager is skipped without affecting the other.
 */
#include "story/ReaderLines.h"

#include "story/ChapterHistoryManager.h"
#include "story/ReadSkipManager.h"

void NoteLineShown(int32_t _row, std::string_view _speaker, std::string_view _text) {
    if (ChapterHistoryManager::instance) ChapterHistoryManager::instance->AddLine(_speaker, _text);
    if (ReadSkipManager::instance) ReadSkipManager::instance->LineShown(_row);
}

void NoteChoiceTaken(std::string_view _text) {
    if (ChapterHistoryManager::instance) ChapterHistoryManager::instance->AddChoice(_text);
}
