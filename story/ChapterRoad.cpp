/*
 * Moves the running chapter on for callers that hold no road, and looks one row ahead without
 * moving.
 */
#include "story/ChapterRoad.h"

#include "engine/core/Log.h"

void ChapterRoad::Advance() {
    if (ChapterRoad* road = Running()) road->NextCommand();
}

void ChapterRoad::JumpTo(std::string_view _tagID) {
    if (ChapterRoad* road = Running()) road->Jump(_tagID);
}

// Points into the parsed rows, so use it before they are replaced. With 10 rows, current row 8
// gives row 9, and current row 9 gives null.
const CommandLine* ChapterRoad::PeekNextCommand() const {
    const auto& rows = bookCommandJson.commandLines;
    const int next = currentCommandID + 1;
    return next >= 0 && next < static_cast<int>(rows.size()) ? &rows[next] : nullptr;
}

CommandLine ChapterRoad::ReadNextCommand() const {
    if (const CommandLine* next = PeekNextCommand()) return *next;
    engine::LogWarning("Trying to read unexsist next command");
    const auto& rows = bookCommandJson.commandLines;
    if (currentCommandID >= 0 && currentCommandID < static_cast<int>(rows.size()))
        return rows[currentCommandID];
    return {};
}
