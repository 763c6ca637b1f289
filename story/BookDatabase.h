#pragma once
// The book catalogue: every book's chapter scripts and descriptive records, and the
// library's bookshelves. Loaded once from the content folder ("Books/books.json" and
// "Books/bookshelves.json"); chapter scripts are parsed on request in the current
// language.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "story/CommandLine.h"

// One book's record in one language.
struct BookDataSO {
    std::string bookName;
    int32_t bookID = 0;
    int32_t langID = 0;            // 0: used when no record matches the current language
    std::string bookCoverMessage;  // cover badge; hidden when empty
    bool bookAvailable = false;    // unavailable books show as coming soon
    bool isInteractiveStory = true;
    std::vector<std::string> bookHashTags;
    std::vector<std::string> bookDesc;  // one per chapter; its length is the chapter count shown

    bool operator==(const BookDataSO&) const = default;
};

struct bookshelfDataStruct {
    std::vector<std::string> bookshelfName;  // per language index; past the end shows entry 0
    bool isBanner = false;
    std::vector<int32_t> bookIDList;  // in display order

    bool operator==(const bookshelfDataStruct&) const = default;
};

struct bookJsonStruct {
    int32_t bookID = 0;
    // Chapter-script asset paths in the content folder; element k-1 is chapter k.
    std::vector<std::string> bookCommandJson;

    bool operator==(const bookJsonStruct&) const = default;
};

// The answer of GetBookCommandJson: ok with the chapter, or not ok with the message
// that was logged (the chapter must not start).
struct BookChapterResult {
    bool ok = false;
    BookCommandJson bookCommandJson;
    std::string error;
};

class BookDatabase : public engine::PersistentSingleton<BookDatabase> {
  public:
    // Editor fields: where the catalogue lives in the content folder. Read in Awake.
    std::string bookCatalogueAsset = "Books/books.json";
    std::string bookshelfAsset = "Books/bookshelves.json";

    // The catalogue lists (the library reads bookshelfDataList directly).
    std::vector<bookshelfDataStruct> bookshelfDataList;
    std::vector<bookJsonStruct> bookJsonList;
    std::vector<BookDataSO> bookDataList;

    // Chapter `_chapterIndex` (from 1) of the book, with `content` in the current
    // language and each row's `id` set to its index. A book without chapter assets
    // gives an empty chapter; a missing or unreadable asset is an error.
    BookChapterResult GetBookCommandJson(int32_t _bookID, int32_t _chapterIndex) const;
    // Number of chapter scripts of the book; 0 (with a warning) for an unknown book.
    int32_t ReadBookChapterLength(int32_t _bookID) const;
    // A copy of the book's record for the current language (or its language-0 record).
    std::optional<BookDataSO> ReadBookData(int32_t _bookID) const;
    // IDs of available books, each once, in record order.
    std::vector<int32_t> ReadAvailableBookIDList() const;
    const std::vector<bookshelfDataStruct>& ReadBookshelfData() const { return bookshelfDataList; }
    // Why the book has no chapter scripts here, for messages: the catalogue file could
    // not be read, the book's entry was skipped (the warning that said so), or it is
    // not listed. Empty for a book that is listed.
    std::string ReadMissingBookReason(int32_t _bookID) const;

    // Decompresses a gzip stream (one or more members). nullopt with `error` set (and
    // the byte offset where it went wrong) when the stream is damaged or truncated.
    static std::optional<std::string> DecompressGzip(std::string_view gzip, std::string& error);
    // Parses a chapter script (a JSON array of rows) for the language index: rows get
    // their index as `id`, `content` takes the language's text when it has one, and
    // the tag index is built. nullopt with `error` ("<reason> at byte N") when the text
    // is not a valid script.
    // Takes the text by value so a caller that moves it in saves a copy.
    static std::optional<BookCommandJson> ParseChapter(std::string text, int32_t langIndex,
                                                       std::string& error);

    // (Re)loads the catalogue files; each bad entry is logged and skipped.
    void LoadCatalogue();

  protected:
    void Awake() override;

  private:
    static int32_t CurrentLanguage();

    std::string catalogueProblem;  // why the catalogue file was not read, if it was not
    std::map<int32_t, std::string> skippedBooks;  // book ID -> why its entry was skipped
};
