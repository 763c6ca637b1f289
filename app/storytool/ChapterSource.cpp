/*
 * Turns command line arguments into a list of parsed chapters and, when saved data is given,
 * answers questions about the player's state before a chapter. ParseSourceArgs checks the
 * arguments, then LoadSource copies any saved data into an in-memory store before a catalogue or a
 * single script is loaded. Both loaders build a headless world over that store, and Knowledge
 * later queries it through PlayerPrefManager. A chapter that fails to parse stays in the list with
 * its error text, so one bad chapter does not end the load.
 */
#include "app/storytool/ChapterSource.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/headless/HeadlessWorld.h"
#include "engine/storage/GameFiles.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "playerdata/PlayerPrefManager.h"
#include "scenes/gameplay/ChoicePanel.h"
#include "story/BookDatabase.h"
#include "story/MessengerManager.h"
#include "story/RowNumber.h"

namespace fs = std::filesystem;

namespace storytool {

ChapterSource::ChapterSource() : prefs(std::make_unique<engine::MemoryPreferenceStore>()) {}
// Defined here because the header only forward-declares the two classes held by unique_ptr, and
// deleting them needs their full types.
ChapterSource::~ChapterSource() = default;

// The world gets a raw pointer to the store, which this object owns. prefs is declared before
// world in the class, so the world is destroyed first and never outlives its store.
void ChapterSource::MakeWorld(const fs::path& content) {
    engine::HeadlessOptions options;
    options.contentRoot = content;
    options.prefs = prefs.get();
    world = std::make_unique<engine::HeadlessWorld>(options);
    world->world().CreateObject("PlayerPrefManager")->AddComponent<PlayerPrefManager>();
}

bool ChapterSource::LoadData(const fs::path& data, std::string& error) {
    const fs::path file = engine::PreferencesFile(data);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = fmt::format("{} holds no saved data ({} is missing)", data.string(), file.string());
        return false;
    }
    auto entries = engine::SqlitePreferenceStore::ReadAll(file, error);
    if (!entries) return false;
    // Each entry keeps its stored type. The copies go into the memory store, so later writes
    // through the world do not reach the player's file.
    for (const engine::PrefEntry& e : *entries) {
        switch (e.type) {
            case engine::PrefType::Int:
                prefs->SetInt(e.key, e.i);
                break;
            case engine::PrefType::Float:
                prefs->SetFloat(e.key, e.f);
                break;
            case engine::PrefType::String:
                prefs->SetString(e.key, e.s);
                break;
        }
    }
    // Set only after every entry was copied; Knowledge gives no answers while it is false.
    haveData = true;
    return true;
}

bool ChapterSource::LoadContent(const fs::path& content, std::optional<int> book,
                                std::optional<int> chapter, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(content, ec)) {
        error = fmt::format("the content folder {} does not exist", content.string());
        return false;
    }
    MakeWorld(content);
    auto* books = world->world().CreateObject("BookDatabase")->AddComponent<BookDatabase>();
    // Sorts a copy, so chapters come out by ascending book ID while the database keeps its own
    // order.
    std::vector<bookJsonStruct> listed = books->bookJsonList;
    std::sort(listed.begin(), listed.end(),
              [](const auto& a, const auto& b) { return a.bookID < b.bookID; });
    for (const bookJsonStruct& entry : listed) {
        if (book && entry.bookID != *book) continue;
        const int count = static_cast<int>(entry.bookCommandJson.size());
        // Checked per book that passes the filter, so a chapter without a book would fail at the
        // first book too short for it. ParseSourceArgs rules that combination out.
        if (chapter && (*chapter < 1 || *chapter > count)) {
            error = fmt::format("book {} has {} chapters, not a chapter {}", entry.bookID, count,
                                *chapter);
            return false;
        }
        for (int c = 1; c <= count; ++c) {
            if (chapter && c != *chapter) continue;
            BookChapterResult parsed = books->GetBookCommandJson(entry.bookID, c);
            // Chapters count from 1 but the file list from 0: chapter 3 is labelled with entry 2.
            // A failed parse is still added, with its error.
            chapters.push_back({(content / entry.bookCommandJson[c - 1]).string(), entry.bookID, c,
                                std::move(parsed.bookCommandJson), parsed.ok ? "" : parsed.error});
        }
    }
    // Reached when the requested book is not listed, or when the selected books have no chapter
    // files at all.
    if (chapters.empty()) {
        const std::string why = book ? books->ReadMissingBookReason(*book) : "";
        error = book ? fmt::format("book {} has no chapters in {}{}", *book, content.string(),
                                   why.empty() ? "" : ": " + why)
                     : fmt::format("{} lists no chapters (Books/books.json)", content.string());
        return false;
    }
    return true;
}

bool ChapterSource::LoadScript(const fs::path& script, int book, int chapter, std::string& error) {
    std::ifstream stream(script, std::ios::binary);
    if (!stream) {
        error = fmt::format("cannot read the script {}", script.string());
        return false;
    }
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    std::string text = bytes.str();
    SourceChapter loaded{script.string(), book, chapter, {}, ""};
    if (script.extension() == ".gz") {
        // If inflating fails, the error it leaves skips the parse below, and the chapter is added
        // with that error. Only a file that cannot be opened makes this function return false.
        auto inflated = BookDatabase::DecompressGzip(text, loaded.error);
        text = inflated ? std::move(*inflated) : std::string();
    }
    if (loaded.error.empty()) {
        auto parsed = BookDatabase::ParseChapter(std::move(text), 0, loaded.error);
        if (parsed) loaded.rows = std::move(*parsed);
    }
    // A script needs no content folder, but Knowledge still needs the PlayerPrefManager that
    // MakeWorld adds.
    MakeWorld({});
    chapters.push_back(std::move(loaded));
    return true;
}

StoryKnowledge ChapterSource::Knowledge(const SourceChapter& c) const {
    StoryKnowledge known;
    auto* store = PlayerPrefManager::instance;
    if (!haveData || !store) return known;
    // Local copies let the lambdas capture two integers instead of the whole chapter with its
    // rows. They also capture the manager's raw pointer, so they must not be called after it is
    // gone.
    const int book = c.book, chapter = c.chapter;
    known.flagMatches = [=](std::string_view flag, std::string_view value) {
        return store->StoryFlagJumpMatch(book, flag, value);
    };
    known.outfitBinding = [=](std::string_view tag) {
        return store->ReadPlayerOutfitBinding(book, tag);
    };
    known.skinPrefix = [=] { return store->ReadSkinPrefix(book); };
    known.affectionBefore = [=](std::string_view name) {
        // Asks for the total up to the previous chapter: chapter 3 passes 2, and chapter 1 passes
        // 0.
        return store->ReadTotalAffection(book, chapter - 1, name);
    };
    known.affectionInChapter = [=](std::string_view name) {
        return store->ReadChapterAffection(book, chapter, name);
    };
    return known;
}

bool ParseSourceArgs(const std::string& name, const char* usage,
                     const std::vector<std::string>& args, SourceArgs& out) {
    auto fail = [&](const std::string& message) {
        std::fprintf(stderr, "storytool %s: %s\n%s", name.c_str(), message.c_str(), usage);
        return false;
    };
    // A repeated option overwrites the earlier value. On failure, out may already hold the
    // arguments read so far.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool takesValue = a == "--content" || a == "--script" || a == "--data" ||
                                a == "--book" || a == "--chapter";
        if (!takesValue) {
            out.rest.push_back(a);
            continue;
        }
        if (i + 1 >= args.size()) return fail(a + " needs a value");
        // Takes the next argument whatever it looks like, even another option name, and moves i
        // past it.
        const std::string& value = args[++i];
        if (a == "--content") out.content = value;
        if (a == "--script") out.script = value;
        if (a == "--data") out.data = value;
        if (a == "--book" || a == "--chapter") {
            // Book numbers may start at 0, chapter numbers at 1, so "--book 0" passes and
            // "--chapter 0" is refused.
            auto n = ParseRowInt(value);
            if (!n || *n < (a == "--book" ? 0 : 1))
                return fail(a + " needs a whole number, not \"" + value + "\"");
            (a == "--book" ? out.book : out.chapter) = *n;
        }
    }
    // The two sides are equal when both paths are given or neither is, so exactly one must be
    // present. An empty value counts as not given.
    if (out.content.empty() == out.script.empty())
        return fail("give --content DIR or --script FILE");
    if (out.chapter && !out.book) return fail("--chapter needs --book");
    return true;
}

bool LoadSource(const std::string& name, const SourceArgs& args, ChapterSource& source) {
    std::string error;
    // The && order loads the saved data first and skips the chapters if that fails. A script
    // without numbers counts as book 0, chapter 1, which decides whose saved values Knowledge
    // looks up.
    const bool ok =
        (args.data.empty() || source.LoadData(args.data, error)) &&
        (args.script.empty() ? source.LoadContent(args.content, args.book, args.chapter, error)
                             : source.LoadScript(args.script, args.book.value_or(0),
                                                 args.chapter.value_or(1), error));
    if (!ok) std::fprintf(stderr, "storytool %s: %s\n", name.c_str(), error.c_str());
    return ok;
}

// The limits come from the game's own constants, so the walk follows if a panel size changes.
CoverageOptions GameCoverageOptions() {
    CoverageOptions options;
    options.choicePanelSlots = scenes::kChoiceSlotCount;
    options.messengerReplySlots = MessengerManager::kMaxChoices;
    return options;
}

}  // namespace storytool
