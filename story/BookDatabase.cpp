/*
 * Loads the book and bookshelf catalogues into lists at start-up, answers questions about books
 * from those lists, and reads a chapter script from the content folder each time one is asked for.
 * LoadCatalogue reads the books first, because shelves are checked against the records already
 * accepted. Problems are logged during loading, and those that cost a book are also kept, so that
 * ReadMissingBookReason can later explain why it is absent. GetBookCommandJson takes a chapter
 * through lookup, reading, optional decompression and parsing, and reports failure in its result.
 */
#include "story/BookDatabase.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/ContentFolder.h"
#include "engine/storage/Gzip.h"
#include "engine/storage/SafePath.h"
#include "story/LanguageManager.h"

namespace {

// Compared with letter case: an asset ending in ".GZ" would be read as plain text.
constexpr std::string_view kGzipSuffix = ".gz";

}  // namespace

// ------------------------------------------------------------------ catalogue files
//
// Books/books.json:
//   {"books": [{"bookID": 1, "chapters": ["Books/1/chapter1.json.gz", ...],
//               "records": [{"langID": 0, "bookName": "...", "bookCoverMessage": "",
//                            "bookAvailable": true, "isInteractiveStory": true,
//                            "bookHashTags": [...], "bookDesc": [...]}, ...]}, ...]}
// Books/bookshelves.json:
//   {"bookshelves": [{"bookshelfName": ["Featured", ...], "isBanner": false,
//                     "bookIDList": [1, 2]}, ...]}
// Every problem names the file and the entry; a bad entry is skipped, the rest loads.

namespace {

using engine::JsonArray;
using engine::JsonIndexPath;
using engine::JsonObject;
using engine::JsonValue;

// One catalogue file together with its parsed document and its messages. The document is a member
// so that it outlives the call to Load while the entries are walked. The content folder is held by
// reference and must outlive this object.
class CatalogueFile {
  public:
    CatalogueFile(const engine::ContentFolder& content, std::string_view path)
        : content(content), path(path) {}

    // The array under `member` of the file's root object, or nullopt (logged).
    std::optional<JsonArray> Load(std::string_view member) {
        auto text = content.ReadText(path);
        if (!text)
            return Problem(
                fmt::format("the catalogue file {} is missing from the content folder", path));
        if (!document.Parse(*text))
            return Problem(fmt::format("{} is not valid JSON: {}", path, document.Error()));
        // A root of the wrong kind, an absent member and a member that is no array all end in the
        // one message below.
        auto list = document.Root()[member].Array();
        if (!list)
            return Problem(fmt::format("{} needs an object with an array \"{}\"", path, member));
        return list;
    }

    // Logs a warning about one entry; the text without the manager's name is returned
    // for callers that keep it.
    std::string Warn(std::string_view where, std::string_view what) const {
        std::string text = fmt::format("{}: {}: {}", path, where, what);
        engine::LogWarning("BookDatabase: {}", text);
        return text;
    }

    // An unknown key costs only a warning and the entry is kept. This brings misspelled optional
    // keys to light, whose fields would otherwise quietly stay at their defaults. A newly
    // supported key must also be added to the caller's list.
    void WarnUnknownKeys(JsonObject o, std::string_view where,
                         std::initializer_list<std::string_view> known) const {
        for (const engine::JsonMember& member : o) {
            if (std::find(known.begin(), known.end(), member.key) == known.end())
                Warn(where, fmt::format("unknown key \"{}\" ignored", member.key));
        }
    }

    const engine::ContentFolder& content;
    std::string path;
    std::string problem;  // why Load found no list

  private:
    // Returning nullopt_t lets Load log, remember the reason and leave in a single return
    // statement.
    std::nullopt_t Problem(std::string text) {
        problem = std::move(text);
        engine::LogError("BookDatabase: {}", problem);
        return std::nullopt;
    }

    engine::JsonDocument document;
};

// One record of a book; nullopt (logged) when it cannot be used.
std::optional<BookDataSO> ReadRecord(const CatalogueFile& file, JsonValue entry, int32_t bookID,
                                     const std::string& where) {
    auto o = entry.Object();
    if (!o) {
        file.Warn(where, "a record must be an object; the record is skipped");
        return std::nullopt;
    }
    file.WarnUnknownKeys(*o, where,
                         {"langID", "bookName", "bookCoverMessage", "bookAvailable",
                          "isInteractiveStory", "bookHashTags", "bookDesc"});
    BookDataSO record;
    // The ID comes from the enclosing book; a "bookID" written inside a record is reported as
    // unknown and has no effect.
    record.bookID = bookID;
    // Each check below ends the record through this helper, so the first fault found is the only
    // one reported for it.
    auto bad = [&](std::string_view what) {
        file.Warn(where, fmt::format("{}; the record is skipped", what));
        return std::nullopt;
    };
    auto langID = entry["langID"].Int32();
    // There is no upper limit: a record for a language the game does not offer is accepted and
    // simply not chosen.
    if (!langID || *langID < 0) return bad("\"langID\" must be a language index from 0");
    record.langID = *langID;
    // The test for an empty name is what makes the name compulsory, as a record left without one
    // is refused too.
    if (!entry.ReadOptional("bookName", record.bookName) || record.bookName.empty())
        return bad("\"bookName\" must be a non-empty text");
    if (!entry.ReadOptional("bookCoverMessage", record.bookCoverMessage))
        return bad("\"bookCoverMessage\" must be a text");
    if (!entry.ReadOptional("bookAvailable", record.bookAvailable))
        return bad("\"bookAvailable\" must be true or false");
    if (!entry.ReadOptional("isInteractiveStory", record.isInteractiveStory))
        return bad("\"isInteractiveStory\" must be true or false");
    if (!entry.ReadOptional("bookHashTags", record.bookHashTags))
        return bad("\"bookHashTags\" must be a list of texts");
    if (!entry.ReadOptional("bookDesc", record.bookDesc))
        return bad("\"bookDesc\" must be a list of texts");
    return record;
}

// Builds each book and its records in local variables and adds them to the lists together at the
// end, so a book skipped halfway leaves nothing behind. `books`, `records` and `skipped` are added
// to, not cleared.
void ReadBooks(CatalogueFile& file, std::vector<bookJsonStruct>& books,
               std::vector<BookDataSO>& records, std::map<int32_t, std::string>& skipped) {
    auto list = file.Load("books");
    if (!list) return;
    size_t index = 0;
    for (JsonValue entry : *list) {
        // The index moves on before any `continue`, so the position in a message is the entry's
        // place in the file, skipped entries included.
        std::string where = JsonIndexPath("books", index++);
        auto o = entry.Object();
        if (!o) {
            file.Warn(where, "a book must be an object; the book is skipped");
            continue;
        }
        bookJsonStruct book;
        auto bookID = entry["bookID"].Int32();
        // Without an ID there is nothing to file a reason under, so this case is logged but not
        // entered in `skipped`.
        if (!bookID) {
            file.Warn(where, "\"bookID\" must be a whole number; the book is skipped");
            continue;
        }
        book.bookID = *bookID;
        where = fmt::format("{} (book {})", where, book.bookID);
        file.WarnUnknownKeys(*o, where, {"bookID", "chapters", "records"});
        // Only accepted books are compared. If the first entry for book 5 was skipped, a second,
        // correct one still loads; if the first was accepted, it stays and the later one is
        // dropped.
        if (std::any_of(books.begin(), books.end(),
                        [&](const bookJsonStruct& b) { return b.bookID == book.bookID; })) {
            file.Warn(where, "the book is listed twice; this entry is skipped");
            continue;
        }
        auto skip = [&](std::string_view what) {
            // emplace keeps the first reason for an ID; later ones are still logged.
            skipped.emplace(book.bookID, file.Warn(where, what));
        };
        if (!entry.ReadOptional("chapters", book.bookCommandJson)) {
            skip("\"chapters\" must be a list of asset paths; the book is skipped");
            continue;
        }
        bool pathsOk = true;
        for (size_t k = 0; k < book.bookCommandJson.size(); ++k) {
            const std::string& asset = book.bookCommandJson[k];
            // A path that leads out of the content folder costs the whole book. The loop goes on
            // nevertheless, so that every such path is logged at once.
            if (!engine::ResolveInside(file.content.Root(), asset)) {
                skip(
                    fmt::format("chapter {} \"{}\" is not a path inside the content "
                                "folder; the book is skipped",
                                k + 1, asset));
                pathsOk = false;
            } else if (!file.content.Exists(asset)) {
                // The chapter keeps its place in the list, since removing it would renumber those
                // behind it: with chapter 2 gone, chapter 3 would start as chapter 2.
                file.Warn(where, fmt::format("chapter {} asset \"{}\" is missing from the content "
                                             "folder; that chapter cannot start",
                                             k + 1, asset));
            }
        }
        if (!pathsOk) continue;

        auto recordList = entry["records"].Array();
        if (!recordList) {
            skip("\"records\" must be a list of records; the book is skipped");
            continue;
        }
        std::vector<BookDataSO> bookRecords;
        size_t r = 0;
        for (JsonValue recordEntry : *recordList) {
            auto record = ReadRecord(file, recordEntry, book.bookID,
                                     where + " " + JsonIndexPath("records", r++));
            // A bad record costs only its own language; the book survives as long as a language 0
            // record remains.
            if (!record) continue;
            // A mismatch, such as 3 descriptions for 4 scripts, is only a warning. Records not
            // marked available are exempt. The chapter count the game reads comes from the
            // scripts, not from the descriptions.
            if (record->bookAvailable && record->bookDesc.size() != book.bookCommandJson.size()) {
                file.Warn(where, fmt::format("the language {} record describes {} chapters but "
                                             "the book lists {} chapter scripts",
                                             record->langID, record->bookDesc.size(),
                                             book.bookCommandJson.size()));
            }
            bookRecords.push_back(std::move(*record));
        }
        // Language 0 is the fallback of ReadBookData: a book with records 0 and 2 shows record 0
        // to a player using language 5.
        if (std::none_of(bookRecords.begin(), bookRecords.end(),
                         [](const BookDataSO& b) { return b.langID == 0; })) {
            skip("no usable language 0 record; the book is skipped");
            continue;
        }
        books.push_back(std::move(book));
        for (auto& record : bookRecords) records.push_back(std::move(record));
    }
}

// Needs the records of ReadBooks to be complete. A skipped book has none, so it cannot end up on a
// shelf.
void ReadBookshelves(CatalogueFile& file, const std::vector<BookDataSO>& records,
                     std::vector<bookshelfDataStruct>& shelves) {
    auto list = file.Load("bookshelves");
    if (!list) return;
    size_t index = 0;
    for (JsonValue entry : *list) {
        std::string where = JsonIndexPath("bookshelves", index++);
        auto o = entry.Object();
        if (!o) {
            file.Warn(where, "a shelf must be an object; the shelf is skipped");
            continue;
        }
        file.WarnUnknownKeys(*o, where, {"bookshelfName", "isBanner", "bookIDList"});
        bookshelfDataStruct shelf;
        // At least one name is required because the first is used to identify the shelf in the
        // messages that follow.
        if (!entry.ReadOptional("bookshelfName", shelf.bookshelfName) ||
            shelf.bookshelfName.empty()) {
            file.Warn(where,
                      "\"bookshelfName\" must be a non-empty list of texts (one per "
                      "language); the shelf is skipped");
            continue;
        }
        where = fmt::format("{} ({})", where, shelf.bookshelfName[0]);
        auto ids = entry["bookIDList"].Int32List();
        if (!entry.ReadOptional("isBanner", shelf.isBanner) || !ids) {
            file.Warn(where,
                      "needs \"isBanner\" true or false and \"bookIDList\" a list of book "
                      "IDs; the shelf is skipped");
            continue;
        }
        // Order and repeats are kept: with 9 unknown, [3, 9, 3] becomes [3, 3]. A shelf left
        // without books is still added.
        for (int32_t id : *ids) {
            bool known = std::any_of(records.begin(), records.end(),
                                     [&](const BookDataSO& b) { return b.bookID == id; });
            if (known)
                shelf.bookIDList.push_back(id);
            else
                file.Warn(where, fmt::format("book {} is not in the catalogue; left out", id));
        }
        shelves.push_back(std::move(shelf));
    }
}

}  // namespace

// ------------------------------------------------------------------ start-up

void BookDatabase::Awake() {
    LoadCatalogue();
}

void BookDatabase::LoadCatalogue() {
    // Everything is emptied first so the catalogue can be loaded again; otherwise each book would
    // be reported as listed twice and the shelves would double.
    bookshelfDataList.clear();
    bookJsonList.clear();
    bookDataList.clear();
    skippedBooks.clear();
    catalogueProblem.clear();
    const engine::ContentFolder* content = GetWorld().services.content;
    if (!content) {
        // Kept as well as logged, so that it becomes the answer to why any given book is absent.
        catalogueProblem = "no content folder, the book catalogue is empty";
        engine::LogError("BookDatabase: {}", catalogueProblem);
        return;
    }
    CatalogueFile books(*content, bookCatalogueAsset);
    ReadBooks(books, bookJsonList, bookDataList, skippedBooks);
    // Empty when the book list was found. A failed shelf file is only logged, as the books can
    // still be read without shelves.
    catalogueProblem = books.problem;
    CatalogueFile shelves(*content, bookshelfAsset);
    ReadBookshelves(shelves, bookDataList, bookshelfDataList);
}

int32_t BookDatabase::CurrentLanguage() {
    // Without a LanguageManager, texts come in language 0.
    return LanguageManager::instance ? LanguageManager::instance->ReadLangIndex() : 0;
}

// ------------------------------------------------------------------ reads

int32_t BookDatabase::ReadBookChapterLength(int32_t _bookID) const {
    auto it = std::find_if(bookJsonList.begin(), bookJsonList.end(),
                           [&](const bookJsonStruct& b) { return b.bookID == _bookID; });
    // An unknown book gives 0, the same as a book with an empty chapter list; only the warning
    // tells them apart.
    if (it == bookJsonList.end()) {
        engine::LogWarning("Book Database: Read book number of chapter: cannot find book: {}",
                           _bookID);
        return 0;
    }
    // Counts the listed scripts, including those whose asset was reported absent at load.
    return static_cast<int32_t>(it->bookCommandJson.size());
}

// Finds the record for the current language in one pass, holding a language 0 record in reserve.
// With records 0, 3 and 5, language 3 first holds record 0, then takes record 3 and stops;
// language 7 runs to the end and returns record 0.
std::optional<BookDataSO> BookDatabase::ReadBookData(int32_t _bookID) const {
    int32_t language = CurrentLanguage();
    const BookDataSO* first = nullptr;
    const BookDataSO* chosen = nullptr;
    for (const BookDataSO& record : bookDataList) {
        if (record.bookID != _bookID) continue;
        if (!first) first = &record;
        if (record.langID == language) {
            chosen = &record;
            break;
        }
        if (record.langID == 0) chosen = &record;  // a later default replaces an earlier one
    }
    if (!first) {
        engine::LogWarning("Story database: cannot read book data: ID = {}", _bookID);
        return std::nullopt;
    }
    if (!chosen) {
        // The catalogue check makes every book carry a language-0 record, so this only
        // happens with lists filled by hand.
        engine::LogWarning("BookDatabase: book {} has no record for language {} nor language 0",
                           _bookID, language);
        chosen = first;
    }
    // Returns a copy, so the caller's record stays valid when the catalogue is loaded again.
    return *chosen;
}

std::string BookDatabase::ReadMissingBookReason(int32_t _bookID) const {
    // Checked first because a book may have loaded from a second entry after an earlier one was
    // skipped, which leaves a reason behind in skippedBooks.
    if (std::any_of(bookJsonList.begin(), bookJsonList.end(),
                    [&](const bookJsonStruct& b) { return b.bookID == _bookID; }))
        return "";
    // A failure of the whole file comes before the per-book reasons, since it explains every
    // absent book.
    if (!catalogueProblem.empty()) return catalogueProblem;
    if (auto it = skippedBooks.find(_bookID); it != skippedBooks.end()) return it->second;
    return fmt::format("book {} is not in the catalogue {}", _bookID, bookCatalogueAsset);
}

// One available record in any language is enough. A book with several is listed once, at the place
// of its first available record.
std::vector<int32_t> BookDatabase::ReadAvailableBookIDList() const {
    std::vector<int32_t> ids;
    for (const BookDataSO& record : bookDataList) {
        if (!record.bookAvailable) continue;
        if (std::find(ids.begin(), ids.end(), record.bookID) == ids.end())
            ids.push_back(record.bookID);
    }
    return ids;
}

// ------------------------------------------------------------------ chapter scripts

BookChapterResult BookDatabase::GetBookCommandJson(int32_t _bookID, int32_t _chapterIndex) const {
    int32_t language = CurrentLanguage();
    BookChapterResult result;
    auto book = std::find_if(bookJsonList.begin(), bookJsonList.end(),
                             [&](const bookJsonStruct& b) { return b.bookID == _bookID; });
    if (book == bookJsonList.end()) {
        // The result is marked ok with an empty chapter and nothing is logged, unlike a wrong
        // chapter number below, which is an error.
        result.ok = true;  // an unknown book reads as an empty chapter
        return result;
    }
    const auto& assets = book->bookCommandJson;
    // Chapters count from 1: a book with 3 scripts accepts 1 to 3. The test against 1 comes first
    // because a negative number turned into size_t would become a huge one.
    if (_chapterIndex < 1 || static_cast<size_t>(_chapterIndex) > assets.size()) {
        result.error = fmt::format(
            "BookDatabase: cannot parse chapter {} of book {}: the book has {} chapters",
            _chapterIndex, _bookID, assets.size());
        engine::LogError(result.error);
        return result;
    }
    const std::string& asset = assets[static_cast<size_t>(_chapterIndex) - 1];
    // Gives every later failure the same opening with chapter, book and asset, and leaves `ok` as
    // it was created.
    auto failAsset = [&](std::string reason) {
        result.error = fmt::format("BookDatabase: cannot parse chapter {} of book {} ({}): {}",
                                   _chapterIndex, _bookID, asset, reason);
        engine::LogError(result.error);
        return result;
    };

    const engine::ContentFolder* content = GetWorld().services.content;
    // No content folder at all is reported in the same way as an absent asset.
    std::optional<std::string> bytes = content ? content->ReadBytes(asset) : std::nullopt;
    if (!bytes) return failAsset("the asset is missing from the content folder");

    std::string text;
    std::string error;
    // The name alone decides whether to decompress; the bytes are not inspected here.
    if (asset.ends_with(kGzipSuffix)) {
        auto inflated = DecompressGzip(*bytes, error);
        if (!inflated) return failAsset(error);
        text = std::move(*inflated);
    } else {
        // Plain text, whatever its first bytes look like.
        text = std::move(*bytes);
    }
    auto parsed = ParseChapter(std::move(text), language, error);
    // ParseChapter puts its reason in `error`, which becomes the end of the message.
    if (!parsed) return failAsset(error);
    result.ok = true;
    result.bookCommandJson = std::move(*parsed);
    return result;
}

std::optional<std::string> BookDatabase::DecompressGzip(std::string_view gzip, std::string& error) {
    return engine::Gunzip(gzip, error);
}

// Parses a script for one language and builds its tag index. On failure it returns nullopt with
// the reason in `error`, and it logs nothing about that itself, leaving this to the caller.
std::optional<BookCommandJson> BookDatabase::ParseChapter(std::string text, int32_t langIndex,
                                                          std::string& error) {
    // Languages 1 to 11 go straight into `content` as the rows are read.
    const bool columnExists = langIndex >= 1 && langIndex <= 11;
    // For language 4 the flag is true and the translated column is read; for 0 or 12 it is false
    // and the rows keep their language 0 text.
    auto chapter = BookCommandJson::FromScriptText(std::move(text), error, langIndex, columnExists);
    if (!chapter) return std::nullopt;
    if (langIndex != 0 && !columnExists) {
        // No column for that language: every row keeps its language-0 text.
        for (size_t row = 0; row < chapter->commandLines.size(); ++row)
            engine::LogError("Implement the language handling please");
    }
    // Tags are found in the text the chapter will run with.
    chapter->BuildTagIndex();
    return chapter;
}
