#pragma once
// The running chapter as its presenters see it: the book and chapter being read, the
// parsed rows and the current row, the searches a presenter's RestoreProgress uses to
// rebuild its state on resume, and the ways a presenter moves the chapter on. The
// interpreter (StoryCommandManager) is the one road and implements the moves;
// presenters include this header, never the interpreter's.
#include <cstdint>
#include <string_view>
#include <vector>

#include "story/CommandLine.h"

class ChapterRoad {
  public:
    // The chapter being read; set before the gameplay scene loads (the book-details
    // page and the tools write them as StoryCommandManager::bookID and
    // StoryCommandManager::bookChapterNumber, which are these).
    static inline int32_t bookID = 1;
    static inline int32_t bookChapterNumber = 1;

    // The chapter running in this scene, or null when there is none (a presenter in a
    // scene without an interpreter). Check it before every call.
    static ChapterRoad* Running();
    // NextCommand / Jump on the running chapter; nothing happens when none runs.
    static void Advance();
    static void JumpTo(std::string_view _tagID);

    // 0-based index of the current row in bookCommandJson.commandLines.
    int32_t currentCommandID = 0;
    // The parsed chapter. Rows are changed in place by tag substitution and by the
    // stage's name binding, until the chapter is parsed again.
    BookCommandJson bookCommandJson;

    // Runs the row after the current one.
    virtual void NextCommand() = 0;
    // Continues after the named `tag` row (case-insensitive), or after the current row
    // when there is none.
    virtual void Jump(std::string_view _tagID) = 0;
    // Saves the current row (the next one with true) as the chapter's resume point.
    virtual void SaveBookProgress(bool _isNextCommand) = 0;

    // The row after the current one, or null when the current row is the last.
    const CommandLine* PeekNextCommand() const;
    // The row after the current one, or the current one (with a warning) at the end.
    CommandLine ReadNextCommand() const;

    // Restore searches. Backward scans run from the current row down to 0, forward
    // scans from 0 up to the row before it; words and values compare lower-cased. What
    // finds nothing logs and answers an empty row, an empty list or false.
    CommandLine SearchLastCommand(std::string_view _command) const;
    CommandLine SearchLastCommand(std::string_view _command, std::string_view _commandValue) const;
    std::vector<CommandLine> SearchCharacterSpawnCommands() const;
    // The latest outfit row (or skin override) of each character, latest first.
    std::vector<CommandLine> SearchCharacterOutfitCommands() const;
    std::vector<CommandLine> SearchRCharacterOutfitCommands() const;
    std::vector<CommandLine> SearchRCharacterAttachmentCommands() const;
    std::vector<CommandLine> SearchAffectionBindCommands() const;
    CommandLine SearchLastNonDreamVfx() const;
    // True when the latest `vfx` row of that overlay turned it on.
    bool SearchDreamVFXOn() const;
    bool SearchTVVFXOn() const;
    bool SearchBlackOutVFXOn() const;

  protected:
    virtual ~ChapterRoad() = default;

  private:
    std::vector<CommandLine> SearchLatestOutfitPerCharacter(std::string_view outfitWord,
                                                            std::string_view logName) const;
    bool SearchVfxOn(std::string_view effect) const;
};
