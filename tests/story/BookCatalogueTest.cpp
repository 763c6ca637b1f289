// Loading and checking the catalogue files, and the game's own catalogue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "story/BookDatabase.h"
#include "story/LanguageManager.h"
#include "tests/story/StoryTestWorld.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using storytest::StoryTestWorld;

// A complete entry: one chapter script, plus an available language 0 record whose bookDesc has one
// text for that one chapter. It must load without any warning, because the tests below compare the
// whole warning list and an extra line from this book would fail every case.
constexpr const char* kGoodBook =
    R"({"bookID": 1, "chapters": ["Books/1/c1.json"],)"
    R"( "records": [{"langID": 0, "bookName": "One", "bookAvailable": true, "bookDesc": ["a"]}]})";
// A record with only a language and a name, which is enough to make a book loadable. It is a
// std::string so that the raw literals around it can be joined with +, which two plain literals do
// not allow.
const std::string kRecord0 = R"({"langID": 0, "bookName": "Two"})";
constexpr const char* kNoShelves = R"({"bookshelves": []})";

// Keeps the order and any repeats of bookJsonList, so comparing the result also catches a book
// that loads twice or in the wrong place.
std::vector<int32_t> BookIDs(const BookDatabase& db) {
    std::vector<int32_t> ids;
    for (const auto& b : db.bookJsonList) ids.push_back(b.bookID);
    return ids;
}

// Loads a catalogue of kGoodBook followed by `entry`, with the given shelves.
BookDatabase& Load(StoryTestWorld& w, const std::string& entry,
                   const std::string& shelves = kNoShelves) {
    // Everything is written before Add, since adding the component is what loads the catalogue.
    // kGoodBook names this script, and without the file its chapter would be reported as missing.
    w.WriteContent("Books/1/c1.json", "[]");
    // The entry under test comes second, which is why the expected messages speak of books[1].
    w.WriteContent("Books/books.json",
                   std::string(R"({"books": [)") + kGoodBook + ", " + entry + "]}");
    w.WriteContent("Books/bookshelves.json", shelves);
    return w.Add<BookDatabase>();
}

// Adds the prefix shared by messages about books.json. Messages about the shelves file carry
// another path and are spelled out in their test.
std::string Warning(std::string_view what) {
    return "BookDatabase: Books/books.json: " + std::string(what);
}

// Each entry has one fault that costs the whole book. While no ID could be read the message gives
// only the index; once it is known the message adds it, as in "books[1] (book 2)". The last case
// shows that a valid record in another language does not replace the required language 0 record.
TEST(BookCatalogueFiles, ABadBookIsSkippedWithAMessageNamingFileAndEntry) {
    struct Case {
        std::string entry;
        std::string warning;
    };
    for (const Case& c : {
             Case{R"("nope")", "books[1]: a book must be an object; the book is skipped"},
             Case{R"({"chapters": [], "records": [)" + kRecord0 + "]}",
                  "books[1]: \"bookID\" must be a whole number; the book is skipped"},
             Case{R"({"bookID": 1.5, "records": [)" + kRecord0 + "]}",
                  "books[1]: \"bookID\" must be a whole number; the book is skipped"},
             Case{R"({"bookID": 1, "records": [)" + kRecord0 + "]}",
                  "books[1] (book 1): the book is listed twice; this entry is skipped"},
             Case{R"({"bookID": 2, "chapters": ["../secret.json"], "records": [)" + kRecord0 + "]}",
                  "books[1] (book 2): chapter 1 \"../secret.json\" is not a path inside the "
                  "content folder; the book is skipped"},
             Case{R"({"bookID": 2, "chapters": [3], "records": [)" + kRecord0 + "]}",
                  "books[1] (book 2): \"chapters\" must be a list of asset paths; the book is "
                  "skipped"},
             Case{R"({"bookID": 2, "chapters": []})",
                  "books[1] (book 2): \"records\" must be a list of records; the book is skipped"},
             Case{R"({"bookID": 2, "records": [{"langID": 2, "bookName": "Dos"}]})",
                  "books[1] (book 2): no usable language 0 record; the book is skipped"},
         }) {
        SCOPED_TRACE(c.entry);
        // Each case needs its own world, because a catalogue is read once, when its component is
        // added. The capture has to exist before Load or the messages would be missed.
        StoryTestWorld w;
        LogCapture log;
        BookDatabase& db = Load(w, c.entry);
        EXPECT_EQ(BookIDs(db), std::vector<int32_t>{1}) << "the good book still loads";
        // bookDataList is one flat list of the records of all books. In the duplicate case the
        // second entry for book 1 carries a valid record named "Two", and the size of 1 shows that
        // it was not added either.
        EXPECT_EQ(db.bookDataList.size(), 1u);
        EXPECT_EQ(log.Messages(LogLevel::Warning), std::vector<std::string>{Warning(c.warning)});
    }
}

// Here the fault costs at most a record or a key and book 2 stays. The skipped records all stand
// beside kRecord0, since losing the only language 0 record would drop the book as in the test
// above.
TEST(BookCatalogueFiles, ProblemsThatKeepTheBookAreReportedToo) {
    struct Case {
        std::string entry;
        std::string warning;
        size_t records;  // records of book 2 that load
    };
    // Each entry is built to give exactly one warning. The missing asset has one description for
    // its one chapter, so the counts agree; the entry with two descriptions points at c1.json,
    // which Load writes, so only the count is reported.
    for (
        const Case& c : {
            Case{R"({"bookID": 2, "records": [)" + kRecord0 + R"(, {"langID": 3}]})",
                 "books[1] (book 2) records[1]: \"bookName\" must be a non-empty text; the record "
                 "is skipped",
                 1},
            Case{R"({"bookID": 2, "records": [)" + kRecord0 +
                     R"(, {"langID": -1, "bookName": "x"}]})",
                 "books[1] (book 2) records[1]: \"langID\" must be a language index from 0; the "
                 "record is skipped",
                 1},
            Case{R"({"bookID": 2, "records": [)" + kRecord0 +
                     R"(, {"langID": 2, "bookName": "x", "bookHashTags": "Romance"}]})",
                 "books[1] (book 2) records[1]: \"bookHashTags\" must be a list of texts; the "
                 "record is skipped",
                 1},
            Case{R"({"bookID": 2, "records": [)" + kRecord0 + R"(], "chapterz": []})",
                 "books[1] (book 2): unknown key \"chapterz\" ignored", 1},
            Case{
                R"({"bookID": 2, "records": [{"langID": 0, "bookName": "x", "bookAvaliable": true}]})",
                "books[1] (book 2) records[0]: unknown key \"bookAvaliable\" ignored", 1},
            Case{R"({"bookID": 2, "chapters": ["Books/2/none.json.gz"], "records": [)"
                 R"({"langID": 0, "bookName": "x", "bookAvailable": true, "bookDesc": ["a"]}]})",
                 "books[1] (book 2): chapter 1 asset \"Books/2/none.json.gz\" is missing from the "
                 "content folder; that chapter cannot start",
                 1},
            Case{
                R"({"bookID": 2, "chapters": ["Books/1/c1.json"], "records": [)"
                R"({"langID": 0, "bookName": "x", "bookAvailable": true, "bookDesc": ["a", "b"]}]})",
                "books[1] (book 2): the language 0 record describes 2 chapters but the book "
                "lists 1 chapter scripts",
                1},
        }) {
        SCOPED_TRACE(c.entry);
        StoryTestWorld w;
        LogCapture log;
        BookDatabase& db = Load(w, c.entry);
        EXPECT_EQ(BookIDs(db), (std::vector<int32_t>{1, 2}));
        // The 1 is the good book's own record. With a skipped second record the total is 1 + 1 =
        // 2, not 3.
        EXPECT_EQ(db.bookDataList.size(), 1 + c.records);
        EXPECT_EQ(log.Messages(LogLevel::Warning), std::vector<std::string>{Warning(c.warning)});
    }
}

TEST(BookCatalogueFiles, MissingOrBrokenFilesLeaveAnEmptyCatalogue) {
    {
        // Nothing is written here, so both files are missing. Both errors are expected: failing on
        // the books must not stop the loader from looking at the shelves.
        StoryTestWorld w;
        LogCapture log;
        BookDatabase& db = w.Add<BookDatabase>();
        EXPECT_TRUE(db.bookJsonList.empty());
        EXPECT_EQ(log.Messages(LogLevel::Error),
                  (std::vector<std::string>{
                      "BookDatabase: the catalogue file Books/books.json is missing from the "
                      "content folder",
                      "BookDatabase: the catalogue file Books/bookshelves.json is missing from the "
                      "content folder"}));
    }
    {
        StoryTestWorld w;
        // The two files fail in different ways: this text ends inside its array and is not JSON at
        // all, while the shelves file is valid JSON without the required key.
        w.WriteContent("Books/books.json", R"({"books": [)");
        w.WriteContent("Books/bookshelves.json", R"({"shelves": []})");
        LogCapture log;
        w.Add<BookDatabase>();
        auto errors = log.Messages(LogLevel::Error);
        // Must be an ASSERT, because the lines below index into the list.
        ASSERT_EQ(errors.size(), 2u);
        // Only the start is compared, as the rest is detail about the syntax error.
        EXPECT_TRUE(errors[0].starts_with("BookDatabase: Books/books.json is not valid JSON: "))
            << errors[0];
        EXPECT_EQ(
            errors[1],
            "BookDatabase: Books/bookshelves.json needs an object with an array \"bookshelves\"");
    }
}

TEST(BookCatalogueFiles, ShelvesKeepOnlyBooksTheCatalogueHas) {
    StoryTestWorld w;
    LogCapture log;
    // The catalogue has books 1 and 2, so the list [2, 7, 1] loses only 7 and keeps its order as
    // [2, 1]. The second shelf has no name and is dropped whole, so three shelves in the file
    // become two.
    BookDatabase& db =
        Load(w, R"({"bookID": 2, "records": [)" + kRecord0 + "]}",
             R"({"bookshelves": [)"
             R"({"bookshelfName": ["Top", "Arriba"], "isBanner": true, "bookIDList": [2, 7, 1]},)"
             R"({"bookshelfName": [], "bookIDList": [1]},)"
             R"({"bookshelfName": ["Plain"], "bookIDList": [1]}]})");
    ASSERT_EQ(db.ReadBookshelfData().size(), 2u);
    EXPECT_EQ(db.bookshelfDataList[0],
              (bookshelfDataStruct{{"Top", "Arriba"}, true, std::vector<int32_t>{2, 1}}));
    // This was bookshelves[2] in the file and moved up when the nameless shelf was dropped. It has
    // no isBanner key, which reads as false.
    EXPECT_EQ(db.bookshelfDataList[1], (bookshelfDataStruct{{"Plain"}, false, {1}}));
    // The indexes in the messages are positions in the file, not in the loaded list.
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              (std::vector<std::string>{
                  "BookDatabase: Books/bookshelves.json: bookshelves[0] (Top): book 7 is not in "
                  "the catalogue; left out",
                  "BookDatabase: Books/bookshelves.json: bookshelves[1]: \"bookshelfName\" must be "
                  "a non-empty list of texts (one per language); the shelf is skipped"}));
}

// --- the game's catalogue -------------------------------------------------------------

std::filesystem::path SourceContent() {
    // getenv returns null when the variable is not set; the working directory is then taken as the
    // source tree.
    const char* source = std::getenv("STORYGAME_SOURCE");
    return std::filesystem::path(source ? source : ".") / "content";
}

TEST(BookGameCatalogue, LoadsWithoutErrorsAndHasTheLibrarysBooks) {
    // A run away from the source tree skips this test instead of failing on missing files.
    if (!std::filesystem::exists(SourceContent() / "Books/books.json"))
        GTEST_SKIP() << "STORYGAME_SOURCE does not point at the source tree";
    // Declared before the world because the world keeps a pointer to it: locals are destroyed in
    // reverse order, so the folder outlives its user. The pointer has to be set before the
    // component is added, since that is when the files are read.
    engine::ContentFolder content(SourceContent());
    engine::World world;
    world.services.content = &content;
    LogCapture log;
    auto& db = *world.CreateObject("BookDatabase")->AddComponent<BookDatabase>();

    EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
    for (const auto& warning : log.Messages(LogLevel::Warning)) {
        // Chapter scripts are written separately; until they exist only they may be missing.
        EXPECT_NE(warning.find("is missing from the content folder; that chapter cannot start"),
                  std::string::npos)
            << warning;
    }
    // The order is checked too: book 99 comes first, which is why book 1 is found at
    // bookJsonList[1] below.
    EXPECT_EQ(BookIDs(db), (std::vector<int32_t>{99, 1, 2, 3, 4, 5}));
    EXPECT_EQ(db.ReadBookChapterLength(99), 1);
    EXPECT_EQ(db.ReadBookChapterLength(1), 3);
    EXPECT_EQ(db.ReadBookChapterLength(2), 2);
    EXPECT_EQ(db.bookJsonList[1].bookCommandJson,
              (std::vector<std::string>{"Books/1/chapter1.json.gz", "Books/1/chapter2.json.gz",
                                        "Books/1/chapter3.json.gz"}));
    // Books 3, 4 and 5 are in the catalogue but not available, so they appear only in the full
    // list above.
    EXPECT_EQ(db.ReadAvailableBookIDList(), (std::vector<int32_t>{99, 1, 2}));
    // Looks in the raw record list and not through ReadBookData, whose fallback to language 0
    // would hide a missing translation.
    for (int32_t book : {99, 1, 2, 3, 4, 5}) {
        for (int32_t lang : {0, 2, 6}) {
            SCOPED_TRACE(::testing::Message() << "book " << book << " language " << lang);
            bool has = std::any_of(
                db.bookDataList.begin(), db.bookDataList.end(),
                [&](const BookDataSO& r) { return r.bookID == book && r.langID == lang; });
            EXPECT_TRUE(has);
        }
    }
    auto book1 = db.ReadBookData(1);
    ASSERT_TRUE(book1.has_value());
    EXPECT_EQ(book1->bookName, "Moonlit Promises");
    // One description for each of the book's three chapters.
    EXPECT_EQ(book1->bookDesc.size(), 3u);

    ASSERT_EQ(db.bookshelfDataList.size(), 4u);
    EXPECT_TRUE(db.bookshelfDataList[0].isBanner);
    std::vector<std::string> names;
    for (const auto& shelf : db.bookshelfDataList) {
        // A failed EXPECT does not stop the loop, but the next line can still read index 0,
        // because the loader drops shelves whose name list is empty.
        EXPECT_EQ(shelf.bookshelfName.size(), 8u) << "a name per language";
        names.push_back(shelf.bookshelfName[0]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Highlights", "Featured", "Romance", "New"}));
}

}  // namespace
