#pragma once
// One row of a chapter script, and a parsed chapter.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct CommandLine {
    int32_t id = 0;       // the row's 0-based index in its chapter (set when parsed)
    std::string command;  // command word; compare lower-cased
    std::string lang1;    // the row's text in languages 1 to 11
    std::string lang2;
    std::string lang3;
    std::string lang4;
    std::string lang5;
    std::string lang6;
    std::string lang7;
    std::string lang8;
    std::string lang9;
    std::string lang10;
    std::string lang11;
    std::string commandValue;   // first argument
    std::string emotion;        // second argument
    std::string content;        // text in language 0, after parsing in the current language
    std::string choiceJumpTag;  // tag to jump to
    std::string itemTag;        // unique key of the row for one-time records

    // lang1 to lang11 by number; null for any other number.
    const std::string* Lang(int number) const;
    std::string* Lang(int number);

    bool operator==(const CommandLine&) const = default;
};

struct BookCommandJson {
    std::vector<CommandLine> commandLines;  // in file order

    // Reads a chapter script: a JSON array of row objects whose keys are the member
    // names above. A key a row leaves out reads as empty text; unknown keys are
    // ignored; every row's `id` becomes its index. nullopt with `error` ("row N: <reason>
    // at byte X") when the text is not such an array. The text is taken by value so
    // that a caller who moves it in saves a copy.
    // `onlyLanguage` 0 to 11 keeps just that language's text field (0: none; the others
    // stay empty, which saves most of the work on big chapters); -1 keeps them all.
    // With `intoContent` (languages 1 to 11), that language's text replaces `content`
    // where it has one and its own field stays empty: the rows as the chapter runs them.
    static std::optional<BookCommandJson> FromScriptText(std::string text, std::string& error,
                                                         int onlyLanguage = -1,
                                                         bool intoContent = false);

    // Index of the first "tag" row whose content equals the name, compared
    // lower-cased; -1 when there is none. Same answer as scanning the rows from the
    // front as they are now: a tag whose name holds a text tag ("r_@player") is found
    // by the name it has after its row ran and the tag was replaced. Plain tags are
    // indexed as of the last BuildTagIndex (parsing builds it).
    int FindTag(std::string_view tagName) const;
    // Rebuilds the tag index from commandLines; call after editing tag rows by hand.
    void BuildTagIndex();

  private:
    std::unordered_map<std::string, int> tagIndex;
    // Tag rows whose names hold "@" (text tags the interpreter replaces in place when
    // the row runs), in row order; looked up by their current content.
    std::vector<int> textTagRows;
};
