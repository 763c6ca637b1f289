#include "story/CommandLine.h"

#include <fmt/format.h>

#include <iterator>

#include "engine/core/JsonReader.h"
#include "playerdata/LowerCase.h"
#include "playerdata/Utf8Text.h"

const std::string* CommandLine::Lang(int number) const {
    return const_cast<CommandLine*>(this)->Lang(number);
}

std::string* CommandLine::Lang(int number) {
    switch (number) {
        case 1:
            return &lang1;
        case 2:
            return &lang2;
        case 3:
            return &lang3;
        case 4:
            return &lang4;
        case 5:
            return &lang5;
        case 6:
            return &lang6;
        case 7:
            return &lang7;
        case 8:
            return &lang8;
        case 9:
            return &lang9;
        case 10:
            return &lang10;
        case 11:
            return &lang11;
        default:
            return nullptr;
    }
}

// ------------------------------------------------------------------ tag index

int BookCommandJson::FindTag(std::string_view tagName) const {
    const std::string name = ToLowerText(tagName);
    auto it = tagIndex.find(name);
    int found = it == tagIndex.end() ? -1 : it->second;
    // Text-tag names change as their rows run; the few there are are compared as they
    // stand. Only rows before a plain match can come first.
    for (int row : textTagRows) {
        if (found >= 0 && row > found) break;
        if (ToLowerText(commandLines[row].content) == name) return row;
    }
    return found;
}

void BookCommandJson::BuildTagIndex() {
    tagIndex.clear();
    textTagRows.clear();
    for (size_t i = 0; i < commandLines.size(); ++i) {
        const CommandLine& row = commandLines[i];
        // Cheap length check first: most rows are dialogue, not tags.
        if (row.command.size() != 3 || ToLowerText(row.command) != "tag") continue;
        if (row.content.find('@') != std::string::npos) {
            textTagRows.push_back(static_cast<int>(i));
            continue;
        }
        // emplace keeps the first row of a name, as a scan from the front would.
        tagIndex.emplace(ToLowerText(row.content), static_cast<int>(i));
    }
}

// ------------------------------------------------------------------ script text

namespace {

using engine::JsonRowReader;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The text members of a row, in the order the reader is asked for them; the language
// columns it reads follow.
constexpr const char* kTextMembers[] = {"command", "commandValue",  "emotion",
                                        "content", "choiceJumpTag", "itemTag"};
constexpr size_t kFirstLanguage = std::size(kTextMembers);

void Put(std::string& field, std::string_view value) {
    if (!value.empty()) field.assign(value);
}

std::string Describe(const JsonRowReader::Failure& f) {
    using Problem = JsonRowReader::Problem;
    switch (f.problem) {
        case Problem::ControlCharacter:
            return fmt::format(
                "row {}: a control character (U+{:04X}) must be written escaped in a text at "
                "byte {}",
                f.row, f.control, f.offset);
        case Problem::NotClosed:
            return fmt::format("the text does not end with the ] that closes the rows at byte {}",
                               f.offset);
        case Problem::NotAnArray:
            return fmt::format("the script is not an array of rows: {} at byte {}", f.reason,
                               f.offset);
        case Problem::RowNotAnObject:
            return fmt::format("row {}: a row must be an object: {} at byte {}", f.row, f.reason,
                               f.offset);
        case Problem::BadMember:
            return fmt::format("row {}: {} at byte {}", f.row, f.reason, f.offset);
        case Problem::BadValue:
            return fmt::format("row {}: \"{}\" should be a text: {} at byte {}", f.row, f.member,
                               f.reason, f.offset);
        case Problem::TextAfterRows:
            return fmt::format("unexpected text after the rows at byte {}", f.offset);
        default:
            return fmt::format("{} at byte {}", f.reason, f.offset);
    }
}

}  // namespace

std::optional<BookCommandJson> BookCommandJson::FromScriptText(std::string text, std::string& error,
                                                               int onlyLanguage, bool intoContent) {
    if (std::string_view(text).starts_with(kUtf8Bom)) text.erase(0, kUtf8Bom.size());
    const bool oneLanguage = onlyLanguage >= 0 && onlyLanguage <= 11;
    intoContent = intoContent && oneLanguage && onlyLanguage > 0;
    // Other languages' texts are not read when one language was asked for.
    std::vector<std::string> names(std::begin(kTextMembers), std::end(kTextMembers));
    for (int language = 1; language <= 11; ++language)
        if (!oneLanguage || language == onlyLanguage)
            names.push_back(fmt::format("lang{}", language));
    std::vector<std::string_view> values(names.size());

    JsonRowReader reader(names);
    bool started = reader.Start(text);
    if (!started && reader.Fail().problem == JsonRowReader::Problem::InvalidUtf8) {
        // Decode like the platform does: bad bytes become U+FFFD instead of failing.
        text = ReplaceInvalidUtf8(text);
        started = reader.Start(text);
    }
    if (!started) {
        error = Describe(reader.Fail());
        return std::nullopt;
    }

    BookCommandJson chapter;
    // Rows are built in place; reserving room for them keeps them from moving as the
    // list grows.
    chapter.commandLines.reserve(reader.RowsExpected());
    while (reader.NextRow(values.data())) {
        CommandLine& row = chapter.commandLines.emplace_back();
        row.id = static_cast<int32_t>(chapter.commandLines.size() - 1);
        Put(row.command, values[0]);
        Put(row.commandValue, values[1]);
        Put(row.emotion, values[2]);
        Put(row.choiceJumpTag, values[4]);
        Put(row.itemTag, values[5]);
        if (intoContent) {
            // An empty translation keeps the language-0 text.
            std::string_view translated = values[kFirstLanguage];
            Put(row.content, translated.empty() ? values[3] : translated);
            continue;
        }
        Put(row.content, values[3]);
        for (size_t k = kFirstLanguage; k < names.size(); ++k)
            Put(*row.Lang(oneLanguage ? onlyLanguage : static_cast<int>(k - kFirstLanguage) + 1),
                values[k]);
    }
    if (reader.Fail().problem != JsonRowReader::Problem::None) {
        error = Describe(reader.Fail());
        return std::nullopt;
    }
    return chapter;
}
