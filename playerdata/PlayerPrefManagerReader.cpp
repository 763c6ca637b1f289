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
constexpr std::string_view kTextSizeKey = "TextSize";
constexpr std::string_view kHighContrastTextKey = "HighContrastText";
constexpr std::string_view kReadableFontKey = "ReadableFont";

// A yes-or-no setting: 1 under its key while on, no key while off.
void SetFlag(engine::PreferenceStore& prefs, std::string_view key, bool on) {
    if (on)
        prefs.SetInt(key, 1);
    else
        prefs.DeleteKey(key);
}

bool IsTextSize(int32_t percent) {
    return percent == 100 || percent == 125 || percent == 150;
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
    SetFlag(Prefs(), kAutoPlayKey, _on);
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

void PlayerPrefManager::SaveTextSize(int32_t _percent) {
    if (!IsTextSize(_percent)) return;
    Prefs().SetInt(kTextSizeKey, _percent);
}

int32_t PlayerPrefManager::ReadTextSize() const {
    const int32_t stored = Prefs().GetInt(kTextSizeKey, 100);
    return IsTextSize(stored) ? stored : 100;
}

void PlayerPrefManager::SaveHighContrastText(bool _on) {
    SetFlag(Prefs(), kHighContrastTextKey, _on);
}

bool PlayerPrefManager::ReadHighContrastText() const {
    return Prefs().HasKey(kHighContrastTextKey);
}

void PlayerPrefManager::SaveReadableFont(bool _on) {
    SetFlag(Prefs(), kReadableFontKey, _on);
}

bool PlayerPrefManager::ReadReadableFont() const {
    return Prefs().HasKey(kReadableFontKey);
}
