#include "story/ReaderLines.h"

#include "story/ChapterHistoryManager.h"

void NoteLineShown(int32_t, std::string_view _speaker, std::string_view _text) {
    if (ChapterHistoryManager::instance) ChapterHistoryManager::instance->AddLine(_speaker, _text);
}

void NoteChoiceTaken(std::string_view _text) {
    if (ChapterHistoryManager::instance) ChapterHistoryManager::instance->AddChoice(_text);
}
