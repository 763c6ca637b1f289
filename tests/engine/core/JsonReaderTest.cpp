/*
 * Checks two ways of reading JSON. A JsonDocument parses a whole text and hands out values that
 * are looked up by name or walked in order, with an empty result where the type does not fit. A
 * JsonRowReader goes through an array of objects row by row and fills one text slot for each name
 * it was given; after it stops, its failure record tells the end of the rows from a problem. The
 * path helpers build the text that says where in a document a value sits.
 */
#include "engine/core/JsonReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// A parse failure is reported but the document is still returned, so later reads in the test find
// no root instead of stopping here.
JsonDocument Parsed(std::string_view text) {
    JsonDocument doc;
    EXPECT_TRUE(doc.Parse(text)) << doc.Error();
    return doc;
}

TEST(JsonReaderTest, TypedReadsTakeOnlyValuesOfTheirType) {
    struct Case {
        std::string json;  // the value of member "v"; empty: no such member
        std::optional<bool> flag;
        std::optional<int32_t> int32;
        std::optional<int64_t> int64;
        std::optional<double> number;
        std::optional<std::string_view> text;
    };
    // Empty braces mean that the read must refuse. The two large numbers sit on either side of the
    // 32-bit range: -2147483648 is its lowest value, while 2147483648 is one above its highest.
    // 1e2 equals 100 but is refused as an integer because of how it is written.
    const Case cases[] = {
        {"true", true, {}, {}, {}, {}},
        {"7", {}, 7, 7, 7.0, {}},
        {"-2147483648", {}, INT32_MIN, INT32_MIN, -2147483648.0, {}},
        {"2147483648", {}, {}, 2147483648, 2147483648.0, {}},  // past 32 bits
        {"1.5", {}, {}, {}, 1.5, {}},                          // not a whole number
        {"1e2", {}, {}, {}, 100.0, {}},
        {"\"12\"", {}, {}, {}, {}, "12"},  // a text of digits is still a text
        {"\"a\\nb\"", {}, {}, {}, {}, "a\nb"},
        {"null", {}, {}, {}, {}, {}},
        {"[1]", {}, {}, {}, {}, {}},
        {"", {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The joined text is a temporary that is gone after this line, yet values are read below,
        // so the document must not depend on the caller's text.
        JsonDocument doc = Parsed(c.json.empty() ? "{}" : "{\"v\": " + c.json + "}");
        JsonValue v = doc.Root()["v"];
        // A null is there but refuses every typed read, just as a missing member does; Exists and
        // IsNull are what tell the two apart.
        EXPECT_EQ(v.Exists(), !c.json.empty());
        EXPECT_EQ(v.Bool(), c.flag);
        EXPECT_EQ(v.Int32(), c.int32);
        EXPECT_EQ(v.Int64(), c.int64);
        EXPECT_EQ(v.Number(), c.number);
        EXPECT_EQ(v.Text(), c.text);
        EXPECT_EQ(v.IsNull(), c.json == "null");
    }
}

TEST(JsonReaderTest, OptionalMembersKeepTheirDefaultUnlessGivenRightly) {
    JsonDocument doc = Parsed(R"({"name": "Ivy", "count": "three", "tags": ["a", "b"]})");
    JsonValue root = doc.Root();
    std::string name = "default";
    EXPECT_TRUE(root.ReadOptional("name", name));
    EXPECT_EQ(name, "Ivy");
    int32_t count = 5;
    // False means that the member is there with the wrong type. A member left out gives true, so
    // the result alone does not say whether a value was read.
    EXPECT_FALSE(root.ReadOptional("count", count)) << "a text where a number belongs";
    EXPECT_EQ(count, 5);
    bool loop = true;
    EXPECT_TRUE(root.ReadOptional("loop", loop)) << "left out";
    EXPECT_TRUE(loop);
    std::vector<std::string> tags;
    EXPECT_TRUE(root.ReadOptional("tags", tags));
    EXPECT_EQ(tags, (std::vector<std::string>{"a", "b"}));
}

TEST(JsonReaderTest, ListsAreWholeOrNothing) {
    JsonDocument doc =
        Parsed(R"({"texts": ["a", "b"], "mixed": ["a", 1], "ids": [1, -2], "big": [1, 4294967296],)"
               R"( "none": []})");
    JsonValue root = doc.Root();
    EXPECT_EQ(root["texts"].TextList(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(root["mixed"].TextList(), std::nullopt);
    EXPECT_EQ(root["ids"].Int32List(), (std::vector<int32_t>{1, -2}));
    // 4294967296 does not fit in 32 bits, and one such item refuses the whole list. The same list
    // read as doubles succeeds below.
    EXPECT_EQ(root["big"].Int32List(), std::nullopt);
    // An empty array is a list with nothing in it, which differs from the nullopt of a missing or
    // mixed one.
    EXPECT_EQ(root["none"].TextList(), std::vector<std::string>{});
    EXPECT_EQ(root["texts"].Int32List(), std::nullopt);
    EXPECT_EQ(root["missing"].TextList(), std::nullopt);
    EXPECT_EQ(root["big"].NumberList(), (std::vector<double>{1, 4294967296.0}));
    EXPECT_EQ(root["mixed"].NumberList(), std::nullopt);
    std::vector<double> range = {0.5};
    EXPECT_FALSE(root.ReadOptional("texts", range));
    EXPECT_EQ(range, std::vector<double>{0.5});
    // A good read replaces what the vector held, giving {1, -2} and not {0.5, 1, -2}, while the
    // refused read above left 0.5 alone.
    EXPECT_TRUE(root.ReadOptional("ids", range));
    EXPECT_EQ(range, (std::vector<double>{1, -2}));
}

TEST(JsonReaderTest, ObjectsAndArraysAreWalkedInFileOrder) {
    JsonDocument doc = Parsed(R"({"z": 1, "a": [10, 20, 30], "m": {"k": "v"}})");
    std::vector<std::string> keys;
    auto root = doc.Root().Object();
    ASSERT_TRUE(root);
    for (JsonMember member : *root) keys.emplace_back(member.key);
    // The keys are not in alphabetical order, so a reader that sorted them would fail here.
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m"}));

    auto items = doc.Root()["a"].Array();
    ASSERT_TRUE(items);
    EXPECT_EQ(items->Size(), 3u);
    std::vector<int32_t> numbers;
    // An item that is not a whole number would show up as -1 in the comparison rather than be
    // dropped.
    for (JsonValue item : *items) numbers.push_back(item.Int32().value_or(-1));
    EXPECT_EQ(numbers, (std::vector<int32_t>{10, 20, 30}));

    EXPECT_EQ((*doc.Root()["m"].Object())["k"].Text(), "v");
    EXPECT_FALSE(doc.Root()["a"]["k"].Exists()) << "a member of an array";
    // Looking up a member of a missing value gives another missing value, so a chain of names
    // needs one check at its end.
    EXPECT_FALSE(doc.Root()["missing"]["k"].Exists());
    EXPECT_FALSE(doc.Root()["z"].Object());

    // Values point at the parser, which moves with the document.
    JsonValue m = doc.Root()["m"];
    JsonDocument moved = std::move(doc);
    EXPECT_EQ(m["k"].Text(), "v");
}

TEST(JsonReaderTest, ABrokenTextGivesTheParsersReasonAndNoRoot) {
    JsonDocument doc;
    EXPECT_FALSE(doc.Parse(R"({"a": )"));
    EXPECT_FALSE(doc.Error().empty());
    EXPECT_FALSE(doc.Root().Exists());
    EXPECT_TRUE(doc.Parse("[1]")) << "the same document parses again";
    EXPECT_TRUE(doc.Error().empty());
    EXPECT_EQ(doc.Root().Array()->Size(), 1u);

    // The text parses, but the demand for an object fails afterwards, and the root must then be
    // withheld as it is for broken text.
    EXPECT_FALSE(doc.ParseObject("[1]")) << "valid JSON, but not an object";
    EXPECT_EQ(doc.Error(), "The JSON element does not have the requested type.");
    EXPECT_FALSE(doc.Root().Exists());
    EXPECT_TRUE(doc.ParseObject(R"({"a": 1})"));
}

TEST(JsonReaderTest, PathsNameWhereAValueSits) {
    // With no parent path there is no leading dot, and an index follows its list without one.
    EXPECT_EQ(JsonMemberPath("", "playerGem"), "playerGem");
    EXPECT_EQ(JsonMemberPath("storyCGList[0]", "cgName"), "storyCGList[0].cgName");
    EXPECT_EQ(JsonIndexPath("storyCGList", 3), "storyCGList[3]");
    EXPECT_EQ(JsonIndexPath("", 0), "[0]");
}

// --- rows ---------------------------------------------------------------------------

using Rows = std::vector<std::vector<std::string>>;

// Every row's values for `names`; the failure, if reading stopped on one.
Rows ReadRows(std::string text, const std::vector<std::string>& names,
              JsonRowReader::Failure* failure = nullptr) {
    // The text is a by-value parameter so that callers can pass a literal while Start still gets a
    // string of its own to work on.
    JsonRowReader reader(names);
    Rows rows;
    if (reader.Start(text)) {
        // NextRow is given a bare pointer, so there must be one slot for each name. The slots are
        // filled anew for each row, which is why the values are copied into strings inside the
        // loop.
        std::vector<std::string_view> values(names.size());
        while (reader.NextRow(values.data())) rows.emplace_back(values.begin(), values.end());
    }
    // NextRow returns false at the end of the rows and on a problem alike, so the failure has to
    // be read to know which it was.
    if (failure) *failure = reader.Fail();
    return rows;
}

TEST(JsonRowReaderTest, ValuesComeBackAsText) {
    JsonRowReader::Failure failure;
    // Numbers keep their spelling, so 1.50 does not become 1.5. Null and absent members both give
    // an empty text. The broken literal tru goes unnoticed because its member was not asked for,
    // and a nested object is passed over in the same way.
    Rows rows = ReadRows(R"([
        {"a": "plain", "b": "with \"quotes\" and \u00e9", "c": 1.50 , "d": true},
        {"d": false, "a": null, "unknown": {"x": [1, 2]}, "skipped": tru},
        {}])",
                         {"a", "b", "c", "d"}, &failure);
    EXPECT_EQ(failure.problem, JsonRowReader::Problem::None);
    EXPECT_EQ(rows, (Rows{{"plain", "with \"quotes\" and \xC3\xA9", "1.50", "true"},
                          {"", "", "", "false"},
                          {"", "", "", ""}}));
}

TEST(JsonRowReaderTest, KeysAreMatchedWhateverTheirOrderFromRowToRow) {
    // The reader compares each key with the one at the same place in the row before:
    // these rows change their keys under it.
    Rows rows = ReadRows(R"([
        {"a": "1", "ab": "2", "averyveryverylongname": "3"},
        {"ab": "4", "a": "5", "averyveryverylongname": "6"},
        {"abc": "x", "a\u0062": "7", "\u0061": "8"},
        {"a": "9", "ab": "10", "averyveryverylongnamf": "x"},
        {"a": "11", "ab": "12", "averyveryverylongname": "13"}])",
                         {"a", "ab", "averyveryverylongname"});
    EXPECT_EQ(rows, (Rows{{"1", "2", "3"},
                          {"5", "4", "6"},
                          {"8", "7", ""},
                          {"9", "10", ""},
                          {"11", "12", "13"}}));
}

TEST(JsonRowReaderTest, ProblemsSayWhichRowAndByte) {
    using Problem = JsonRowReader::Problem;
    struct Case {
        std::string text;
        Problem problem;
        size_t row;
        // Counted in bytes from 0 at the start of the text, not of the row. In the BadValue case
        // the second row opens at 13 and its value, the inner bracket, is at 19.
        size_t offset;
        std::string member;
    };
    // The two NotClosed cases point at the last character, which is not a closing bracket: 10 is
    // the brace and 13 the x. Text that ends in [] does close, so what follows the rows is found
    // later, after one row has been read, and is reported as row 1.
    const Case cases[] = {
        {R"({"a": "1"})", Problem::NotAnArray, 0, 0, ""},
        {R"(  "rows")", Problem::NotAnArray, 0, 2, ""},
        {R"([{"a": "1"})", Problem::NotClosed, 0, 10, ""},
        {R"([{"a": "1"}] x)", Problem::NotClosed, 0, 13, ""},
        {R"([{"a": "1"}, 5])", Problem::RowNotAnObject, 1, 13, ""},
        {R"([{"a": "1"}, {"a": [1]}])", Problem::BadValue, 1, 19, "a"},
        {R"([{"a": "1"}] [])", Problem::TextAfterRows, 1, 13, ""},
        {"[{\"a\": \"1\"},\n {\"a\": \"x\ty\"}]", Problem::ControlCharacter, 1, 22, ""},
        {" ", Problem::Unreadable, 0, 0, ""},
        {"[{\"a\": \"\xFF\"}]", Problem::InvalidUtf8, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JsonRowReader reader({"a"});
        std::string text = c.text;
        std::string_view value;
        if (reader.Start(text)) {
            // Rows are read and thrown away until the reader stops, since several problems appear
            // only in the second row.
            while (reader.NextRow(&value)) {
            }
        } else {
            EXPECT_EQ(text, c.text) << "a text that is not rows comes back as it was";
        }
        const auto& f = reader.Fail();
        EXPECT_EQ(f.problem, c.problem);
        EXPECT_EQ(f.row, c.row);
        EXPECT_EQ(f.offset, c.offset);
        EXPECT_EQ(f.member, c.member);
        if (c.problem == Problem::ControlCharacter) {
            EXPECT_EQ(f.control, '\t');
        }
    }
}

TEST(JsonRowReaderTest, TwoReadersAtOnceReadTheirOwnRows) {
    std::string first = R"([{"a": "1"}, {"a": "2"}])";
    std::string second = R"([{"a": "x"}, {"a": "y"}])";
    JsonRowReader one({"a"});
    JsonRowReader two({"a"});
    ASSERT_TRUE(one.Start(first));
    ASSERT_TRUE(two.Start(second));
    std::string_view a, b;
    std::string seen;
    while (one.NextRow(&a) && two.NextRow(&b)) seen += std::string(a) + std::string(b);
    EXPECT_EQ(seen, "1x2y");
    EXPECT_EQ(one.RowsExpected(), 2u);
}

TEST(JsonRowReaderTest, RoomIsExpectedForEveryRowOfALongText) {
    for (size_t rows : {size_t{3}, size_t{100000}}) {
        SCOPED_TRACE(rows);
        std::string text = "[";
        for (size_t i = 0; i < rows; ++i) text += (i ? "," : "") + std::string(R"({"a": "row"})");
        text += "]";
        JsonRowReader reader({"a"});
        ASSERT_TRUE(reader.Start(text));
        EXPECT_GE(reader.RowsExpected(), rows);
        // The estimate is asked for before any row is read. It may exceed the true count by half
        // at most: up to 4 for 3 rows and 150000 for 100000.
        EXPECT_LE(reader.RowsExpected(), rows * 3 / 2);
    }
}

}  // namespace
}  // namespace engine
