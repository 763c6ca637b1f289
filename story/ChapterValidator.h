#pragma once
// Checks chapter scripts for authoring mistakes before they ship: unreadable files,
// unknown command words, jumps to tags that do not exist, duplicate tags, numbers
// that do not parse, bad content-tag keys, oversized choice and reply groups, paths
// on which the chapter runs off its end without a completion row, circles of tags,
// jumps and flags that would run for ever (errors) and loops that nothing leads out of
// (warnings).
#include <string>
#include <string_view>
#include <vector>

#include "story/CommandLine.h"

struct ValidationIssue {
    enum class Severity { Error, Warning };
    int row = 0;  // 0-based row index (0 for problems of the whole file)
    Severity severity = Severity::Error;
    std::string message;
};

struct ChapterValidatorOptions {
    int choicePanelSlots = 4;  // options the choice panel can show at once
    int messengerReplySlots = 2;
};

// Row numbers as messages list them: "3, 4, 7", shortened after twenty rows
// ("... and 12 more"). Rows in the order given.
std::string RowListText(const std::vector<int>& rows);

// Every command word of the chapter-script format: the words of the presenter table
// (story/ChapterPresenters.h), in its order.
const std::vector<std::string_view>& ChapterCommandWords();
bool IsChapterCommandWord(std::string_view lowerWord);

// Checks parsed rows.
std::vector<ValidationIssue> ValidateChapter(const BookCommandJson& chapter,
                                             const ChapterValidatorOptions& options = {});
// Reads the asset bytes (gzip when `assetName` ends in ".gz"), parses and checks them.
std::vector<ValidationIssue> ValidateChapterAsset(std::string_view assetName,
                                                  std::string_view bytes,
                                                  const ChapterValidatorOptions& options = {});
