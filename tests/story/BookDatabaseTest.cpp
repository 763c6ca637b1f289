/*
 * Feeds small catalogues and chapter scripts to the book database and checks the rows, records and
 * error texts that come back. The fixture writes the content files first, then adds the language
 * manager and the database, whose loading reads them. Chapters are read from the content folder on
 * each request, so tests replace a chapter file and simply ask again. The current language, held
 * by the language manager, decides which text column and which book record are returned. Tests
 * that need no catalogue call the static decompression and parsing functions directly.
 */
#include "story/BookDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "playerdata/LowerCase.h"
#include "story/LanguageManager.h"
#include "tests/story/StoryTestWorld.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using storytest::Gzip;

// Book 1 with chapters in every packaging the loader meets.
constexpr const char* kCatalogue = R"({"books": [
  {"bookID": 1,
   "chapters": ["Books/1/c1.json.gz", "Books/1/c2.json", "Books/1/c3.json", "Books/1/c4.json.gz"],
   "records": [{"langID": 0, "bookName": "One", "bookAvailable": true,
                "bookDesc": ["a", "b", "c", "d"]}]}]})";
// Empty, but the file still has to exist: a missing shelves file is logged as an error, and
// several tests expect an empty log.
constexpr const char* kShelves = R"({"bookshelves": []})";

// The ids 7, 7 and 100 are repeated and out of step with the positions on purpose, to show that
// they are ignored. The second row has no other key, and the third has an unknown key with a
// nested value that the parser must step over.
constexpr const char* kScript =
    R"([{"id": 7, "command": "Narrator", "content": "Hi", "lang2": "Hola"},)"
    R"( {"id": 7},)"
    R"( {"id": 100, "commandValue": "in", "emotion": "happy", "choiceJumpTag": "j",)"
    R"(  "itemTag": "k1", "future": {"a": [1, 2]}, "lang11": "eleven"}])";

// Returns a value only so that the fixture can call it as the initializer of a member.
bool WriteBook1(storytest::StoryTestWorld& w) {
    w.WriteContent("Text/texts.csv", "Key,Language 0,Notes\n");
    w.WriteContent("Books/books.json", kCatalogue);
    w.WriteContent("Books/bookshelves.json", kShelves);
    w.WriteContent("Books/1/c1.json.gz", Gzip(kScript));
    w.WriteContent("Books/1/c2.json", Gzip(kScript));  // gzip bytes under a plain name
    w.WriteContent("Books/1/c3.json", kScript);
    w.WriteContent("Books/1/c4.json.gz", kScript);  // plain text under a gzip name
    return true;
}

// The members are initialized in the order they are declared, and that order is the setup
// sequence: world, files, language manager, log capture, database. Moving one of them changes what
// gets loaded or captured.
class BookDatabaseTest : public ::testing::Test {
  protected:
    // Chapter numbers count from 1, so Chapter(1, 1) reads Books/1/c1.json.gz.
    BookChapterResult Chapter(int32_t book, int32_t chapter) {
        return db().GetBookCommandJson(book, chapter);
    }
    BookDatabase& db() { return *BookDatabase::instance; }

    storytest::StoryTestWorld w;
    bool written = WriteBook1(w);  // before the managers below load the content
    LanguageManager& language = w.Add<LanguageManager>("LanguageManager");
    LogCapture log;  // after the manager above: its own messages are not this test's
    // Added after the log capture, so anything logged while the catalogue loads is seen. A test
    // that expects an empty log therefore also proves that kCatalogue loads without a message.
    BookDatabase& database = w.Add<BookDatabase>("BookDatabase");
};

TEST_F(BookDatabaseTest, RowsTakeTheirIndexAsIdAndMissingKeysReadEmpty) {
    auto result = Chapter(1, 1);
    ASSERT_TRUE(result.ok) << result.error;
    const auto& rows = result.bookCommandJson.commandLines;
    ASSERT_EQ(rows.size(), 3u);
    // The script gives the ids 7, 7 and 100; the rows carry 0, 1 and 2.
    EXPECT_EQ(rows[0].id, 0);
    EXPECT_EQ(rows[1].id, 1);
    EXPECT_EQ(rows[2].id, 2);
    EXPECT_EQ(rows[0].command, "Narrator") << "kept as written; consumers lower-case it";
    // Comparing with a row that has only its id set checks in one step that all the other fields
    // stayed empty.
    CommandLine second;
    second.id = 1;
    EXPECT_EQ(rows[1], second);
    // The game reads a chapter in one language: the other translations are not kept.
    CommandLine third;
    third.id = 2;
    third.commandValue = "in";
    third.emotion = "happy";
    third.choiceJumpTag = "j";
    third.itemTag = "k1";
    EXPECT_EQ(rows[2], third);
    EXPECT_TRUE(log.Entries().empty());

    std::string error;
    // Called without a language, this keeps all the translation columns; the call below with 3
    // keeps lang3 and leaves lang11 empty.
    auto all =
        BookCommandJson::FromScriptText(R"([{"lang11": "eleven", "lang3": "three"}])", error);
    ASSERT_TRUE(all) << error;
    EXPECT_EQ(all->commandLines[0].lang11, "eleven")
        << "a tool asking for every language gets them";
    auto one =
        BookCommandJson::FromScriptText(R"([{"lang11": "eleven", "lang3": "three"}])", error, 3);
    ASSERT_TRUE(one) << error;
    EXPECT_EQ(one->commandLines[0].lang3, "three");
    EXPECT_EQ(one->commandLines[0].lang11, "");
}

// The name alone decides. Chapters 1 and 3 have matching name and bytes; 2 and 4 have them
// crossed, so each fails in its own way: one as bad JSON, the other as bad gzip.
TEST_F(BookDatabaseTest, OnlyAssetsNamedGzAreDecompressed) {
    EXPECT_TRUE(Chapter(1, 1).ok) << "gzip under .gz";
    EXPECT_TRUE(Chapter(1, 3).ok) << "plain text under a plain name";

    auto magic = Chapter(1, 2);
    EXPECT_FALSE(magic.ok) << "gzip magic in a plain asset is read as text, which is not JSON";
    EXPECT_TRUE(
        magic.error.starts_with("BookDatabase: cannot parse chapter 2 of book 1 "
                                "(Books/1/c2.json): "))
        << magic.error;

    auto notGzip = Chapter(1, 4);
    EXPECT_FALSE(notGzip.ok);
    EXPECT_NE(notGzip.error.find("(Books/1/c4.json.gz): the gzip stream is damaged"),
              std::string::npos)
        << notGzip.error;
    // Each failure is logged once with the same text the caller gets, and the two good chapters
    // add no error.
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{magic.error, notGzip.error}));
}

TEST_F(BookDatabaseTest, ContentTakesTheLanguageColumnWhenItHasText) {
    struct Case {
        int32_t language;
        std::vector<std::string> content;
        int errors;
    };
    // Replaces chapter 3 after the database has loaded. The first row has an empty lang3 and the
    // second has no lang3 at all, so both routes back to language 0 are covered.
    w.WriteContent("Books/1/c3.json",
                   R"([{"content": "zero", "lang1": "one", "lang3": "", "lang11": "eleven"},)"
                   R"( {"content": "zero too", "lang1": "one too"}])");
    // For language 11 the first row has a translation and gives "eleven", while the second falls
    // back to "zero too": the choice is made row by row. Languages 12 and -1 have no column, so
    // the two rows log two errors, yet the chapter still loads with the language 0 text.
    for (const Case& c : {
             Case{0, {"zero", "zero too"}, 0},
             Case{1, {"one", "one too"}, 0},
             Case{3, {"zero", "zero too"}, 0},  // empty translation keeps language 0
             Case{2, {"zero", "zero too"}, 0},  // missing translation too
             Case{11, {"eleven", "zero too"}, 0},
             Case{12, {"zero", "zero too"}, 2},  // no such column: one error per row
             Case{-1, {"zero", "zero too"}, 2},
         }) {
        SCOPED_TRACE(c.language);
        // The capture is shared by all the cases, so without this the error counts would add up.
        log.Clear();
        // Takes effect with the next chapter request; nothing has to be reloaded.
        language.langIndex = c.language;
        auto result = Chapter(1, 3);
        ASSERT_TRUE(result.ok) << result.error;
        std::vector<std::string> content;
        for (const auto& row : result.bookCommandJson.commandLines) content.push_back(row.content);
        EXPECT_EQ(content, c.content);
        EXPECT_EQ(log.Count("Implement the language handling please"), c.errors);
    }
}

// An unknown book counts as success with no rows, unlike an unknown chapter of a known book, which
// fails in the next test. Callers cannot detect a wrong book ID from ok.
TEST_F(BookDatabaseTest, UnknownBookGivesAnEmptyChapterSilently) {
    auto result = Chapter(42, 1);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.bookCommandJson.commandLines.empty());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(BookDatabaseTest, ChaptersThatCannotBeReadFailWithAClearMessage) {
    struct Case {
        const char* name;
        std::string bytes;  // written as chapter 3 ("Books/1/c3.json"); empty: chapter 9
        std::string error;
    };
    std::string gz = Gzip(kScript);
    // The offsets count from 0 over the whole text. In the case with text after the rows, the
    // object fills bytes 1 to 16, the ] is byte 17 and the stray x is byte 19. In the unclosed
    // case byte 16 is the last }.
    for (const Case& c : {
             Case{"no such chapter", "",
                  "BookDatabase: cannot parse chapter 9 of book 1: the book has 4 chapters"},
             Case{"missing comma", R"([{"command": "a"} {"command": "b"}])",
                  "BookDatabase: cannot parse chapter 3 of book 1 (Books/1/c3.json): row 1: "},
             Case{"text after the rows", R"([{"command": "a"}] x)",
                  "BookDatabase: cannot parse chapter 3 of book 1 (Books/1/c3.json): the text "
                  "does not end with the ] that closes the rows at byte 19"},
             Case{"rows not closed", R"([{"command": "a"})",
                  "BookDatabase: cannot parse chapter 3 of book 1 (Books/1/c3.json): the text "
                  "does not end with the ] that closes the rows at byte 16"},
             Case{"broken literal", R"([{"command": "a", "content": tru}])",
                  "BookDatabase: cannot parse chapter 3 of book 1 (Books/1/c3.json): row 0: "
                  "\"content\" should be a text: "},
             Case{"not an array", R"({"commandLines": []})",
                  "BookDatabase: cannot parse chapter 3 of book 1 (Books/1/c3.json): the script "
                  "is not an array of rows: "},
             Case{"row not an object", R"([{"command": "a"}, 5])",
                  "BookDatabase: cannot parse chapter 3 of book 1 (Books/1/c3.json): row 1: a row "
                  "must be an object: "},
             Case{"object as text", R"([{"content": {"a": 1}}])",
                  "BookDatabase: cannot parse chapter 3 of book 1 (Books/1/c3.json): row 0: "
                  "\"content\" should be a text: "},
             Case{"empty", " ",
                  "BookDatabase: cannot parse chapter 3 of book 1 (Books/1/c3.json): "},
         }) {
        SCOPED_TRACE(c.name);
        log.Clear();
        // An empty string selects chapter 9, which the four-chapter book does not have. That is
        // why the case named "empty" writes a single space.
        if (!c.bytes.empty()) w.WriteContent("Books/1/c3.json", c.bytes);
        auto result = Chapter(1, c.bytes.empty() ? 9 : 3);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.starts_with(c.error)) << result.error;
        // A chapter number out of range fails before any text is read, so that message has no byte
        // offset.
        if (!c.bytes.empty()) {
            EXPECT_NE(result.error.find(" at byte "), std::string::npos) << result.error;
        }
        EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{result.error});
    }
}

// The fault lies in the second row. An offset counted from the start of that row would be too
// small and fail the lower bound; it has to count from the start of the script.
TEST_F(BookDatabaseTest, ByteOffsetPointsIntoTheBrokenRow) {
    std::string script = R"([{"command": "a"}, {"command": "b", "content": tru}])";
    w.WriteContent("Books/1/c3.json", script);
    auto result = Chapter(1, 3);
    ASSERT_FALSE(result.ok);
    auto at = result.error.rfind(" at byte ");
    ASSERT_NE(at, std::string::npos) << result.error;
    // " at byte " is 9 characters long, so the number begins at + 9. The last occurrence is taken
    // because the offset ends the message.
    size_t offset = std::stoul(result.error.substr(at + 9));
    EXPECT_GE(offset, script.find("{\"command\": \"b\"")) << result.error;
    EXPECT_LE(offset, script.size()) << result.error;
}

TEST_F(BookDatabaseTest, AnUnescapedControlCharacterIsReportedWhereItIs) {
    // JSON allows none of these bytes unescaped inside a string, though tab and newline are valid
    // between values.
    for (const std::string& control : {std::string("\x01"), std::string("\t"), std::string("\n")}) {
        // The escaped quote in row 1 and the newline between the rows are both legal. A check that
        // loses track of where strings begin and end would report one of them instead of the byte
        // in row 2.
        const std::string script = R"([{"command": "a"}, {"command": "b", "content": "x\"y"},)"
                                   "\n"
                                   R"( {"command": "c", "content": "one)" +
                                   control + R"(two"}])";
        SCOPED_TRACE(script);
        w.WriteContent("Books/1/c3.json", script);
        auto result = Chapter(1, 3);
        ASSERT_FALSE(result.ok);
        // The control character directly follows "one", so it sits 3 bytes after the start of that
        // word. The code is padded to four hex digits: a tab gives U+0009.
        EXPECT_EQ(result.error,
                  fmt::format("BookDatabase: cannot parse chapter 3 of book 1 (Books/1/c3.json): "
                              "row 2: a control character (U+{:04X}) must be written escaped in a "
                              "text at byte {}",
                              static_cast<int>(control[0]), script.find("one") + 3));
    }
}

TEST_F(BookDatabaseTest, MissingAndDamagedGzipAssetsFail) {
    // Twenty bytes keep the start of the stream and cut off its end, so it is reported as
    // truncated, not as damaged.
    w.WriteContent("Books/1/c1.json.gz", Gzip(kScript).substr(0, 20));
    auto truncated = Chapter(1, 1);
    EXPECT_FALSE(truncated.ok);
    EXPECT_NE(truncated.error.find("the gzip stream is truncated at byte"), std::string::npos)
        << truncated.error;

    // The file was there when the catalogue loaded, so this reaches the check made on reading the
    // chapter and not the warning given at load time.
    std::filesystem::remove(w.folder / "Books/1/c1.json.gz");
    auto missing = Chapter(1, 1);
    EXPECT_EQ(missing.error,
              "BookDatabase: cannot parse chapter 1 of book 1 (Books/1/c1.json.gz): the asset is "
              "missing from the content folder");
}

TEST_F(BookDatabaseTest, ConcatenatedGzipMembersAreOneStream) {
    // The gzip format lets members follow one another. The split falls between two rows, so
    // neither half is valid JSON alone; stopping after the first member would fail the parse.
    w.WriteContent("Books/1/c1.json.gz",
                   Gzip(R"([{"content": "x"},)") + Gzip(R"( {"content": "y"}])"));
    auto result = Chapter(1, 1);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.bookCommandJson.commandLines.size(), 2u);
}

TEST(BookDatabaseGzip, DecompressesLargeTextAndRefusesBrokenStreams) {
    std::string big;
    // The multiplier makes the lines vary. It takes about 72,000 of them to pass a million bytes,
    // so the largest product stays below 600 million and fits in an int.
    for (int i = 0; big.size() < 1'000'000; ++i) big += "row " + std::to_string(i * 7919) + "\n";
    std::string error;
    EXPECT_EQ(BookDatabase::DecompressGzip(Gzip(big), error), big) << error;
    // The trailer only tells the last member's size, so the buffer has to grow.
    EXPECT_EQ(BookDatabase::DecompressGzip(Gzip(big) + Gzip("end"), error), big + "end") << error;

    std::string damaged = Gzip(big);
    // Flips four bits in the middle of the stream. Where the damage is noticed depends on the
    // compressed data, so the check below asks only that some offset is given.
    damaged[damaged.size() / 2] ^= 0x55;
    EXPECT_EQ(BookDatabase::DecompressGzip(damaged, error), std::nullopt);
    EXPECT_NE(error.find("at byte"), std::string::npos);
    // Empty input is an error and not an empty text.
    EXPECT_EQ(BookDatabase::DecompressGzip("", error), std::nullopt);
    EXPECT_EQ(error, "the gzip stream is truncated at byte 0");
}

TEST(BookDatabaseScript, NumbersAndBooleansInTextFieldsKeepTheirWrittenForm) {
    std::string error;
    auto chapter = BookDatabase::ParseChapter(
        R"([{"content": 5, "commandValue": -2.5, "emotion": true, "itemTag": null}])", 0, error);
    ASSERT_TRUE(chapter.has_value()) << error;
    // itemTag is left unset because null reads as an empty text. The number keeps its written
    // form, so -2.5 becomes "-2.5".
    CommandLine expected;
    expected.commandValue = "-2.5";
    expected.emotion = "true";
    expected.content = "5";
    EXPECT_EQ(chapter->commandLines[0], expected);
}

// \xE9 and \xF1 are not valid UTF-8 where they stand; each bad byte becomes U+FFFD, whose UTF-8
// form is EF BF BD. The first row also has a bad byte in the column that language 2 replaces, and
// that must not fail the chapter either.
TEST(BookDatabaseScript, BytesThatAreNotUtf8ReadAsReplacementCharacters) {
    std::string error;
    auto chapter = BookDatabase::ParseChapter(
        "[{\"content\": \"caf\xE9\", \"lang2\": \"ni\xF1o\"}, {\"content\": \"ok\"}]", 2, error);
    ASSERT_TRUE(chapter.has_value()) << error;
    ASSERT_EQ(chapter->commandLines.size(), 2u);
    EXPECT_EQ(chapter->commandLines[0].content, "ni\xEF\xBF\xBDo");
    EXPECT_EQ(chapter->commandLines[1].content, "ok");
}

TEST(BookDatabaseScript, TagIndexGivesTheFirstMatchingTagRowInAnyCase) {
    std::string error;
    auto chapter = BookDatabase::ParseChapter(
        R"([{"command": "narrator", "content": "end"},)"
        R"( {"command": "Tag", "content": "Start"},)"
        R"( {"command": "tag", "content": "middle"},)"
        R"( {"command": "TAG", "content": "START"},)"
        R"( {"command": "tag", "content": "Café", "lang2": "Tag translated"}])",
        0, error);
    ASSERT_TRUE(chapter.has_value()) << error;
    // The scan the interpreter would otherwise do.
    auto scan = [&](std::string name) {
        // A plain search from the top, comparing both command and content in lower case. It can
        // return row.id as the position because ids are row indexes.
        for (const auto& row : chapter->commandLines) {
            if (ToLowerText(row.command) == "tag" && ToLowerText(row.content) == ToLowerText(name))
                return row.id;
        }
        return -1;
    };
    // "start" matches rows 1 and 3 and must give 1. "end" appears only on a narrator row, so it
    // gives -1. The accented names are compared with the scan, so FindTag has to fold case exactly
    // as ToLowerText does.
    for (const char* name : {"start", "START", "Middle", "end", "nowhere", "café", "CAFÉ"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(chapter->FindTag(name), scan(name));
    }
    EXPECT_EQ(chapter->FindTag("sTaRt"), 1);
    EXPECT_EQ(chapter->FindTag("end"), -1) << "only tag rows are targets";

    // With language 2 the content of the row becomes "Inicio", so that is the name a jump has to
    // use.
    auto spanish = BookDatabase::ParseChapter(
        R"([{"command": "tag", "content": "Start", "lang2": "Inicio"}])", 2, error);
    ASSERT_TRUE(spanish.has_value());
    EXPECT_EQ(spanish->FindTag("inicio"), 0) << "indexed after the language column is applied";
}

// The content of a tag row can change after parsing, so a lookup that relied only on the names
// seen at parse time would return stale rows.
TEST(BookDatabaseScript, TagsWithTextTagsAreFoundByTheNameTheyHaveNow) {
    std::string error;
    auto chapter = BookDatabase::ParseChapter(R"([{"command": "tag", "content": "r_@player"},)"
                                              R"( {"command": "tag", "content": "r_Ann"},)"
                                              R"( {"command": "tag", "content": "plain"}])",
                                              0, error);
    ASSERT_TRUE(chapter.has_value()) << error;
    EXPECT_EQ(chapter->FindTag("R_@Player"), 0) << "before its row ran";
    EXPECT_EQ(chapter->FindTag("r_ann"), 1);
    // Rows 0 and 1 now share a name. The lookup has to move from row 1 to row 0, and the former
    // name of row 0 must no longer be found.
    chapter->commandLines[0].content = "r_Ann";  // what running the row does to it
    EXPECT_EQ(chapter->FindTag("r_ann"), 0) << "the first row of that name now";
    EXPECT_EQ(chapter->FindTag("r_@player"), -1);
    EXPECT_EQ(chapter->FindTag("plain"), 2);
}

// --- records and shelves ------------------------------------------------------------

BookDataSO Record(int32_t book, int32_t lang, std::string name, bool available = true) {
    BookDataSO r;
    r.bookID = book;
    r.langID = lang;
    r.bookName = std::move(name);
    r.bookAvailable = available;
    return r;
}

TEST_F(BookDatabaseTest, RecordFollowsTheCurrentLanguageWithLanguage0AsFallback) {
    // Replaces the loaded records, so book 1 has none for the rest of this test. Book 8 has two
    // language 0 records, and book 9 has two for language 2.
    database.bookDataList = {Record(7, 0, "Zero"), Record(7, 2, "Two"),  //
                             Record(8, 0, "A"),    Record(8, 0, "B"),    //
                             Record(9, 2, "X"),    Record(9, 0, "Y"),   Record(9, 2, "Z")};
    struct Case {
        int32_t language, book;
        const char* name;
    };
    // An exact language match takes the first such record: book 9 in language 2 gives "X", not
    // "Z". The fallback takes the last language 0 record: book 8 in language 3 gives "B", not "A".
    // Changing the direction of either search breaks one of these cases.
    for (const Case& c : {Case{2, 7, "Two"}, Case{5, 7, "Zero"}, Case{0, 7, "Zero"},
                          Case{3, 8, "B"}, Case{2, 9, "X"}, Case{0, 9, "Y"}}) {
        SCOPED_TRACE(::testing::Message() << "language " << c.language << " book " << c.book);
        language.langIndex = c.language;
        auto record = database.ReadBookData(c.book);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->bookName, c.name);
    }
    // The loop ended with language 0, so this reads the "Zero" record at index 0, the one checked
    // below.
    auto copy = database.ReadBookData(7);
    copy->bookName = "changed";
    EXPECT_EQ(database.bookDataList[0].bookName, "Zero") << "callers get a copy";

    EXPECT_EQ(database.ReadBookData(42), std::nullopt);
    EXPECT_TRUE(
        log.ContainsAt(LogLevel::Warning, "Story database: cannot read book data: ID = 42"));
}

TEST_F(BookDatabaseTest, AvailableBooksAreListedOnceInRecordOrder) {
    // Book 3 has two available records and is listed once; book 4 has only an unavailable one and
    // is left out.
    database.bookDataList = {Record(3, 0, "a"), Record(3, 1, "b"), Record(4, 0, "c", false)};
    EXPECT_EQ(database.ReadAvailableBookIDList(), std::vector<int32_t>{3});
    // One available record in any language is enough: book 6 is unavailable in language 0 but
    // listed through language 2. Book 5 keeps the place of its first record.
    database.bookDataList = {Record(5, 2, "a"), Record(3, 0, "b"), Record(5, 0, "c"),
                             Record(6, 0, "d", false), Record(6, 2, "e")};
    EXPECT_EQ(database.ReadAvailableBookIDList(), (std::vector<int32_t>{5, 3, 6}));
}

TEST_F(BookDatabaseTest, ChapterLengthOfAnUnknownBookIsZeroWithAWarning) {
    EXPECT_EQ(database.ReadBookChapterLength(1), 4);
    // Unlike a chapter request for an unknown book, which is silent, asking for the length leaves
    // a warning.
    EXPECT_EQ(database.ReadBookChapterLength(42), 0);
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              std::vector<std::string>{
                  "Book Database: Read book number of chapter: cannot find book: 42"});
}

// The first database keeps the instance pointer. The whole object that holds the second one goes,
// not just the component, so the pointer to it must not be used after the step.
TEST_F(BookDatabaseTest, ASecondDatabaseDestroysItselfSilently) {
    auto* second = w.world.CreateObject("Second");
    second->AddComponent<BookDatabase>();
    w.world.Step(1.0 / 60);
    EXPECT_EQ(BookDatabase::instance, &database);
    EXPECT_EQ(w.world.Find("Second"), nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
