/*
 * Builds a temporary folder laid out like game content, with the script copied in as a chapter and
 * a book list written around it. Other assets are linked from a given content folder or replaced
 * by empty lists. The ScriptContent object owns the folder, so it must outlive whatever reads from
 * Root().
 */
#include "app/storytool/ScriptContent.h"

#include <fmt/format.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/JsonText.h"

namespace fs = std::filesystem;

namespace storytool {

namespace {

// Links every entry of `content` but its books into `root`.
bool LinkAssets(const fs::path& content, const fs::path& root, std::string& error) {
    std::error_code ec;
    // A relative link target would be resolved from the link's own folder, so the targets are made
    // absolute first.
    const fs::path from = fs::absolute(content, ec);
    for (const auto& entry : fs::directory_iterator(from, ec)) {
        // The temporary folder already has its own Books with the script in it.
        if (entry.path().filename() == "Books") continue;
        fs::create_symlink(entry.path(), root / entry.path().filename(), ec);
        if (ec) break;
    }
    if (ec)
        error = fmt::format("cannot use the content folder {}: {}", content.string(), ec.message());
    return !ec;
}

}  // namespace

std::optional<ScriptContent> ScriptContent::Make(const fs::path& script, int book, int chapter,
                                                 int chapters, const fs::path& content,
                                                 std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(script, ec)) {
        error = fmt::format("cannot read the script {}", script.string());
        return std::nullopt;
    }
    std::string pattern = (fs::temp_directory_path() / "storytool-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the folder's real name.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary content folder";
        return std::nullopt;
    }
    // From here the object owns the folder, and each early return below removes it.
    ScriptContent made{fs::path(pattern)};
    const fs::path& root = made.root;
    const bool gz = script.extension() == ".gz";
    // The name keeps a .gz ending: a gzipped script for chapter 2 of book 5 becomes
    // Books/5/chapter2.json.gz.
    const std::string asset =
        fmt::format("Books/{}/chapter{}.json{}", book, chapter, gz ? ".gz" : "");
    fs::create_directories(root / "Books" / std::to_string(book), ec);
    fs::copy_file(script, root / asset, ec);
    // One check covers both calls, since the copy fails too if its folder could not be made.
    if (ec) {
        error = fmt::format("cannot copy {}: {}", script.string(), ec.message());
        return std::nullopt;
    }
    // Every chapter of the stand-in book is this one file; only the count matters.
    std::string list;
    std::string descriptions;
    // With 3 chapters, list names the same asset three times and descriptions gets three empty
    // strings, one for each chapter.
    for (int i = 0; i < chapters; ++i) {
        list += fmt::format("{}\"{}\"", i ? ", " : "", asset);
        descriptions += fmt::format("{}\"\"", i ? ", " : "");
    }
    std::ofstream(root / "Books/books.json") << fmt::format(
        "{{\"books\": [{{\"bookID\": {}, \"chapters\": [{}], \"records\": [{{\"langID\": 0, "
        "\"bookName\": {}, \"bookAvailable\": true, \"bookDesc\": [{}]}}]}}]}}\n",
        book, list, engine::JsonQuote(script.stem().string()), descriptions);
    std::ofstream(root / "Books/bookshelves.json") << "{\"bookshelves\": []}\n";
    if (!content.empty()) {
        if (!LinkAssets(content, root, error)) return std::nullopt;
        // Returning moves the object, which empties the local's path so that its destructor leaves
        // the folder alone.
        return made;
    }
    // Without a content folder the script has no pictures, figures or sounds: an empty
    // catalogue and sound list say so without a warning on every run.
    std::ofstream(root / "catalogue.json") << "{\"version\": \"script\", \"entries\": []}\n";
    fs::create_directories(root / "Sounds", ec);
    std::ofstream(root / "Sounds/sounds.json") << "{\"sounds\": []}\n";
    fs::create_directories(root / "Store", ec);
    std::ofstream(root / "Store/products.json") << "{\"catalogue\": [], \"contents\": []}\n";
    fs::create_directories(root / "Profile", ec);
    std::ofstream(root / "Profile/toucheffects.json") << "{\"touchEffects\": []}\n";
    const fs::path texts = fs::path(STORYTOOL_CONTENT_DIR) / "Text/texts.csv";
    // The text table is optional: if it is missing or can't be copied, the script is still played.
    if (fs::is_regular_file(texts, ec)) {
        fs::create_directories(root / "Text", ec);
        fs::copy_file(texts, root / "Text/texts.csv", ec);
    }
    return made;
}

ScriptContent::~ScriptContent() {
    // An empty path marks an object that was moved from and owns nothing.
    if (root.empty()) return;
    std::error_code ec;
    // remove_all deletes the links themselves and does not follow them, so the linked content
    // folder stays whole.
    fs::remove_all(root, ec);
}

}  // namespace storytool
