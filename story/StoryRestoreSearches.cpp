// The searches the presenters use to rebuild the stage when a chapter resumes.
#include <unordered_set>

#include "engine/core/Log.h"
#include "playerdata/LowerCase.h"
#include "story/ChapterRoad.h"

using engine::LogInfo;
using engine::LogWarning;

namespace {

// Lower-cases only the row's side, so `word` must already be lower case; a mixed-case literal
// would match no row.
bool Is(const CommandLine& row, std::string_view word) {
    return ToLowerText(row.command) == word;
}

}  // namespace

// Walks back from the current row, that row included, so the nearest match wins. It returns a
// copy; when nothing matches the caller gets a default row and no other sign, and has to test a
// field it needs.
CommandLine ChapterRoad::SearchLastCommand(std::string_view _command) const {
    LogInfo("Restore progress, line:{}", currentCommandID);
    const auto& rows = bookCommandJson.commandLines;
    const std::string wanted = ToLowerText(_command);
    // The start is capped at the last row: with 10 rows and a current row of 10 it begins at 9. An
    // empty chapter begins at -1, so the loop does not run.
    for (int i = std::min<int>(currentCommandID, static_cast<int>(rows.size()) - 1); i >= 0; --i)
        if (Is(rows[i], wanted)) return rows[i];
    LogInfo("Restore progress, cannot find command: {}", _command);
    return {};
}

// As above, but the value must match too, also ignoring case. Rows with the right command and
// another value are passed over.
CommandLine ChapterRoad::SearchLastCommand(std::string_view _command,
                                           std::string_view _commandValue) const {
    const auto& rows = bookCommandJson.commandLines;
    const std::string wanted = ToLowerText(_command);
    const std::string value = ToLowerText(_commandValue);
    for (int i = std::min<int>(currentCommandID, static_cast<int>(rows.size()) - 1); i >= 0; --i)
        if (Is(rows[i], wanted) && ToLowerText(rows[i].commandValue) == value) return rows[i];
    LogWarning("Restore progress, cannot find command (specific): {}", _command);
    return {};
}

namespace {

// Collects matches in chapter order, repeats included. The current row itself is left out, unlike
// in the backward searches: at row 5 only rows 0 to 4 are looked at.
std::vector<CommandLine> Forward(const std::vector<CommandLine>& rows, int current,
                                 std::string_view word) {
    std::vector<CommandLine> out;
    for (int i = 0; i < current && i < static_cast<int>(rows.size()); ++i)
        if (Is(rows[i], word)) out.push_back(rows[i]);
    return out;
}

}  // namespace

std::vector<CommandLine> ChapterRoad::SearchCharacterSpawnCommands() const {
    auto out = Forward(bookCommandJson.commandLines, currentCommandID, "characterspawn");
    if (out.empty()) LogWarning("Restore progress, cannot find command: characterSpawn");
    return out;
}

std::vector<CommandLine> ChapterRoad::SearchRCharacterAttachmentCommands() const {
    auto out = Forward(bookCommandJson.commandLines, currentCommandID, "2characterattachment");
    if (out.empty()) LogWarning("Restore progress, cannot find command: 2characterAttachment");
    return out;
}

std::vector<CommandLine> ChapterRoad::SearchAffectionBindCommands() const {
    auto out = Forward(bookCommandJson.commandLines, currentCommandID, "affectioniconbind");
    if (out.empty()) LogInfo("Restore progress, cannot find command: affectionIconbind");
    return out;
}

// Keeps the latest row for each lower-cased commandValue, newest first. Outfit and skinoverride
// rows compete for the same key: with an outfit for A at row 3, a skinoverride for A at 7 and an
// outfit for B at 9, the result is rows 9 and 7.
std::vector<CommandLine> ChapterRoad::SearchLatestOutfitPerCharacter(
    std::string_view outfitWord, std::string_view logName) const {
    const auto& rows = bookCommandJson.commandLines;
    std::vector<CommandLine> out;
    std::unordered_set<std::string> seen;
    for (int i = std::min<int>(currentCommandID, static_cast<int>(rows.size()) - 1); i >= 0; --i) {
        if (!Is(rows[i], outfitWord) && !Is(rows[i], "skinoverride")) continue;
        // Insertion succeeds only the first time a key is met, which is its latest row because the
        // walk goes backwards.
        if (seen.insert(ToLowerText(rows[i].commandValue)).second) out.push_back(rows[i]);
    }
    if (out.empty()) LogWarning("Restore progress, cannot find command: {}", logName);
    return out;
}

std::vector<CommandLine> ChapterRoad::SearchCharacterOutfitCommands() const {
    return SearchLatestOutfitPerCharacter("characteroutfit", "characterOutfit");
}

// A skinoverride row matches here as well as in the search above, so the same row can be in both
// lists.
std::vector<CommandLine> ChapterRoad::SearchRCharacterOutfitCommands() const {
    return SearchLatestOutfitPerCharacter("2characteroutfit", "2characterOutfit");
}

// Dream rows are skipped because that overlay has its own image and its own search. The row found
// may be an "out" row, so the caller must check its value.
CommandLine ChapterRoad::SearchLastNonDreamVfx() const {
    LogInfo("Restore progress, line:{}", currentCommandID);
    const auto& rows = bookCommandJson.commandLines;
    for (int i = std::min<int>(currentCommandID, static_cast<int>(rows.size()) - 1); i >= 0; --i)
        if (Is(rows[i], "vfx") && ToLowerText(rows[i].content) != "dream") return rows[i];
    LogInfo("Restore progress, cannot find non dream vfx command");
    return {};
}

// The latest `vfx` row for the effect decides, and only "in" counts as on. A number means a popup
// that has ended by itself, so it gives false, as does no row at all. `effect` must be lower case.
bool ChapterRoad::SearchVfxOn(std::string_view effect) const {
    const auto& rows = bookCommandJson.commandLines;
    for (int i = std::min<int>(currentCommandID, static_cast<int>(rows.size()) - 1); i >= 0; --i)
        if (Is(rows[i], "vfx") && ToLowerText(rows[i].content) == effect)
            return ToLowerText(rows[i].commandValue) == "in";
    return false;
}

bool ChapterRoad::SearchDreamVFXOn() const {
    return SearchVfxOn("dream");
}
bool ChapterRoad::SearchTVVFXOn() const {
    return SearchVfxOn("television");
}
bool ChapterRoad::SearchBlackOutVFXOn() const {
    return SearchVfxOn("blackout");
}
