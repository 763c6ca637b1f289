#pragma once
// Reading JSON: the one parser behind every file the game reads (catalogues, figures,
// clips, sound and font lists, save records, chapter scripts). JsonText.h is the
// writing side.
//
// A JsonDocument parses a whole text; its values are read with typed calls that give
// nullopt for a value of another type, so each reader words its own messages. Long
// arrays of flat records (chapter scripts) are read row by row with JsonRowReader,
// which builds no tree and says at which byte a bad value starts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class JsonArray;
class JsonObject;

// The size of the parser's handle on a value or a position: two words (document and
// index), so 8 bytes in the browser's 32-bit build.
inline constexpr size_t kJsonHandleBytes = 2 * sizeof(void*);

// A value inside a JsonDocument (valid while the document lives), or an absent one:
// the member an object does not have. Every typed read of an absent value is nullopt.
class JsonValue {
  public:
    JsonValue() = default;  // absent

    bool Exists() const { return present; }
    bool IsNull() const;

    std::optional<bool> Bool() const;
    // Any JSON number, whole or not.
    std::optional<double> Number() const;
    std::optional<float> Float() const;
    // A whole number (written without a fraction or exponent) that fits.
    std::optional<int64_t> Int64() const;
    std::optional<int32_t> Int32() const;
    // A JSON string, unescaped; the view points into the document.
    std::optional<std::string_view> Text() const;
    // An array whose every item is of the type; nullopt when one is not.
    std::optional<std::vector<std::string>> TextList() const;
    std::optional<std::vector<int32_t>> Int32List() const;
    std::optional<std::vector<double>> NumberList() const;
    std::optional<JsonArray> Array() const;
    std::optional<JsonObject> Object() const;

    // The member `key` of an object; absent when this is not an object or has no such
    // member.
    JsonValue operator[](std::string_view key) const;

    // The typed reads above by type: bool, int32_t, int64_t, float, double,
    // std::string_view, std::string, std::vector<std::string>, std::vector<int32_t>,
    // std::vector<double>.
    template <typename T>
    std::optional<T> As() const;

    // A member that may be left out: absent keeps `out` and is fine, a value of the
    // type is put in `out`, a value of another type is false (and keeps `out`).
    template <typename T>
    bool ReadOptional(std::string_view key, T& out) const {
        JsonValue member = (*this)[key];
        if (!member.Exists()) return true;
        std::optional<T> value = member.As<T>();
        if (!value) return false;
        out = std::move(*value);
        return true;
    }

  private:
    friend struct JsonAccess;

    // The parser's own handle on the value, kept opaque so that its header stays out
    // of every file that reads JSON.
    alignas(void*) unsigned char bits[kJsonHandleBytes] = {};
    bool present = false;
};

// One member of an object, in file order.
struct JsonMember {
    std::string_view key;
    JsonValue value;
};

// Walks the items of an array (JsonValue) or the members of an object (JsonMember).
template <typename Item>
class JsonIterator {
  public:
    Item operator*() const;
    JsonIterator& operator++();
    bool operator==(const JsonIterator& other) const;

  private:
    friend struct JsonAccess;
    alignas(void*) unsigned char bits[kJsonHandleBytes] = {};
};
extern template class JsonIterator<JsonValue>;
extern template class JsonIterator<JsonMember>;

class JsonArray {
  public:
    using Iterator = JsonIterator<JsonValue>;

    size_t Size() const;
    Iterator begin() const;
    Iterator end() const;

  private:
    friend struct JsonAccess;
    alignas(void*) unsigned char bits[kJsonHandleBytes] = {};
};

class JsonObject {
  public:
    using Iterator = JsonIterator<JsonMember>;

    JsonValue operator[](std::string_view key) const;
    Iterator begin() const;
    Iterator end() const;

  private:
    friend struct JsonAccess;
    alignas(void*) unsigned char bits[kJsonHandleBytes] = {};
};

// A parsed JSON text. Parse copies the text, so the caller's may go away.
class JsonDocument {
  public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    // false when the text is not valid JSON; Error() then has the parser's reason.
    bool Parse(std::string_view text);
    // The same for a text whose root must be an object (the reason says so if it is not).
    bool ParseObject(std::string_view text);
    const std::string& Error() const { return error; }
    // The root value (absent until a parse succeeded).
    JsonValue Root() const { return root; }

  private:
    bool Parse(std::string_view text, bool object);

    struct Parser;
    std::unique_ptr<Parser> parser;
    JsonValue root;
    std::string error;
};

template <typename T>
std::optional<T> JsonValue::As() const {
    if constexpr (std::is_same_v<T, bool>) {
        return Bool();
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return Int32();
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return Int64();
    } else if constexpr (std::is_same_v<T, float>) {
        return Float();
    } else if constexpr (std::is_same_v<T, double>) {
        return Number();
    } else if constexpr (std::is_same_v<T, std::string_view>) {
        return Text();
    } else if constexpr (std::is_same_v<T, std::string>) {
        auto text = Text();
        if (!text) return std::nullopt;
        return std::string(*text);
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        return TextList();
    } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
        return Int32List();
    } else {
        static_assert(std::is_same_v<T, std::vector<double>>, "no JSON read of that type");
        return NumberList();
    }
}

// "list[3]" and "record.member": where a value sits, for messages. An empty path is the
// root, so a member of it is just its name.
std::string JsonIndexPath(std::string_view path, size_t index);
std::string JsonMemberPath(std::string_view path, std::string_view name);

// Whether `text` is valid UTF-8 (the parser's own check, many bytes at a time).
bool IsValidUtf8(std::string_view text);

// The bytes the parser may read past the end of a text. A string handed to
// JsonRowReader with this much spare capacity is not copied.
inline constexpr size_t kJsonPadding = 64;

// Reads a JSON array of objects ("rows") one row at a time. The members it reads are
// named up front; their values come back as text views: a string unescaped, a number
// as written ("1.50" stays "1.50"), true and false as those words, null as empty.
// Members it was not asked for are skipped unread, so a bad value there goes unnoticed.
class JsonRowReader {
  public:
    // Why reading stopped short, with the row (0-based) and the byte it was at.
    enum class Problem {
        None,
        InvalidUtf8,       // somewhere in the text; nothing was read (`reason`)
        ControlCharacter,  // a byte below U+0020 inside a string (`control`)
        Unreadable,        // the text is not JSON at all (`reason`)
        NotAnArray,        // the root is something else (`reason`)
        NotClosed,         // starts an array but does not end with its ']'
        RowNotAnObject,    // (`reason`)
        BadMember,         // a member of a row could not be read (`reason`)
        BadValue,          // the value of `member` is not text-like (`reason`)
        TextAfterRows,     // more text follows the closing ']'
    };
    struct Failure {
        Problem problem = Problem::None;
        size_t row = 0;
        size_t offset = 0;
        std::string reason;  // the parser's words
        std::string member;
        unsigned char control = 0;
    };

    // `names`: the members to read from each row; NextRow's values come in that order.
    explicit JsonRowReader(std::vector<std::string> names);
    ~JsonRowReader();
    JsonRowReader(const JsonRowReader&) = delete;
    JsonRowReader& operator=(const JsonRowReader&) = delete;

    // Starts on `text`, appending the parser's padding to it (it must not change while
    // rows are read). false with Fail() set when the text is not an array of rows; the
    // text is then as it came.
    bool Start(std::string& text);
    // Reads the next row: values[i] becomes the text of names[i], empty when the row
    // leaves it out. false at the end of the rows, or on a problem (Fail() says).
    // `values` has one place per name; the views stay valid until the next Start.
    bool NextRow(std::string_view* values);
    // About how many rows the text has, for reserving: every row opens a brace, and the
    // braces of the first 256 KB, scaled to the whole text with a quarter to spare, stand
    // for the rest (scanning all of a long chapter cost nearly a tenth of reading it).
    // Exact for a shorter text.
    size_t RowsExpected() const;
    const Failure& Fail() const { return failure; }

  private:
    struct State;
    std::unique_ptr<State> state;
    Failure failure;
};

}  // namespace engine
