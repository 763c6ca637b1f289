// The reader's own records: what lets a resume find its line after an edit. They live
// in the preference store only; the save record's file keeps the shape it has.
#include <fmt/format.h>

#include "playerdata/PlayerPrefManager.h"

namespace {
std::string ChapterProgressMarkKey(int32_t book, int32_t chapter) {
    return fmt::format("chapterProgressMark_Book{}Ch{}", book, chapter);
}
}  // namespace

void PlayerPrefManager::SaveBookChapterProgressMark(int32_t _bookID, int32_t _chapterID,
                                                    std::string_view _mark) {
    Prefs().SetString(ChapterProgressMarkKey(_bookID, _chapterID), _mark);
}

std::string PlayerPrefManager::ReadBookChapterProgressMark(int32_t _bookID,
                                                           int32_t _chapterID) const {
    return Prefs().GetString(ChapterProgressMarkKey(_bookID, _chapterID), "");
}
