// A full disk or a failing read never costs the player a healthy save: the file is
// left as it is, the game goes on with the values in memory, says once why it cannot
// save, and writes everything as soon as the disk takes it again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/engine/storage/FaultyVfs.h"
#include "tests/engine/storage/PrefEntryPrinter.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using enginetest::FaultyVfs;
using enginetest::ReadFileBytes;
using enginetest::TempFolder;
namespace fs = std::filesystem;

// The names in the folder, sorted, without the -shm file SQLite may leave while a
// connection is open (it holds no data).
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        if (!name.ends_with("-shm")) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string result;
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "";
            return 0;
        },
        &result, nullptr);
    sqlite3_close(db);
    return result;
}

// Commits frame after frame (nothing else changes) until the store saves again;
// false when it never does within a few thousand frames.
bool CommitUntilSaved(SqlitePreferenceStore& store) {
    for (int frame = 0; frame < 5000; ++frame) {
        store.Commit();
        if (store.Status() == SaveStatus::Saving) return true;
    }
    return false;
}

const std::vector<PrefEntry> kSaved = {
    {"PlayerGem", PrefType::Int, 120, 0, ""},
    {"playerName_Book1", PrefType::String, 0, 0, "Mina"},
    {"purchasedChoice_Book1Ch2gala", PrefType::Int, 1, 0, ""},
};

void SaveHealthyStore(const fs::path& file) {
    auto store = SqlitePreferenceStore::Open(file);
    store->SetInt("PlayerGem", 120);
    store->SetString("playerName_Book1", "Mina");
    store->SetInt("purchasedChoice_Book1Ch2gala", 1);
}

// How the player's file looks when the disk is found full at start.
struct StartCase {
    const char* name;
    // Writes the file (or nothing) and answers what the store should read from it.
    std::function<std::vector<PrefEntry>(const fs::path& file, const fs::path& scratch)> make;
    bool noNewFiles;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsDiskFullAtStart : public ::testing::TestWithParam<StartCase> {
  protected:
    TempFolder folder;
    fs::path file = folder / "data/prefs.db";
};

TEST_P(PrefsDiskFullAtStart, TheSaveIsKeptReadAndWrittenWhenSpaceIsBack) {
    const StartCase& c = GetParam();
    fs::create_directories(file.parent_path());
    const std::vector<PrefEntry> saved = c.make(file, folder / "scratch");
    const std::string bytesBefore = fs::exists(file) ? ReadFileBytes(file) : "";

    std::unique_ptr<SqlitePreferenceStore> store;
    {
        FaultyVfs vfs;
        vfs.diskFull = true;
        vfs.noNewFiles = c.noNewFiles;
        LogCapture log;
        store = SqlitePreferenceStore::Open(file);

        EXPECT_EQ(store->All(), saved) << "the player sees what was saved";
        EXPECT_EQ(store->Status(), SaveStatus::Retrying);
        EXPECT_FALSE(store->StatusReason().empty());
        ASSERT_EQ(log.Messages(LogLevel::Error).size(), 1u);
        EXPECT_TRUE(log.Messages(LogLevel::Error)[0].starts_with("PreferenceStore: cannot "))
            << log.Messages(LogLevel::Error)[0];

        // The game plays on: a purchase and a debit, many frames still on a full disk.
        store->SetInt("purchasedChoice_Book1Ch3ball", 1);
        store->SetInt("PlayerGem", 95);
        store->DeleteKey("playerName_Book1");
        for (int frame = 0; frame < 600; ++frame) store->Commit();
        EXPECT_EQ(store->Status(), SaveStatus::Retrying);
        EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u) << "said once, not every frame";
        EXPECT_TRUE((fs::exists(file) ? ReadFileBytes(file) : "") == bytesBefore)
            << "the file is not touched while the disk is full";

        // Space is back.
        vfs.diskFull = false;
        log.Clear();
        EXPECT_TRUE(CommitUntilSaved(*store));
        EXPECT_TRUE(log.Contains("PreferenceStore: saving to " + file.string() + " works again"));
        store.reset();
    }

    for (const std::string& name : Names(file.parent_path()))
        EXPECT_EQ(name.find(".damaged-"), std::string::npos) << "nothing was set aside: " << name;
    EXPECT_EQ(IntegrityCheck(file), "ok");
    auto reopened = SqlitePreferenceStore::Open(file);
    std::vector<PrefEntry> expected = saved;
    std::erase_if(expected, [](const PrefEntry& e) { return e.key == "playerName_Book1"; });
    std::erase_if(expected, [](const PrefEntry& e) { return e.key == "PlayerGem"; });
    expected.push_back({"PlayerGem", PrefType::Int, 95, 0, ""});
    expected.push_back({"purchasedChoice_Book1Ch3ball", PrefType::Int, 1, 0, ""});
    std::sort(expected.begin(), expected.end(),
              [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    EXPECT_EQ(reopened->All(), expected);
}

std::vector<PrefEntry> ClosedCleanly(const fs::path& file, const fs::path&) {
    SaveHealthyStore(file);
    return kSaved;
}

// The game was killed after its last commit: the newest values are only in the WAL.
std::vector<PrefEntry> KilledWithAWal(const fs::path& file, const fs::path& scratch) {
    fs::create_directories(scratch);
    const fs::path running = scratch / "prefs.db";
    SaveHealthyStore(running);
    auto store = SqlitePreferenceStore::Open(running);
    store->SetInt("PlayerGem", 130);
    store->Commit();
    fs::copy_file(running, file);
    fs::copy_file(running.string() + "-wal", file.string() + "-wal");
    std::vector<PrefEntry> saved = kSaved;
    saved[0].i = 130;
    return saved;
}

std::vector<PrefEntry> FreshInstall(const fs::path&, const fs::path&) {
    return {};
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsDiskFullAtStart,
    ::testing::Values(StartCase{"ClosedCleanly", ClosedCleanly, false},
                      StartCase{"ClosedCleanlyNoNewFiles", ClosedCleanly, true},
                      StartCase{"KilledWithAWal", KilledWithAWal, false},
                      StartCase{"KilledWithAWalNoNewFiles", KilledWithAWal, true},
                      StartCase{"FreshInstall", FreshInstall, false},
                      StartCase{"FreshInstallNoNewFiles", FreshInstall, true}),
    [](const auto& info) { return std::string(info.param.name); });

class PrefsDiskFull : public ::testing::Test {
  protected:
    TempFolder folder;
    fs::path file = folder / "prefs.db";
};

TEST_F(PrefsDiskFull, ADiskThatFillsDuringPlayKeepsEveryChangeAndBacksOff) {
    FaultyVfs vfs;
    auto store = SqlitePreferenceStore::Open(file);
    store->SetInt("PlayerGem", 120);
    store->SetInt("kept", 1);
    store->Commit();
    ASSERT_EQ(store->Status(), SaveStatus::Saving);

    vfs.diskFull = true;
    LogCapture log;
    store->SetInt("PlayerGem", 95);
    store->DeleteKey("kept");
    store->Commit();
    EXPECT_EQ(store->Status(), SaveStatus::Retrying);
    EXPECT_EQ(store->StatusReason(), "database or disk is full");
    const int writesAfterFirstTry = vfs.failedWrites;
    for (int frame = 0; frame < 3000; ++frame) {
        if (frame == 1000) store->SetString("playerName_Book1", "Mina");
        store->Commit();
    }
    // It keeps trying, but not on every one of 3000 frames.
    EXPECT_GT(vfs.failedWrites, writesAfterFirstTry);
    EXPECT_LT(vfs.failedWrites - writesAfterFirstTry, 100);
    ASSERT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.Messages(LogLevel::Error)[0],
              "PreferenceStore: cannot save to " + file.string() +
                  " (database or disk is full); the changes are kept in memory and saving is "
                  "tried again later");

    vfs.diskFull = false;
    EXPECT_TRUE(CommitUntilSaved(*store));
    EXPECT_TRUE(store->StatusReason().empty());
    store.reset();
    EXPECT_EQ(SqlitePreferenceStore::Open(file)->All(),
              (std::vector<PrefEntry>{{"PlayerGem", PrefType::Int, 95, 0, ""},
                                      {"playerName_Book1", PrefType::String, 0, 0, "Mina"}}));
}

TEST_F(PrefsDiskFull, TheLastCommitOnCloseIsTriedAtOnce) {
    FaultyVfs vfs;
    auto store = SqlitePreferenceStore::Open(file);
    vfs.diskFull = true;
    store->SetInt("PlayerGem", 1);
    store->Commit();  // fails and backs off
    store->SetInt("PlayerGem", 2);
    vfs.diskFull = false;
    store.reset();  // the player quits right away
    EXPECT_EQ(SqlitePreferenceStore::Open(file)->GetInt("PlayerGem"), 2);
}

TEST_F(PrefsDiskFull, AFileThatCannotBeReadIsLeftAloneAndNeverWritten) {
    SaveHealthyStore(file);
    const std::string bytes = ReadFileBytes(file);
    {
        FaultyVfs vfs;
        vfs.readsFail = true;
        LogCapture log;
        auto store = SqlitePreferenceStore::Open(file);
        EXPECT_EQ(store->Status(), SaveStatus::MemoryOnly);
        EXPECT_TRUE(store->All().empty());
        const auto errors = log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].starts_with("PreferenceStore: cannot read " + file.string() + " ("))
            << errors[0];
        EXPECT_TRUE(
            errors[0].ends_with("); the file is left as it is and nothing is saved this "
                                "session"))
            << errors[0];

        // Whatever the session does, even once the reads work again, the file it
        // could not read is never written over with values it never saw.
        store->SetInt("PlayerGem", 0);
        store->Commit();
        vfs.readsFail = false;
        for (int frame = 0; frame < 3000; ++frame) store->Commit();
        EXPECT_EQ(store->Status(), SaveStatus::MemoryOnly);
    }
    EXPECT_TRUE(ReadFileBytes(file) == bytes) << "the file is not touched";
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"prefs.db"});
    EXPECT_EQ(SqlitePreferenceStore::Open(file)->All(), kSaved);
}

}  // namespace
}  // namespace engine
