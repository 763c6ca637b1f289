/*
 * Wraps two simdjson front ends so that callers never see its types. The tree side parses a whole
 * text into a JsonDocument, stores each simdjson handle as raw bytes in a JsonValue, JsonArray,
 * JsonObject or JsonIterator, and loads it back through JsonAccess for each read; parser errors
 * become nullopt or an absent value. The row side walks the caller's own padded text once, front
 * to back: Start indexes it, then each NextRow reads one object and fills views by name index. Row
 * readers borrow one parser per thread, and the views and handles depend on a parser and its text
 * staying as they are.
 */
#include "engine/core/JsonReader.h"

#include <simdjson.h>

#include <cstring>
#include <limits>
#include <type_traits>

namespace engine {

// JsonRowReader pads with kJsonPadding bytes, a number the header repeats without including
// simdjson. If the library ever needs more, the build stops here instead of the parser reading
// past the buffer.
static_assert(kJsonPadding >= simdjson::SIMDJSON_PADDING);

// The parser's handles are two words (document and position) that copy as bytes; the
// public classes keep them as such.
struct JsonAccess {
    // Copies bytes rather than casting the pointer, which keeps to the aliasing rules. The size
    // must match exactly, so a handle that grows in the library fails to compile instead of being
    // cut short.
    template <typename T, size_t N>
    static T Load(const unsigned char (&bits)[N]) {
        static_assert(sizeof(T) == N && std::is_trivially_copyable_v<T>);
        T out;
        std::memcpy(&out, bits, N);
        return out;
    }
    template <typename T, size_t N>
    static void Store(unsigned char (&bits)[N], const T& value) {
        static_assert(sizeof(T) == N && std::is_trivially_copyable_v<T>);
        std::memcpy(bits, &value, N);
    }

    template <typename Item>
    static auto& Bits(JsonIterator<Item>& it) {
        return it.bits;
    }

    static simdjson::dom::element Element(const JsonValue& v) {
        return Load<simdjson::dom::element>(v.bits);
    }
    static JsonValue Value(simdjson::dom::element e) {
        JsonValue v;
        Store(v.bits, e);
        // The bytes alone do not tell a real handle from a default one, so this flag is what makes
        // the value exist.
        v.present = true;
        return v;
    }
    static JsonArray Array(simdjson::dom::array a) {
        JsonArray out;
        Store(out.bits, a);
        return out;
    }
    static JsonObject Object(simdjson::dom::object o) {
        JsonObject out;
        Store(out.bits, o);
        return out;
    }
};

namespace {

// Turns an absent value into a parser error, so every typed read can chain on the result and needs
// just one failure test. It also keeps the zeroed bytes of an absent value from being used as a
// handle.
simdjson::simdjson_result<simdjson::dom::element> ElementOf(const JsonValue& v) {
    if (!v.Exists()) return simdjson::NO_SUCH_FIELD;
    return JsonAccess::Element(v);
}

}  // namespace

// ------------------------------------------------------------------ values

bool JsonValue::IsNull() const {
    // Absent is not null: the test of `present` comes first, and the handle is loaded only when
    // there is one.
    return present && JsonAccess::Element(*this).is_null();
}

std::optional<bool> JsonValue::Bool() const {
    bool out = false;
    if (ElementOf(*this).get_bool().get(out)) return std::nullopt;
    return out;
}

std::optional<double> JsonValue::Number() const {
    double out = 0;
    if (ElementOf(*this).get_double().get(out)) return std::nullopt;
    return out;
}

std::optional<float> JsonValue::Float() const {
    auto n = Number();
    if (!n) return std::nullopt;
    return static_cast<float>(*n);
}

std::optional<int64_t> JsonValue::Int64() const {
    int64_t out = 0;
    if (ElementOf(*this).get_int64().get(out)) return std::nullopt;
    return out;
}

// Reads at 64 bits first so the range can be tested before narrowing: 2147483647 passes, while
// 2147483648 gives nullopt instead of wrapping to a negative number.
std::optional<int32_t> JsonValue::Int32() const {
    auto n = Int64();
    if (!n || *n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*n);
}

std::optional<std::string_view> JsonValue::Text() const {
    std::string_view out;
    if (ElementOf(*this).get_string().get(out)) return std::nullopt;
    return out;
}

namespace {

// All or nothing: for [1, 2, "x"] read as int32_t, 1 and 2 are stored, the third read fails and
// the whole list is dropped. An empty array gives an empty list, not nullopt.
template <typename T, typename Read>
std::optional<std::vector<T>> ListOf(const JsonValue& value, Read read) {
    auto array = value.Array();
    if (!array) return std::nullopt;
    std::vector<T> out;
    // A hint only: simdjson stops counting array items at 0xFFFFFF, and the vector grows by itself
    // beyond that.
    out.reserve(array->Size());
    for (JsonValue item : *array) {
        auto v = read(item);
        if (!v) return std::nullopt;
        // For TextList this builds a std::string from the view, so the list outlives the document.
        out.emplace_back(std::move(*v));
    }
    return out;
}

}  // namespace

std::optional<std::vector<std::string>> JsonValue::TextList() const {
    return ListOf<std::string>(*this, [](const JsonValue& v) { return v.Text(); });
}

std::optional<std::vector<int32_t>> JsonValue::Int32List() const {
    return ListOf<int32_t>(*this, [](const JsonValue& v) { return v.Int32(); });
}

std::optional<std::vector<double>> JsonValue::NumberList() const {
    return ListOf<double>(*this, [](const JsonValue& v) { return v.Number(); });
}

std::optional<JsonArray> JsonValue::Array() const {
    simdjson::dom::array out;
    if (ElementOf(*this).get_array().get(out)) return std::nullopt;
    return JsonAccess::Array(out);
}

std::optional<JsonObject> JsonValue::Object() const {
    simdjson::dom::object out;
    if (ElementOf(*this).get_object().get(out)) return std::nullopt;
    return JsonAccess::Object(out);
}

// A failed lookup gives an absent value, which can be indexed again, so value["a"]["b"] needs one
// test at the end even when "a" is missing. A member written as null does exist.
JsonValue JsonValue::operator[](std::string_view key) const {
    simdjson::dom::element out;
    if (ElementOf(*this)[key].get(out)) return {};
    return JsonAccess::Value(out);
}

// ------------------------------------------------------------------ arrays and objects

namespace {

// The parser's iterator behind each kind of JsonIterator, and what it yields.
template <typename Item>
struct NativeIterator;
// A new kind of item needs a specialization here and an explicit instantiation below, because the
// iterator's methods are defined in this source file alone.
template <>
struct NativeIterator<JsonValue> {
    using type = simdjson::dom::array::iterator;
    static JsonValue ItemAt(type it) { return JsonAccess::Value(*it); }
};
template <>
struct NativeIterator<JsonMember> {
    using type = simdjson::dom::object::iterator;
    static JsonMember ItemAt(type it) { return {it.key(), JsonAccess::Value(it.value())}; }
};

// Both containers make their begin and end here, turning the parser's iterator into the bytes that
// JsonIterator keeps.
template <typename Item, typename Native>
JsonIterator<Item> IteratorAt(Native it) {
    JsonIterator<Item> out;
    JsonAccess::Store(JsonAccess::Bits(out), it);
    return out;
}

}  // namespace

// Builds the item afresh and returns it by value, so it stays usable after the iterator moves on.
// The iterator must not be at the end.
template <typename Item>
Item JsonIterator<Item>::operator*() const {
    using Native = NativeIterator<Item>;
    return Native::ItemAt(JsonAccess::Load<typename Native::type>(bits));
}

template <typename Item>
JsonIterator<Item>& JsonIterator<Item>::operator++() {
    // The stored bytes are not a live object, so the step is made on a copy that must be written
    // back.
    auto it = JsonAccess::Load<typename NativeIterator<Item>::type>(bits);
    ++it;
    JsonAccess::Store(bits, it);
    return *this;
}

template <typename Item>
bool JsonIterator<Item>::operator==(const JsonIterator& other) const {
    using Native = typename NativeIterator<Item>::type;
    return JsonAccess::Load<Native>(bits) == JsonAccess::Load<Native>(other.bits);
}

// These instantiations match the extern declarations in the header; without them other sources
// would not link.
template class JsonIterator<JsonValue>;
template class JsonIterator<JsonMember>;

size_t JsonArray::Size() const {
    return JsonAccess::Load<simdjson::dom::array>(bits).size();
}

JsonArray::Iterator JsonArray::begin() const {
    return IteratorAt<JsonValue>(JsonAccess::Load<simdjson::dom::array>(bits).begin());
}

JsonArray::Iterator JsonArray::end() const {
    return IteratorAt<JsonValue>(JsonAccess::Load<simdjson::dom::array>(bits).end());
}

// Unlike JsonValue's operator this needs no test for absence, since a JsonObject from
// JsonValue::Object holds a real handle. A default-made one does not and must not be read.
JsonValue JsonObject::operator[](std::string_view key) const {
    simdjson::dom::element out;
    if (JsonAccess::Load<simdjson::dom::object>(bits)[key].get(out)) return {};
    return JsonAccess::Value(out);
}

JsonObject::Iterator JsonObject::begin() const {
    return IteratorAt<JsonMember>(JsonAccess::Load<simdjson::dom::object>(bits).begin());
}

JsonObject::Iterator JsonObject::end() const {
    return IteratorAt<JsonMember>(JsonAccess::Load<simdjson::dom::object>(bits).end());
}

// ------------------------------------------------------------------ documents

struct JsonDocument::Parser {
    simdjson::dom::parser parser;
};

// Defined here, where Parser is complete, because the unique_ptr member needs its full type to
// destroy it.
JsonDocument::JsonDocument() = default;
JsonDocument::~JsonDocument() = default;
// The values point at the parser, which stays where it is when the document moves.
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

namespace {

// With `object` set, a valid text whose root is something else fails too, and the type error
// supplies the message. `error` is written on failure only.
bool ParseInto(simdjson::dom::parser& parser, std::string_view text, bool object,
               simdjson::dom::element& root, std::string& error) {
    auto parsed = parser.parse(text.data(), text.size());
    simdjson::error_code e = parsed.get(root);
    if (!e && object) e = root.get_object().error();
    if (e) error = simdjson::error_message(e);
    return !e;
}

}  // namespace

bool JsonDocument::Parse(std::string_view text) {
    return Parse(text, false);
}

bool JsonDocument::ParseObject(std::string_view text) {
    return Parse(text, true);
}

bool JsonDocument::Parse(std::string_view text, bool object) {
    // Cleared before parsing because the parser reuses its buffers: values from an earlier parse
    // of this document are invalid from here on. It also leaves Root() absent if this parse fails.
    root = {};
    error.clear();
    // Made at the first parse and kept, so later parses reuse its memory.
    if (!parser) parser = std::make_unique<Parser>();
    simdjson::dom::element element;
    if (!ParseInto(parser->parser, text, object, element, error)) return false;
    root = JsonAccess::Value(element);
    return true;
}

// An empty path leaves just the index, so item 3 of a root array is "[3]".
std::string JsonIndexPath(std::string_view path, size_t index) {
    std::string out(path);
    out += '[';
    out += std::to_string(index);
    out += ']';
    return out;
}

// Nests with JsonIndexPath: the path "rows[2]" and the name "id" give "rows[2].id".
std::string JsonMemberPath(std::string_view path, std::string_view name) {
    if (path.empty()) return std::string(name);
    std::string out(path);
    out += '.';
    out += name;
    return out;
}

bool IsValidUtf8(std::string_view text) {
    return simdjson::validate_utf8(text.data(), text.size());
}

// ------------------------------------------------------------------ rows

namespace {

using simdjson::ondemand::json_type;

bool IsJsonSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Reads a text-like value: a string (unescaped only when it has escapes), a number as
// written, true or false, null as empty.
simdjson::error_code ReadText(simdjson::ondemand::value value, std::string_view& out) {
    // Nearly every value is a string without escapes: its bytes in the text are its
    // text, and the parser need not copy them anywhere.
    std::string_view raw = value.raw_json_token();
    // The raw token can run on through the blanks up to the next token, so `"abc"  ,` arrives as
    // `"abc"  `. The blanks are trimmed before the quotes are cut off, leaving abc.
    if (!raw.empty() && raw.front() == '"') {
        while (raw.size() > 1 && IsJsonSpace(raw.back())) raw.remove_suffix(1);
        // A token too short to hold both quotes is replaced by a backslash, which sends it down
        // the slower path where the parser judges it.
        std::string_view inner = raw.size() >= 2 ? raw.substr(1, raw.size() - 2) : "\\";
        if (inner.find('\\') == std::string_view::npos) {
            out = inner;
            return simdjson::SUCCESS;
        }
        // This view points into the parser's string buffer, not into the text, so it lasts only
        // until that parser starts on another text.
        return value.get_string().get(out);
    }
    json_type type;
    // The type is told from the first character alone, so each case below still has to read the
    // value to know it is well formed.
    if (auto e = value.type().get(type)) return e;
    switch (type) {
        case json_type::number: {
            // Checked to be a number before its written form is kept.
            double number;
            if (auto e = value.get_double().get(number)) return e;
            while (!raw.empty() && IsJsonSpace(raw.back())) raw.remove_suffix(1);
            out = raw;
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
            // Reached for a token that begins like null but is not; without this test it would
            // pass as an empty value.
            if (!isNull) return simdjson::N_ATOM_ERROR;
            out = {};
            return simdjson::SUCCESS;
        }
        // Arrays and objects have no text form here, and the caller reports them as BadValue.
        default:
            return simdjson::INCORRECT_TYPE;
    }
}

// `offset` counts bytes from the start of the text; `row` is 0-based.
struct ControlCharacter {
    size_t offset;
    size_t row;
};

// The first byte below U+0020 inside a string, and the row (object of the top-level
// array) it is in. The parser only says that there is one, not where.
std::optional<ControlCharacter> FindUnescapedControl(std::string_view text) {
    bool inString = false;
    int depth = 0;
    // Counts the rows opened so far, so the current row is one less: a control byte in the second
    // object is found with a count of 2 and reported as row 1. Before any row opens it is reported
    // as row 0.
    size_t rowsOpened = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the character after a backslash, so an escaped quote does not end the
            // string.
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
            // Tested before the depth goes up: a brace at depth 1 sits directly in the outer
            // array, while objects nested in a row are deeper and not counted.
            if (c == '{' && depth == 1) ++rowsOpened;
            ++depth;
        }
        if (c == ']' || c == '}') --depth;
    }
    return std::nullopt;
}

// Member names to their index: a small open-addressed table, since a row's members are
// looked up a hundred thousand times in a long chapter.
class NameTable {
  public:
    explicit NameTable(const std::vector<std::string>& names) : names(names) {
        // A power of two, so a mask can replace the remainder, and at least four times the names:
        // 5 names give 32 slots. The table is never full, so every probe reaches a free slot and
        // stops.
        size_t size = 16;
        while (size < names.size() * 4) size *= 2;
        slots.assign(size, -1);
        mask = size - 1;
        for (size_t i = 0; i < names.size(); ++i) {
            size_t h = Hash(names[i]) & mask;
            while (slots[h] >= 0 && names[static_cast<size_t>(slots[h])] != names[i])
                h = (h + 1) & mask;
            if (slots[h] < 0) slots[h] = static_cast<int32_t>(i);  // a repeated name: the first
        }
    }

    // Stopping at the first free slot is enough because names are never removed. -1 means the
    // member was not asked for.
    int32_t Find(std::string_view key) const {
        for (size_t h = Hash(key) & mask; slots[h] >= 0; h = (h + 1) & mask)
            if (names[static_cast<size_t>(slots[h])] == key) return slots[h];
        return -1;
    }

  private:
    static size_t Hash(std::string_view key) {
        if (key.empty()) return 0;
        // Length, first and last byte only, which is cheap and often distinct: "id" gives 2*31 +
        // 105*7 + 100 = 897, slot 1 of 16. Names that agree in all three collide and are told
        // apart by the full comparison.
        return key.size() * 31 + static_cast<unsigned char>(key.front()) * 7 +
               static_cast<unsigned char>(key.back());
    }

    // A reference, so the vector must outlive the table and stay unchanged.
    const std::vector<std::string>& names;
    std::vector<int32_t> slots;
    size_t mask = 0;
};

// One parser per thread, reused from text to text so its buffers are not made again for
// every chapter; a reader started while another is reading gets its own.
struct SharedRowParser {
    simdjson::ondemand::parser parser;
    bool inUse = false;
};
// The flag belongs to the current thread, so a JsonRowReader must be destroyed on the thread that
// made it.
thread_local SharedRowParser sharedRowParser;

}  // namespace

struct JsonRowReader::State {
    // The table is built from the member, not from the parameter, which has been moved from by
    // then. This needs `names` to be declared before `table`.
    explicit State(std::vector<std::string> names) : names(std::move(names)), table(this->names) {
        if (!sharedRowParser.inUse) {
            sharedRowParser.inUse = true;
            parser = &sharedRowParser.parser;
        } else {
            own = std::make_unique<simdjson::ondemand::parser>();
            parser = own.get();
        }
    }
    ~State() {
        // No parser of its own means this reader borrowed the shared one and has to give it back.
        if (!own) sharedRowParser.inUse = false;
    }
    // A copy would leave the table referring to the other object's names and release the shared
    // parser twice.
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Rows of a file mostly list their members in the same order, so the key at each
    // place in a row is first compared with the one that was there in the row before:
    // two masked words against the key's bytes and its closing quote, where finding the
    // key's end and looking it up would cost several times that.
    struct KeyAtPlace {
        uint64_t bytes[2] = {0, 0};
        uint64_t mask[2] = {0, 0};  // zero: nothing remembered
        int32_t index = -1;
    };

    // Reads 16 bytes at `raw`, which a padded text always has past a key.
    bool SameKeyAsBefore(size_t position, const char* raw, int32_t& index) const {
        if (position >= keys.size()) return false;
        const KeyAtPlace& k = keys[position];
        uint64_t words[2];
        std::memcpy(words, raw, sizeof words);
        // The closing quote is part of the match, so a remembered "id" does not match "idx". Even
        // an empty key masks its quote, which is why a zero mask can stand for nothing remembered.
        if (k.mask[0] == 0 || (words[0] & k.mask[0]) != k.bytes[0] ||
            (words[1] & k.mask[1]) != k.bytes[1])
            return false;
        // May be -1: members nobody asked for are remembered too and skip the table lookup as
        // well.
        index = k.index;
        return true;
    }

    void Remember(size_t position, std::string_view key, int32_t index) {
        if (position >= keys.size()) keys.resize(position + 1);
        KeyAtPlace& k = keys[position];
        // Cleared first, so a key too long to keep leaves the place empty rather than holding the
        // previous key.
        k = {};
        // With its quote a key may take 16 bytes, so 15 characters is the longest one remembered.
        if (key.size() + 1 > sizeof k.bytes) return;  // too long to compare this way
        unsigned char bytes[16] = {};
        unsigned char mask[16] = {};
        std::memcpy(bytes, key.data(), key.size());
        bytes[key.size()] = '"';
        // For "id" the first three bytes are compared (i, d and the quote) and whatever follows is
        // masked out.
        std::memset(mask, 0xFF, key.size() + 1);
        std::memcpy(k.bytes, bytes, sizeof bytes);
        std::memcpy(k.mask, mask, sizeof mask);
        k.index = index;
    }

    size_t Offset() {
        const char* at = nullptr;
        // When the parser has no position to give, the end of the text is reported.
        if (doc.current_location().get(at) || !at) return length;
        return static_cast<size_t>(at - base);
    }

    std::vector<std::string> names;
    NameTable table;
    std::vector<KeyAtPlace> keys;  // by place in the row
    simdjson::ondemand::parser* parser = nullptr;
    std::unique_ptr<simdjson::ondemand::parser> own;
    // The array and iterators below point into this document, so it must not move while rows are
    // read.
    simdjson::ondemand::document doc;
    simdjson::ondemand::array rows;
    simdjson::ondemand::array_iterator next;
    simdjson::ondemand::array_iterator end;
    const char* base = nullptr;
    size_t length = 0;
    // Rows completed so far, which is also the index of the row being read.
    size_t row = 0;
    bool reading = false;
};

JsonRowReader::JsonRowReader(std::vector<std::string> names)
    : state(std::make_unique<State>(std::move(names))) {}

JsonRowReader::~JsonRowReader() = default;

bool JsonRowReader::Start(std::string& text) {
    State& s = *state;
    failure = {};
    s.reading = false;
    s.row = 0;
    // Taken before the padding is added; it marks where the real text ends and lets a failure cut
    // the padding off again.
    s.length = text.size();
    text.append(kJsonPadding, '\0');
    // Taken after the append, which may move the string's buffer.
    s.base = text.data();
    const std::string_view written(text.data(), s.length);
    // A text that is not an array of rows goes back as it came.
    auto fail = [&](Problem problem, size_t offset, std::string reason = {}) {
        failure.problem = problem;
        failure.offset = offset;
        failure.reason = std::move(reason);
        text.resize(s.length);
        // Makes RowsExpected return 0 after a failed start.
        s.base = nullptr;
        return false;
    };

    // Indexes the whole text, so bad UTF-8, control bytes and unclosed strings show up here,
    // before any row. On success the caller's string keeps its extra padding.
    auto e = s.parser->iterate(simdjson::padded_string_view(text.data(), s.length, text.size()))
                 .get(s.doc);
    if (e == simdjson::UTF8_ERROR) return fail(Problem::InvalidUtf8, 0, simdjson::error_message(e));
    if (e == simdjson::UNESCAPED_CHARS) {
        // If the scan finds no such byte, control falls through to the general error below.
        if (auto control = FindUnescapedControl(written)) {
            failure.row = control->row;
            failure.control = static_cast<unsigned char>(written[control->offset]);
            return fail(Problem::ControlCharacter, control->offset);
        }
    }
    if (e) {
        // Found while indexing the text (an unclosed string runs to the end).
        return fail(Problem::Unreadable, e == simdjson::UNCLOSED_STRING ? s.length : 0,
                    simdjson::error_message(e));
    }
    if (auto e = s.doc.get_array().get(s.rows)) {
        size_t first = written.find_first_not_of(" \t\r\n");
        size_t last = written.find_last_not_of(" \t\r\n");
        // The parser checks the closing bracket before the first row is read.
        if (first != std::string_view::npos && written[first] == '[')
            return fail(Problem::NotClosed, last);
        return fail(Problem::NotAnArray, first == std::string_view::npos ? 0 : first,
                    simdjson::error_message(e));
    }
    if (auto e = s.rows.begin().get(s.next))
        return fail(Problem::NotAnArray, s.Offset(), simdjson::error_message(e));
    if (auto e = s.rows.end().get(s.end))
        return fail(Problem::NotAnArray, s.Offset(), simdjson::error_message(e));
    // Set last, so NextRow returns false after any failed start.
    s.reading = true;
    return true;
}

bool JsonRowReader::NextRow(std::string_view* values) {
    State& s = *state;
    if (!s.reading) return false;
    // Ends the reading for good: later calls return false and leave this failure in place. Views
    // already filled for the broken row should not be used.
    auto fail = [&](Problem problem, simdjson::error_code e, std::string member = {}) {
        s.reading = false;
        failure.problem = problem;
        failure.row = s.row;
        failure.reason = simdjson::error_message(e);
        failure.member = std::move(member);
        failure.offset = s.Offset();
        return false;
    };
    if (s.next == s.end) {
        s.reading = false;
        // Text after the closing bracket would break the wrapped document as well.
        const char* after = nullptr;
        // A position still to be read means the text goes on after the array. The rows before it
        // were all delivered, so a caller has to check Fail() after the last row, not just the
        // false result.
        if (!s.doc.current_location().get(after) && after) {
            failure.problem = Problem::TextAfterRows;
            failure.row = s.row;
            failure.offset = static_cast<size_t>(after - s.base);
        }
        return false;
    }
    // Without this, a member left out of this row would keep the previous row's value.
    for (size_t i = 0; i < s.names.size(); ++i) values[i] = {};
    simdjson::ondemand::object object;
    if (auto e = (*s.next).get_object().get(object)) return fail(Problem::RowNotAnObject, e);
    size_t position = 0;
    for (auto member : object) {
        simdjson::ondemand::field field;
        if (auto e = std::move(member).get(field)) return fail(Problem::BadMember, e);
        // Points just past the key's opening quote, into the text itself.
        const char* raw = field.key().raw();
        int32_t index = -1;
        if (!s.SameKeyAsBefore(position, raw, index)) {
            // The key as written is the key unless it has escapes.
            size_t size = 0;
            while (raw[size] != '"' && raw[size] != '\\') ++size;
            std::string_view key(raw, size);
            // An escaped key is looked up in its unescaped form and not remembered, since its
            // bytes in the text differ from the name.
            if (raw[size] == '\\') {
                if (auto e = field.unescaped_key().get(key)) return fail(Problem::BadMember, e);
                index = s.table.Find(key);
            } else {
                index = s.table.Find(key);
                s.Remember(position, key, index);
            }
        }
        // Counts unwanted members too, so that places line up from row to row.
        ++position;
        if (index < 0) continue;
        // If a row repeats a member, the later value replaces the earlier one.
        if (auto e = ReadText(field.value(), values[index]))
            return fail(Problem::BadValue, e, s.names[static_cast<size_t>(index)]);
    }
    ++s.row;
    // Moves on only after the row's members have been walked, since the parser reads forward and
    // each row can be opened once.
    ++s.next;
    return true;
}

size_t JsonRowReader::RowsExpected() const {
    const State& s = *state;
    if (!s.base) return 0;
    constexpr size_t kSample = size_t{256} << 10;
    const size_t sample = std::min(s.length, kSample);
    // Every brace in the sample counts, including those of nested objects or inside strings.
    size_t braces = 0;
    for (const char *p = s.base, *end = s.base + sample;
         (p = static_cast<const char*>(std::memchr(p, '{', static_cast<size_t>(end - p)))); ++p)
        ++braces;
    if (sample == s.length) return braces;
    // The added 1 covers the part lost in the division. For 1 MB with 1000 braces in the sample:
    // 1000 * (4 + 1) * 5 / 4 = 6250.
    return braces * (s.length / sample + 1) * 5 / 4;
}

}  // namespace engine
