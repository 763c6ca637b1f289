// The player's data folder as the game and storytool meet it: one writer at a time,
// store problems said out loud (on screen in the game, on standard error in the
// tool), `storytool prefs` that only looks, and --set/--delete to prepare a test.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "engine/storage/DataFolderLock.h"
#include "engine/storage/GameFiles.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using enginetest::ReadFileBytes;
using enginetest::WriteFileBytes;
using testsupport::Quote;

// The tests prepare a data folder in this process with the engine's own storage classes, run the
// game or storytool on it, and compare the exit status, the two output streams and often the
// folder's contents before and after. An Outcome keeps the streams apart because listings go to
// standard output and complaints to standard error. Where the cases of a table need different
// folders, the loop clears the data folder before it prepares the next one.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// A short fingerprint of a file's bytes ("folder" for a folder).
std::string Fingerprint(const fs::path& p) {
    // A folder has no bytes to hash, so only its presence is recorded.
    if (fs::is_directory(p)) return "folder";
    const std::string bytes = ReadFileBytes(p);
    // std::hash promises equal results only within one run of a program, so fingerprints may be
    // compared inside a test but not stored for later.
    return std::to_string(bytes.size()) + " bytes, hash " +
           std::to_string(std::hash<std::string>{}(bytes));
}

// Every file under `root` with its fingerprint, to show that nothing changed.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    // A missing root and an empty folder both give an empty map; a test that must tell them apart
    // has to check that the folder exists as well.
    if (!fs::exists(root)) return files;
    // Walking a plain file as a directory would throw, so a file gets a single entry under an
    // empty name.
    if (!fs::is_directory(root)) return {{"", Fingerprint(root)}};
    for (const auto& e : fs::recursive_directory_iterator(root))
        files[fs::relative(e.path(), root).string()] = Fingerprint(e.path());
    return files;
}

class PlayerDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        build = std::getenv("STORYGAME_BUILD");
        // A failed ASSERT in SetUp keeps the test body from running, so no test starts a program
        // that was not built.
        ASSERT_TRUE(fs::exists(build / "app/storytool/storytool"));
        ASSERT_TRUE(fs::exists(build / "app/storygame/storygame"));
    }
    Outcome Command(const std::string& program, const std::string& args) {
        // The error file lies beside the data folder, not in it, so it never shows up in a
        // snapshot of `data`.
        const fs::path errFile = folder / "stderr.txt";
        auto r = testsupport::RunCommand(Quote((build / program).string()) + " " + args + " 2>" +
                                         Quote(errFile.string()));
        Outcome run{r.status, r.output, ReadFileBytes(errFile)};
        fs::remove(errFile);
        return run;
    }
    Outcome Tool(const std::string& args) { return Command("app/storytool/storytool", args); }
    Outcome Game(const std::string& args) { return Command("app/storygame/storygame", args); }
    fs::path Write(const std::string& name, const std::string& text) {
        return folder.Write(name, text);
    }
    // Returns only the arguments; the caller hands them to Tool. The story file is written anew on
    // each call, and like the error file it stays outside the data folder.
    std::string Play(const fs::path& data) {
        return "play --script " + Quote(Write("story.json", kStory).string()) + " --data " +
               Quote(data.string()) + " --book 7 --chapter 1";
    }
    // The store goes out of scope before this returns, so the next program finds the value on disk
    // and no connection left open by the test.
    void Store(const fs::path& data, const std::string& key, int32_t value) {
        auto store = engine::SqlitePreferenceStore::Open(engine::PreferencesFile(data));
        store->SetInt(key, value);
    }

    // The shortest useful chapter: one line to print, one key to award, so that playing has
    // something to save, and an end.
    static constexpr const char* kStory = R"([
{"command":"narrator","content":"Once."},
{"command":"systemawardkeys","content":"1","itemTag":"k"},
{"command":"completechapter"}
])";

    // `folder` must stay declared before `data`, because members are initialised in order of
    // declaration and `data` is built from it. `data` is only a path at first; nothing creates the
    // folder until a test does.
    enginetest::TempFolder folder;
    fs::path data = folder / "data";
    fs::path build;
};

TEST_F(PlayerDataTest, AFolderInUseIsNotWrittenByASecondGameOrTool) {
    Store(data, "PlayerGem", 40);
    // This process plays the running game: it holds the lock to the end of the test, and its own
    // process id is the one the refusals must name. The snapshot is taken after the lock, so
    // whatever locking leaves in the folder counts as unchanged.
    engine::DataFolderLock game = engine::DataFolderLock::Acquire(data);
    ASSERT_TRUE(game.Held());
    const auto before = Snapshot(data);
    const std::string inUse = "in use by process " + std::to_string(::getpid());

    struct Case {
        const char* name;
        std::function<Outcome()> run;
        int status;
    };
    // The same lock gives different statuses: 2 from the game and from `play`, 1 from `prefs
    // --set`.
    const Case cases[] = {
        {"the game",
         [&] {
             return Game("--headless --frames 5 --book 1 --chapter 1 --data " +
                         Quote(data.string()));
         },
         2},
        {"storytool play", [&] { return Tool(Play(data)); }, 2},
        {"storytool prefs --set",
         [&] { return Tool("prefs --data " + Quote(data.string()) + " --set PlayerGem int 999"); },
         1},
    };
    for (const Case& c : cases) {
        Outcome r = c.run();
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find(data.string()), std::string::npos) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find(inUse), std::string::npos) << c.name << "\n" << r.err;
        // Compared after each case, so a failure names the program that wrote.
        EXPECT_EQ(Snapshot(data), before) << c.name << " wrote to a folder in use";
    }

    // Looking is fine while the game runs.
    Outcome look = Tool("prefs --data " + Quote(data.string()));
    EXPECT_EQ(look.status, 0) << look.err;
    // The value is still 40, not the 999 that the refused --set asked for.
    EXPECT_EQ(look.out, "PlayerGem\tint\t40\n");
}

TEST_F(PlayerDataTest, TheGameSaysOnScreenWhenProgressCannotBeSaved) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string expect;
    };
    // Making a folder at the store's own path means that no store can be opened there. The healthy
    // case guards against a strip that shows all the time.
    const Case cases[] = {
        {"healthy", [] {}, "expect SaveNotice/Strip active false\n"},
        {"a folder where the store should be",
         [&] { fs::create_directories(engine::PreferencesFile(data)); },
         "expect SaveNotice/Strip active true\n"
         "expect SaveNotice/Strip/Text text Progress cannot be saved right now (not a file). "
         "The game keeps it and tries again.\n"},
    };
    for (const Case& c : cases) {
        fs::remove_all(data);
        fs::create_directories(data);
        c.prepare();
        const fs::path script = Write("notice.input", "frames 3\n" + c.expect + "quit\n");
        Outcome r = Game("--headless --book 1 --chapter 1 --data " + Quote(data.string()) +
                         " --input " + Quote(script.string()));
        // The script's `expect` lines do the checking, so a wrong notice shows up here as a status
        // other than 0. The game itself ends normally even when it can't save.
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.err;
    }
}

TEST_F(PlayerDataTest, StorytoolPlaySaysWhatBecameOfTheStore) {
    struct Case {
        const char* name;
        // A function and not a ready path, because the loop empties the data folder first and
        // anything prepared earlier would be lost.
        std::function<fs::path()> prepare;  // answers the --data folder
        int status;
        std::string said;
    };
    const Case cases[] = {
        {"--data names a file", [&] { return Write("a-file", "not a folder"); }, 2,
         "Not a directory"},
        {"a folder where the store should be",
         [&] {
             fs::create_directories(engine::PreferencesFile(data));
             return data;
         },
         2, "not a file"},
        {"a damaged store",
         [&] {
             // 4096 letters x lack the header that a SQLite file starts with. `play` sets such a
             // file aside under a new name and carries on, hence status 0, while a folder in that
             // place stops it.
             WriteFileBytes(engine::PreferencesFile(data), std::string(4096, 'x'));
             return data;
         },
         0, "the damaged file was kept as " + engine::PreferencesFile(data).string() + ".damaged-"},
    };
    for (const Case& c : cases) {
        fs::remove_all(data);
        const fs::path where = c.prepare();
        Outcome r = Tool(Play(where));
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.name << "\n" << r.err;
        // A refused play must not print even its first line; in the damaged case the story is
        // played, so its output is left unchecked.
        if (c.status != 0) {
            EXPECT_EQ(r.out, "") << c.name << ": nothing is played";
        }
    }
}

TEST_F(PlayerDataTest, StorytoolPrefsOnlyLooksAndFailsWhenThereIsNothingToRead) {
    struct Case {
        const char* name;
        std::function<fs::path()> prepare;  // answers the --data folder
        std::string said;
    };
    const Case cases[] = {
        {"no data folder", [&] { return data; }, "there is no preference store at"},
        {"an empty data folder",
         [&] {
             fs::create_directories(data);
             return data;
         },
         "there is no preference store at"},
        {"--data names a file", [&] { return Write("a-file", "not a folder"); }, "a-file"},
        {"a folder where the store should be",
         [&] {
             fs::create_directories(engine::PreferencesFile(data));
             return data;
         },
         "is not a file"},
        {"a damaged store",
         [&] {
             WriteFileBytes(engine::PreferencesFile(data), std::string(4096, 'x'));
             return data;
         },
         "file is not a database"},
    };
    for (const Case& c : cases) {
        fs::remove_all(data);
        // This file lies outside `data`, so remove_all does not reach it; removing a file that
        // isn't there is no error.
        fs::remove(folder / "a-file");
        const fs::path where = c.prepare();
        const auto before = Snapshot(where);
        // Snapshot can't tell a missing folder from an empty one, so this catches a `prefs` that
        // creates the folder it was asked to read.
        const bool dataExisted = fs::exists(data);
        Outcome r = Tool("prefs --data " + Quote(where.string()));
        EXPECT_EQ(r.status, 1) << c.name << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.name << "\n" << r.err;
        // Unlike `play`, `prefs` must leave even a damaged store in place under its own name.
        EXPECT_EQ(Snapshot(where), before) << c.name << ": prefs changed something";
        EXPECT_EQ(fs::exists(data), dataExisted) << c.name << ": prefs made a folder";
    }
}

TEST_F(PlayerDataTest, StorytoolPrefsReadsBesideARunningGameWithoutLeavingFiles) {
    Store(data, "PlayerGem", 40);
    const auto closed = Snapshot(data);
    EXPECT_EQ(Tool("prefs --data " + Quote(data.string())).out, "PlayerGem\tint\t40\n");
    EXPECT_EQ(Snapshot(data), closed) << "no -wal or -shm left behind";

    // The game has the store open and its last commit is only in the WAL.
    auto running = engine::SqlitePreferenceStore::Open(engine::PreferencesFile(data));
    running->SetInt("PlayerGem", 25);
    running->Commit();
    Outcome r = Tool("prefs --data " + Quote(data.string()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "PlayerGem\tint\t25\n");
}

TEST_F(PlayerDataTest, StorytoolPrefsSetAndDeletePrepareAPlayer) {
    Store(data, "gone", 1);
    Store(data, "kept", 2);
    const std::string prefs = "prefs --data " + Quote(data.string());
    // One command mixes several edits: a negative number that must not be taken for an option, a
    // key changed from int to text, and the deletion of a key that never existed, which is no
    // error. The single quotes are for the shell, so 'Mina Rose' arrives as one argument and '' as
    // an empty one.
    Outcome set = Tool(prefs +
                       " --set PlayerGem int -3 --set BGMVolume float 0.25 --set playerName_Book1 "
                       "text 'Mina Rose' --delete gone --set kept text '' --delete never-set");
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, "");
    // Keys are listed with capitals before small letters, so PlayerGem comes before kept; an empty
    // text leaves its line ending in a tab.
    EXPECT_EQ(Tool(prefs).out,
              "BGMVolume\tfloat\t0.25\n"
              "PlayerGem\tint\t-3\n"
              "kept\ttext\t\n"
              "playerName_Book1\ttext\tMina Rose\n");

    // A fresh player's folder is made on the way.
    const fs::path fresh = folder / "fresh";
    // Setting a value creates a missing folder, whereas plain `prefs` fails on one and leaves it
    // missing.
    EXPECT_EQ(Tool("prefs --data " + Quote(fresh.string()) + " --set PlayerKey int 4").status, 0);
    EXPECT_EQ(Tool("prefs --data " + Quote(fresh.string())).out, "PlayerKey\tint\t4\n");

    // Bad requests change nothing.
    const auto before = Snapshot(data);
    // 99999999999 is beyond the 32-bit maximum of 2147483647, and 12abc and 1.5x have characters
    // left over after the number. In the last request a valid --set comes before an unknown
    // option, so the whole command line must be checked before anything is written: PlayerGem
    // stays at -3, not 5.
    for (const char* bad :
         {" --set PlayerGem int 12abc", " --set PlayerGem int 99999999999",
          " --set PlayerGem float 1.5x", " --set PlayerGem bool 1", " --set PlayerGem int",
          " --delete", " --set PlayerGem int 5 --frobnicate"}) {
        Outcome r = Tool(prefs + std::string(bad));
        // A malformed request gives 2, apart from the 1 that `prefs` returns when the store can't
        // be read or is in use.
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("storytool prefs: "), std::string::npos) << bad << "\n" << r.err;
        EXPECT_NE(r.err.find("usage: storytool prefs --data DIR"), std::string::npos) << r.err;
        EXPECT_EQ(Snapshot(data), before) << bad;
    }
}

}  // namespace
