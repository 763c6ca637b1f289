#include "story/CommandLine.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>
#include <simdjson.h>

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

using simdjson::ondemand::json_type;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The text member a row key fills; null for `id` (replaced by the index) and for
// keys a row does not have.
// 1 to 11 for "lang1" to "lang11", else 0.
int LangNumber(std::string_view key) {
    if (key.size() == 5) return key[4] - '0';
    if (key == "lang10") return 10;
    if (key == "lang11") return 11;
    return 0;
}

std::string* TextField(CommandLine& row, std::string_view key) {
    switch (key.size()) {
        case 5:
            if (key.starts_with("lang")) return row.Lang(key[4] - '0');
            break;
        case 6:
            if (key == "lang10") return &row.lang10;
            if (key == "lang11") return &row.lang11;
            break;
        case 7:
            if (key == "command") return &row.command;
            if (key == "content") return &row.content;
            if (key == "emotion") return &row.emotion;
            if (key == "itemTag") return &row.itemTag;
            break;
        case 12:
            if (key == "commandValue") return &row.commandValue;
            break;
        case 13:
            if (key == "choiceJumpTag") return &row.choiceJumpTag;
            break;
        default:
            break;
    }
    return nullptr;
}

// Reads a text member; numbers and booleans keep their written form, null is empty.
simdjson::error_code ReadText(simdjson::ondemand::value value, std::string& out) {
    // Nearly every field is a string: try that first, look at the type only if not.
    std::string_view text;
    if (!value.get_string().get(text)) {
        out.assign(text);
        return simdjson::SUCCESS;
    }
    json_type type;
    if (auto e = value.type().get(type)) return e;
    switch (type) {
        case json_type::string: {
            std::string_view s;
            if (auto e = value.get_string().get(s)) return e;
            out.assign(s);
            return simdjson::SUCCESS;
        }
        case json_type::number: {
            // Keep the number as written ("1.50" stays "1.50"), once it is known to be one.
            std::string_view raw = value.raw_json_token();
            double number;
            if (auto e = value.get_double().get(number)) return e;
            while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\n' || raw.back() == '\r' ||
                                    raw.back() == '\t'))
                raw.remove_suffix(1);
            out.assign(raw);
            return simdjson::SUCCESS;
        }
        case json_type::boolean: {
            bool flag;
            if (auto e = value.get_bool().get(flag)) return e;
            out = flag ? "true" : "false";
            return simdjson::SUCCESS;
        }
        case json_type::null: {
            bool isNull;
            if (auto e = value.is_null().get(isNull)) return e;
            if (!isNull) return simdjson::N_ATOM_ERROR;
            out.clear();
            return simdjson::SUCCESS;
        }
        default:
            return simdjson::INCORRECT_TYPE;
    }
}

// Error messages with the row being read and the byte offset in the script text.
struct ScriptReader {
    simdjson::ondemand::document& doc;
    const char* base;
    size_t length;
    std::string& error;
    size_t row = 0;

    size_t Offset() {
        const char* at = nullptr;
        if (doc.current_location().get(at) || !at) return length;
        return static_cast<size_t>(at - base);
    }
    void Fail(std::string_view what, simdjson::error_code e) {
        error = fmt::format("row {}: {}{}{} at byte {}", row, what, what.empty() ? "" : ": ",
                            simdjson::error_message(e), Offset());
    }
};

struct ControlCharacter {
    size_t offset;
    size_t row;
};

// The first byte below U+0020 inside a string, and the row (object of the top-level
// array) it is in. The parser only says that there is one, not where.
std::optional<ControlCharacter> FindUnescapedControl(std::string_view text) {
    bool inString = false;
    int depth = 0;
    size_t rowsOpened = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            else if (static_cast<unsigned char>(c) < 0x20)
                return ControlCharacter{i, rowsOpened == 0 ? 0 : rowsOpened - 1};
            continue;
        }
        if (c == '"') inString = true;
        if (c == '[' || c == '{') {
            if (c == '{' && depth == 1) ++rowsOpened;
            ++depth;
        }
        if (c == ']' || c == '}') --depth;
    }
    return std::nullopt;
}

}  // namespace

std::optional<BookCommandJson> BookCommandJson::FromScriptText(std::string text, std::string& error,
                                                               int onlyLanguage) {
    if (std::string_view(text).starts_with(kUtf8Bom)) text.erase(0, kUtf8Bom.size());
    size_t length = text.size();
    text.append(simdjson::SIMDJSON_PADDING, '\0');

    // One parser for the whole run: its buffers are reused from chapter to chapter.
    thread_local simdjson::ondemand::parser parser;
    simdjson::ondemand::document doc;
    auto e =
        parser.iterate(simdjson::padded_string_view(text.data(), length, text.size())).get(doc);
    if (e == simdjson::UTF8_ERROR) {
        // Decode like the platform does: bad bytes become U+FFFD instead of failing.
        text = ReplaceInvalidUtf8(std::string_view(text.data(), length));
        length = text.size();
        text.append(simdjson::SIMDJSON_PADDING, '\0');
        e = parser.iterate(simdjson::padded_string_view(text.data(), length, text.size())).get(doc);
    }
    if (e == simdjson::UNESCAPED_CHARS) {
        if (auto control = FindUnescapedControl(std::string_view(text.data(), length))) {
            error = fmt::format(
                "row {}: a control character (U+{:04X}) must be written escaped in a text at "
                "byte {}",
                control->row, static_cast<unsigned char>(text[control->offset]), control->offset);
            return std::nullopt;
        }
    }
    if (e) {
        // Found while indexing the text (an unclosed string runs to the end).
        size_t at = e == simdjson::UNCLOSED_STRING ? length : 0;
        error = fmt::format("{} at byte {}", simdjson::error_message(e), at);
        return std::nullopt;
    }
    ScriptReader reader{doc, text.data(), length, error};

    simdjson::ondemand::array rows;
    if (auto e = doc.get_array().get(rows)) {
        std::string_view written(text.data(), length);
        size_t first = written.find_first_not_of(" \t\r\n");
        size_t last = written.find_last_not_of(" \t\r\n");
        if (first != std::string_view::npos && written[first] == '[') {
            // The parser checks the closing bracket before the first row is read.
            error = fmt::format("the text does not end with the ] that closes the rows at byte {}",
                                last);
        } else {
            error = fmt::format("the script is not an array of rows: {} at byte {}",
                                simdjson::error_message(e),
                                first == std::string_view::npos ? 0 : first);
        }
        return std::nullopt;
    }
    BookCommandJson chapter;
    // Every row opens a brace, so counting them (memchr: a fast pass over the bytes)
    // reserves enough rows without moving them around as the list grows.
    size_t braces = 0;
    for (const char *p = text.data(), *end = text.data() + length;
         (p = static_cast<const char*>(std::memchr(p, '{', static_cast<size_t>(end - p)))); ++p)
        ++braces;
    chapter.commandLines.reserve(braces);
    const bool oneLanguage = onlyLanguage >= 0 && onlyLanguage <= 11;
    for (auto rowValue : rows) {
        simdjson::ondemand::object object;
        if (auto e = rowValue.get_object().get(object)) {
            reader.Fail("a row must be an object", e);
            return std::nullopt;
        }
        CommandLine row;
        for (auto fieldResult : object) {
            simdjson::ondemand::field field;
            std::string_view key;
            if (auto e = std::move(fieldResult).get(field)) {
                reader.Fail("", e);
                return std::nullopt;
            }
            if (auto e = field.unescaped_key().get(key)) {
                reader.Fail("", e);
                return std::nullopt;
            }
            std::string* target = TextField(row, key);
            if (!target) continue;  // `id` is replaced below; unknown keys are ignored
            // Other languages' texts are not needed when one language was asked for.
            if (oneLanguage && key.starts_with("lang") && LangNumber(key) != onlyLanguage) continue;
            if (auto e = ReadText(field.value(), *target)) {
                reader.Fail(fmt::format("\"{}\" should be a text", key), e);
                return std::nullopt;
            }
        }
        row.id = static_cast<int32_t>(reader.row);
        chapter.commandLines.push_back(std::move(row));
        ++reader.row;
    }
    // Text after the closing bracket would break the wrapped document as well.
    const char* after = nullptr;
    if (!doc.current_location().get(after) && after) {
        error = fmt::format("unexpected text after the rows at byte {}", after - text.data());
        return std::nullopt;
    }
    return chapter;
}
