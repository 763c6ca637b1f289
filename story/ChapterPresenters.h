#pragma once
// The one table of the chapter's presenters: the interpreter's own words first, then
// every presenter in the order the interpreter offers it a row, each with the command
// words it owns and its step in rebuilding a resumed chapter. The interpreter runs and
// restores from it, and the chapter validator's vocabulary is its words.
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "story/CommandLine.h"

struct ChapterPresenter {
    std::string_view name;  // the manager's class
    // Offers a row to the scene's manager (its RunStoryCommand), if the scene has one;
    // null for the interpreter, which runs its own words.
    void (*offer)(CommandLine&) = nullptr;
    // Place in the restore order, from 1; 0 for presenters that restore nothing (the
    // row at the resume point runs again and rebuilds them).
    int restoreStep = 0;
    // The scene's manager's RestoreProgress, if the scene has one. A routine it returns
    // is awaited before the next step.
    engine::RoutineHandle (*restore)() = nullptr;
    // The lower-case command words it owns. A presenter may also act on a word it does
    // not own: the stage on `character`, `choiceq` and `bg`, the messenger on
    // `character`, `choiceq` and `choice`.
    std::vector<std::string_view> words;
};

// The interpreter's own words first, then the presenters in offer order.
const std::vector<ChapterPresenter>& ChapterPresenters();
// The presenters that restore, in restore order.
const std::vector<const ChapterPresenter*>& ChapterRestoreOrder();
// The owner of a lower-case command word; null for a word nobody owns.
const ChapterPresenter* ChapterWordOwner(std::string_view lowerWord);
// A word the interpreter runs itself (tags, jumps, flags, bindings, awards, completion).
bool IsInterpreterWord(std::string_view lowerWord);
