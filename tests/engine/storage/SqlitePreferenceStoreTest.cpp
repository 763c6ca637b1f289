// Persistence of the SQLite preference store: what reaches the disk and when.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "engine/core/Log.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using enginetest::TempFolder;

// The file sits in a subfolder that the fixture never creates, so each test that saves there also
// relies on Open making it. folder is declared before file because file's initialiser uses it.
class PrefsSqlite : public ::testing::Test {
  protected:
    TempFolder folder;
    std::filesystem::path file = folder / "data/prefs.db";
};

// Random frames of sets, type changes, deletes and clears, committed at random and
// reopened now and then; the file must always hold exactly what a memory store
// given the same calls holds. Catches dirty-set bookkeeping faults (a delete
// after a set in one frame, a set after DeleteAll, an unchanged value skipped).
TEST_F(PrefsSqlite, ReopenedStoreHoldsExactlyTheCommittedValues) {
    // A fixed seed makes a failing step number reproducible: each run plays the same calls in the
    // same order.
    std::mt19937 random(20240607);
    const std::string keys[] = {"a", "b", "LanguageIndex", "BGMVolume", "\xE6\x97\xA5", ""};
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

    MemoryPreferenceStore model;
    auto store = SqlitePreferenceStore::Open(file);
    // Plays one call on the real store and on the model, so the two can differ only through how
    // the store handles it.
    auto both = [&](auto&& call) {
        call(*store);
        call(model);
    };
    for (int step = 0; step < 3000; ++step) {
        const std::string& key = keys[pick(6)];
        // Out of 20: DeleteAll 2, DeleteKey 3, each of the three setters 3, Commit alone 2, commit
        // with reopen 4. A commit comes about every third step, so a frame often holds several
        // changes.
        const int roll = pick(20);
        // Small value ranges repeat values, exercising "unchanged, not written".
        const int32_t i = pick(3) - 1;
        // The key, roll, int, float and text are all drawn before a branch is picked, five random
        // numbers per step, so the sequence does not depend on the branch taken.
        const float f = static_cast<float>(pick(3)) * 0.5f;
        const std::string text(static_cast<size_t>(pick(3)), 'x');
        if (roll < 2) {
            both([&](PreferenceStore& s) { s.DeleteAll(); });
        } else if (roll < 5) {
            both([&](PreferenceStore& s) { s.DeleteKey(key); });
        } else if (roll < 8) {
            both([&](PreferenceStore& s) { s.SetInt(key, i); });
        } else if (roll < 11) {
            both([&](PreferenceStore& s) { s.SetFloat(key, f); });
        } else if (roll < 14) {
            both([&](PreferenceStore& s) { s.SetString(key, text); });
        } else if (roll < 16) {
            store->Commit();
        } else {
            store->Commit();
            // The old store is closed before the file is opened again; a plain assignment would
            // call Open first, while the old store was still there.
            store.reset();
            store = SqlitePreferenceStore::Open(file);
        }
        // Checked after each step, uncommitted changes included; what the file holds shows in the
        // checks that follow a reopen. Stops at the first difference, since later steps would
        // mostly repeat it.
        ASSERT_EQ(store->All(), model.All()) << "after step " << step;
    }
}

// Frames that trip up dirty-key bookkeeping, each played on a file holding
// {a = 1, b = "x"}: after the commit the file must hold what memory holds.
TEST_F(PrefsSqlite, TrickyFramesReachTheDiskAsTheyEndInMemory) {
    struct Frame {
        const char* name;
        std::function<void(PreferenceStore&)> play;
    };
    const Frame frames[] = {
        {"delete every key, then DeleteAll",
         [](PreferenceStore& s) {
             s.DeleteKey("a");
             s.DeleteKey("b");
             s.DeleteAll();
         }},
        {"DeleteAll, then set",
         [](PreferenceStore& s) {
             s.DeleteAll();
             s.SetInt("a", 2);
         }},
        {"set, DeleteAll, set another key",
         [](PreferenceStore& s) {
             s.SetInt("c", 3);
             s.DeleteAll();
             s.SetFloat("d", 4);
         }},
        {"new key set then deleted",
         [](PreferenceStore& s) {
             s.SetInt("c", 3);
             s.DeleteKey("c");
         }},
        {"deleted then set back to its old value",
         [](PreferenceStore& s) {
             s.DeleteKey("a");
             s.SetInt("a", 1);
         }},
        {"type changed to the same text", [](PreferenceStore& s) { s.SetString("a", "1"); }},
    };
    for (size_t n = 0; n < std::size(frames); ++n) {
        const auto path = folder / ("frame" + std::to_string(n) + ".db");
        MemoryPreferenceStore model;
        auto store = SqlitePreferenceStore::Open(path);
        // The list needs one element type, hence the casts. Both stores then get the same start
        // values, a commit to settle them, the frame and a second commit.
        for (PreferenceStore* s :
             {static_cast<PreferenceStore*>(store.get()), static_cast<PreferenceStore*>(&model)}) {
            s->SetInt("a", 1);
            s->SetString("b", "x");
            s->Commit();
            frames[n].play(*s);
            s->Commit();
        }
        store.reset();
        EXPECT_EQ(SqlitePreferenceStore::Open(path)->All(), model.All()) << frames[n].name;
    }
}

TEST_F(PrefsSqlite, UncommittedWritesAreNotOnDiskUntilCommit) {
    auto store = SqlitePreferenceStore::Open(file);
    store->SetInt("kept", 1);
    store->Commit();

    store->SetInt("new", 2);
    store->DeleteKey("kept");
    // A second store on the same file sees only what was committed, while the first still holds
    // its pending changes. In a PrefEntry the fields of the other types stay zero or empty.
    EXPECT_EQ(SqlitePreferenceStore::Open(file)->All(),
              (std::vector<PrefEntry>{{"kept", PrefType::Int, 1, 0, ""}}));

    store->Commit();
    EXPECT_EQ(SqlitePreferenceStore::Open(file)->All(),
              (std::vector<PrefEntry>{{"new", PrefType::Int, 2, 0, ""}}));
}

TEST_F(PrefsSqlite, DestructorCommitsWhatIsStillDirty) {
    // The temporary store is destroyed at the end of this statement, with no Commit called, so the
    // next line can find the name only if the destructor saved it.
    SqlitePreferenceStore::Open(file)->SetString("name", "Mina");
    EXPECT_EQ(SqlitePreferenceStore::Open(file)->GetString("name"), "Mina");
}

TEST_F(PrefsSqlite, CommitWritesNothingWhenNothingChanged) {
    auto store = SqlitePreferenceStore::Open(file);
    store->Commit();
    EXPECT_EQ(store->TransactionsWritten(), 0);

    store->SetFloat("BGMVolume", 0.5f);
    store->SetFloat("SFXVolume", 0.5f);
    store->Commit();
    EXPECT_EQ(store->TransactionsWritten(), 1);  // one transaction for the whole frame

    store->SetFloat("BGMVolume", 0.5f);  // the same value again, as menus do every frame
    store->DeleteKey("never-set");
    store->Commit();
    EXPECT_EQ(store->TransactionsWritten(), 1);

    store->SetInt("BGMVolume", 0);  // same bits, other type: a real change
    store->Commit();
    EXPECT_EQ(store->TransactionsWritten(), 2);
}

TEST_F(PrefsSqlite, ValuesSurviveReopenBitForBit) {
    const float floats[] = {0.0f,
                            -0.0f,
                            FLT_MIN,
                            FLT_TRUE_MIN,
                            FLT_MAX,
                            0.1f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // 5 + 1 + 5 + 1 + 4 = 16 bytes. The explicit length keeps what follows the NUL, which the
    // constructor without a length would cut off.
    const std::string text("line1\nline2\0\xF0\x9F\x92\x96", 16);
    {
        auto store = SqlitePreferenceStore::Open(file);
        for (size_t i = 0; i < std::size(floats); ++i)
            store->SetFloat(std::to_string(i), floats[i]);
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->SetInt("min", INT32_MIN);
        store->SetInt("max", INT32_MAX);
        store->SetString(text, text);  // keys are binary-safe too
        // A column with numeric affinity would turn this into 12 and lose the zeros.
        store->SetString("number-like text", "0012");
    }
    auto store = SqlitePreferenceStore::Open(file);
    // Compared as bits because -0.0f == 0.0f would hide a lost sign. The default 42 is not among
    // the test values, so a missing key cannot pass for a stored 0.
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat(std::to_string(i), 42)),
                  std::bit_cast<uint32_t>(floats[i]))
            << i;
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->GetInt("min"), INT32_MIN);
    EXPECT_EQ(store->GetInt("max"), INT32_MAX);
    EXPECT_EQ(store->GetString(text), text);
    EXPECT_EQ(store->GetString("number-like text"), "0012");
}

TEST_F(PrefsSqlite, FailedCommitKeepsTheChangesForTheNextCommit) {
    auto store = SqlitePreferenceStore::Open(file);
    store->SetInt("before", 1);
    store->Commit();

    // Another connection holds the write lock (a tool, a second game instance).
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing any data, so the store's
    // commits below find the database locked until the ROLLBACK.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    store->SetInt("during", 2);
    store->Commit();
    store->Commit();
    ASSERT_EQ(log.Messages(LogLevel::Error).size(), 1u);  // logged once, not every frame
    EXPECT_EQ(log.Messages(LogLevel::Error)[0],
              "PreferenceStore: cannot save to " + file.string() +
                  " (database is locked); the changes are kept in memory and saving is tried "
                  "again later");
    EXPECT_EQ(store->Status(), SaveStatus::Retrying);

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // No new change is made here: this Commit has to write the value left over from the failed
    // ones, and must do so on the first call after the lock is gone.
    store->Commit();
    EXPECT_TRUE(log.Contains("PreferenceStore: saving to " + file.string() + " works again"));
    EXPECT_EQ(SqlitePreferenceStore::Open(file)->GetInt("during"), 2);
}

TEST_F(PrefsSqlite, KeepsValuesInMemoryWhenNoFileCanBeUsedAndSavesOnceItCan) {
    // Two ways for a path to be unusable: a parent that is a regular file, and the path itself
    // being a folder.
    enginetest::WriteFileBytes(folder / "blocker", "a file where a folder should be");
    std::filesystem::create_directories(folder / "folder.db");
    struct Case {
        std::filesystem::path file;
        std::string errorStart;
    };
    const Case cases[] = {
        {folder / "blocker/prefs.db", "PreferenceStore: cannot use " +
                                          (folder / "blocker/prefs.db").string() +
                                          " (cannot create its folder: "},
        {folder / "folder.db",
         "PreferenceStore: cannot use " + (folder / "folder.db").string() + " (not a file); "},
    };
    std::vector<std::unique_ptr<SqlitePreferenceStore>> stores;
    for (const auto& c : cases) {
        // One capture per case, so the count of one error covers this store alone, from Open
        // through the 1000 commits.
        LogCapture log;
        auto store = SqlitePreferenceStore::Open(c.file);
        const auto errors = log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << c.file;
        EXPECT_TRUE(errors[0].starts_with(c.errorStart)) << errors[0];
        EXPECT_TRUE(
            errors[0].ends_with("settings are kept in memory and saving is tried again later"));
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(store->Status(), SaveStatus::Retrying);
        store->SetInt("LanguageIndex", 3);
        for (int frame = 0; frame < 1000; ++frame) store->Commit();
        EXPECT_EQ(store->GetInt("LanguageIndex"), 3);
        EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u) << "said once";
        // Kept open past the loop: the unsaved LanguageIndex exists only in these stores until the
        // paths are cleared.
        stores.push_back(std::move(store));
    }
    // Nothing was moved or replaced.
    EXPECT_EQ(enginetest::ReadFileBytes(folder / "blocker"), "a file where a folder should be");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "folder.db"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);

    // The player clears the way: the waiting values reach a new file.
    std::filesystem::remove(folder / "blocker");
    // remove takes away a folder only when it is empty, so this would throw had the store put
    // something in it.
    std::filesystem::remove(folder / "folder.db");
    for (size_t i = 0; i < stores.size(); ++i) {
        // A retry need not come with each Commit, so up to 1000 are allowed; the loop ends as soon
        // as the store reports Saving.
        for (int frame = 0; frame < 1000 && stores[i]->Status() != SaveStatus::Saving; ++frame)
            stores[i]->Commit();
        EXPECT_EQ(stores[i]->Status(), SaveStatus::Saving) << cases[i].file;
        stores[i].reset();
        EXPECT_EQ(SqlitePreferenceStore::Open(cases[i].file)->GetInt("LanguageIndex"), 3);
    }
}

}  // namespace
}  // namespace engine
