// storytool play: runs one chapter in the headless world with the real gameplay scene
// and prints one tab-separated line for each thing the player is shown.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/storytool/ChapterPlayer.h"
#include "app/storytool/Commands.h"
#include "app/storytool/Interrupt.h"
#include "app/storytool/ScriptContent.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/GameFiles.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "story/RowNumber.h"

namespace fs = std::filesystem;

namespace storytool {
namespace {

constexpr const char* kUsage =
    "usage: storytool play (--content DIR | --script FILE [--chapters N] [--content DIR])\n"
    "       --data DIR --book B\n"
    "       --chapter C [--choose LIST] [--outfit LIST] [--name TEXT] [--lang N]\n"
    "       [--stop-after-lines K] [--max-lines N] [--state] [--restore-only]\n"
    "       [--clock YYYY-MM-DDTHH:MM:SS] [--every-frame]\n"
    "  --max-lines N  stop with exit 3 after N printed lines (default 10000)\n"
    "  --clock TIME   start the device clock there (UTC)\n"
    "  --every-frame  step every frame (slower; prints and stores the same)\n";

// Reads a list such as "2,1,3" into {2, 1, 3}, keeping order and repeats. One item that is not a
// whole number from 1 refuses the whole list, so the caller never gets part of one.
std::optional<std::vector<int>> ParseList(const std::string& text) {
    std::vector<int> out;
    size_t start = 0;
    // The <= matters for a trailing comma: after "2," start is 2, equal to the size, and the empty
    // item still goes through ParseRowInt instead of being dropped unseen.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        auto n = ParseRowInt(item);
        if (!n || *n < 1) return std::nullopt;
        out.push_back(*n);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// Returns false in every case, so a parser can report and give up in one return statement.
bool Fail(const std::string& message) {
    std::fprintf(stderr, "storytool play: %s\n%s", message.c_str(), kUsage);
    return false;
}

// Fills the options and paths from the arguments, in any order; what depends on several options is
// checked after the loop. On false some outputs may already be set, so the caller must not use
// them. For an option given twice, the last value stands.
bool ParseArgs(const Args& args, PlayOptions& o, fs::path& content, fs::path& script, int& chapters,
               fs::path& data) {
    // Takes the value after option i and moves i onto it, so that the main loop's own step goes on
    // to the next option. Once i has moved, the option's name is at args[i - 1], which is what the
    // message quotes. A refused value leaves out as it was.
    auto number = [&](size_t& i, int& out, int min) {
        if (i + 1 >= args.size()) return Fail(args[i] + " needs a value");
        auto n = ParseRowInt(args[++i]);
        if (!n || *n < min)
            return Fail(args[i - 1] + " needs a whole number, not \"" + args[i] + "\"");
        out = *n;
        return true;
    };
    auto text = [&](size_t& i, std::string& out) {
        if (i + 1 >= args.size()) return Fail(args[i] + " needs a value");
        out = args[++i];
        return true;
    };
    // Book 0 is a valid number, so whether the options were given is remembered apart from their
    // values.
    bool haveBook = false, haveChapter = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // Bound before text() or number() moves i, so it still names the option when the value is
        // checked or a message is built.
        const std::string& a = args[i];
        std::string value;
        if (a == "--content") {
            if (!text(i, value)) return false;
            content = value;
        } else if (a == "--script") {
            if (!text(i, value)) return false;
            script = value;
        } else if (a == "--data") {
            if (!text(i, value)) return false;
            data = value;
        } else if (a == "--chapters") {
            if (!number(i, chapters, 1)) return false;
        } else if (a == "--book") {
            if (!number(i, o.book, 0)) return false;
            haveBook = true;
        } else if (a == "--chapter") {
            if (!number(i, o.chapter, 1)) return false;
            haveChapter = true;
        } else if (a == "--lang") {
            int lang = 0;
            if (!number(i, lang, 0)) return false;
            o.language = lang;
        } else if (a == "--stop-after-lines") {
            if (!number(i, o.stopAfterLines, 1)) return false;
        } else if (a == "--max-lines") {
            if (!number(i, o.maxLines, 1)) return false;
        } else if (a == "--name") {
            if (!text(i, value)) return false;
            o.playerName = value;
        } else if (a == "--choose" || a == "--outfit") {
            if (!text(i, value)) return false;
            auto list = ParseList(value);
            if (!list)
                return Fail(a + " needs numbers from 1 separated by commas, not \"" + value + "\"");
            (a == "--choose" ? o.choose : o.outfits) = *list;
        } else if (a == "--state") {
            o.printState = true;
        } else if (a == "--restore-only") {
            o.restoreOnly = true;
        } else if (a == "--every-frame") {
            o.everyFrame = true;
        } else if (a == "--clock") {
            if (!text(i, value)) return false;
            o.clock = engine::ParseLocalDateTime(value);
            if (!o.clock)
                return Fail("--clock needs " + engine::LocalDateTimeForm() + ", not \"" + value +
                            "\"");
        } else {
            return Fail("unknown option \"" + a + "\"");
        }
    }
    // Both may be given: the chapter then comes from the script and the other assets from the
    // content folder.
    if (content.empty() && script.empty()) return Fail("give --content DIR or --script FILE");
    if (data.empty()) return Fail("--data DIR is required");
    if (!haveBook || !haveChapter) return Fail("--book and --chapter are required");
    // Zero can only mean that --chapters was not given, since the option takes numbers from 1.
    // Playing chapter 3 then makes a book of 3 chapters; --chapters 2 with --chapter 3 is refused,
    // because the chapter played must lie inside the book.
    if (chapters == 0) chapters = o.chapter;
    if (chapters < o.chapter) return Fail("--chapters must be at least the chapter played");
    return true;
}

}  // namespace

// The order of the steps matters: arguments and content are checked before anything is made, and
// the data folder is locked before its store is opened. The locals are destroyed in reverse, so
// the player goes first, then the store, then the lock, and the temporary content folder last.
int Play(const Args& args) {
    PlayOptions options;
    fs::path content, script, data;
    int chapters = 0;
    if (!ParseArgs(args, options, content, script, chapters, data)) return 2;

    // With only --script there is no folder to check, and an empty path is passed on to
    // ScriptContent::Make.
    if (!content.empty()) {
        // Said here: the chapter would only find no books in it.
        std::error_code ec;
        const char* problem = !fs::is_directory(content, ec) ? "does not exist"
                              : fs::is_empty(content, ec)    ? "is empty"
                                                             : nullptr;
        if (problem) {
            std::fprintf(stderr, "storytool play: the content folder %s %s\n", content.c_str(),
                         problem);
            return 2;
        }
    }
    // Comes before the temporary folder is made: from here a first signal is only recorded, so the
    // function can still return normally and the folder is removed. With the default action, a
    // signal would end the process and leave the folder behind.
    CatchInterrupts();
    // Declared outside the if because it owns the folder that content points to; it has to live
    // until the run has ended.
    std::optional<ScriptContent> scriptContent;
    if (!script.empty()) {
        std::string error;
        scriptContent =
            ScriptContent::Make(script, options.book, options.chapter, chapters, content, error);
        if (!scriptContent) {
            std::fprintf(stderr, "storytool play: %s\n", error.c_str());
            return 2;
        }
        // From here the player sees only the temporary folder; a folder given with --content is
        // reached through the links in it.
        content = scriptContent->Root();
    }
    // The game's rule: one writer per data folder, and no play whose progress is lost.
    const engine::DataFolderLock lock = engine::DataFolderLock::Acquire(data);
    if (!lock.Held()) {
        std::fprintf(stderr, "storytool play: %s; nothing was played\n",
                     lock.Refusal(data).c_str());
        return kNotStarted;
    }
    auto store = engine::SqlitePreferenceStore::Open(engine::PreferencesFile(data));
    // Open hands back a store even when it can't save, so its status has to be asked before
    // playing.
    if (store->Status() != engine::SaveStatus::Saving) {
        std::fprintf(stderr, "storytool play: %s cannot be written (%s); nothing was played\n",
                     store->File().string().c_str(), store->StatusReason().c_str());
        return kNotStarted;
    }
    // The player works on the store opened above, under the lock held here, and its result becomes
    // the exit code.
    ChapterPlayer player(options, content, *store);
    return player.Run(stdout, stderr);
}

}  // namespace storytool
