// The reader's own records and settings: what lets a resume find its line after an
// edit, the lines seen (for skipping what was read), and how the reader likes the text
// to go by. They live in the preference store only; the save record's file keeps the
// shape it has.
#include <fmt/format.h>

#include <algorithm>

#include "playerdata/PlayerPrefManager.h"

namespace {
std::string ChapterProgressMarkKey(int32_t book, int32_t chapter) {
    return fmt::format("chapterProgressMark_Book{}Ch{}", book, chapter);
}
std::string SeenRowsKey(int32_t book, int32_t chapter) {
    return fmt::format("seenRows_Book{}Ch{}", book, chapter);
}

constexpr std::string_view kTextSpeedKey = "TextSpeed";
constexpr std::string_view kAutoPlayKey = "AutoPlay";
constexpr std::string_view kAutoPlayPauseKey = "AutoPlayPause";
constexpr float kDefaultAutoPlayPause = 1.5f;
}  // namespace

void PlayerPrefManager::SaveBookChapterProgressMark(int32_t _bookID, int32_t _chapterID,
                                                    std::string_view _mark) {
    Prefs().SetString(ChapterProgressMarkKey(_bookID, _chapterID), _mark);
}

std::string PlayerPrefManager::ReadBookChapterProgressMark(int32_t _bookID,
                                                           int32_t _chapterID) const {
    return Prefs().GetString(ChapterProgressMarkKey(_bookID, _chapterID), "");
}

void PlayerPrefManager::SaveSeenRows(int32_t _bookID, int32_t _chapterID, std::string_view _rows) {
    Prefs().SetString(SeenRowsKey(_bookID, _chapterID), _rows);
}

std::string PlayerPrefManager::ReadSeenRows(int32_t _bookID, int32_t _chapterID) const {
    return Prefs().GetString(SeenRowsKey(_bookID, _chapterID), "");
}

void PlayerPrefManager::SaveTextSpeed(float _secondsPerCharacter) {
    Prefs().SetFloat(kTextSpeedKey, std::max(0.0f, _secondsPerCharacter));
}

float PlayerPrefManager::ReadTextSpeed(float _default) const {
    // A damaged value (below zero, not a number) reads as the default.
    const float stored = Prefs().GetFloat(kTextSpeedKey, _default);
    return stored >= 0 ? stored : _default;
}

void PlayerPrefManager::SaveAutoPlay(bool _on) {
    if (_on)
        Prefs().SetInt(kAutoPlayKey, 1);
    else
        Prefs().DeleteKey(kAutoPlayKey);
}

bool PlayerPrefManager::ReadAutoPlay() const {
    return Prefs().HasKey(kAutoPlayKey);
}

void PlayerPrefManager::SaveAutoPlayPause(float _seconds) {
    Prefs().SetFloat(kAutoPlayPauseKey, std::max(0.0f, _seconds));
}

float PlayerPrefManager::ReadAutoPlayPause() const {
    const float stored = Prefs().GetFloat(kAutoPlayPauseKey, kDefaultAutoPlayPause);
    return stored >= 0 ? stored : kDefaultAutoPlayPause;
}
