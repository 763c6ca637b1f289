// A damaged preference file never stops the game: it is set aside with its bytes
// intact, the player is told (in the log) where it went, and play continues on a
// fresh store at the same path.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <random>

#include "engine/core/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using enginetest::ReadFileBytes;
using enginetest::TempFolder;
using enginetest::WriteFileBytes;

// The fixed seed gives the same bytes on every run, so a failure can be repeated and two calls
// with the same size agree.
std::string Garbage(size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// A real store file with enough values to span many pages, cut to 40 %.
std::string TruncatedStore(const std::filesystem::path& scratch) {
    {
        // The inner scope closes the store before the file is read, so the values have been
        // written out by then. The 400 texts of 500 bytes come to 200000 bytes, far more than one
        // page.
        auto store = SqlitePreferenceStore::Open(scratch);
        for (int i = 0; i < 400; ++i)
            store->SetString("key" + std::to_string(i), std::string(500, 'a' + i % 26));
    }
    std::string bytes = ReadFileBytes(scratch);
    // Multiplies before dividing to lose less to rounding. The start of the file survives the cut,
    // so it still carries SQLite's header and the damage lies in the missing pages.
    bytes.resize(bytes.size() * 2 / 5);
    return bytes;
}

// A healthy SQLite file that some other program wrote.
std::string ForeignDatabase(const std::filesystem::path& scratch) {
    // Valid SQLite that must still be refused: the store recognises its own file by the tables in
    // it, and "scores" is not one of them.
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores "
                 "VALUES('mina', 3)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadFileBytes(scratch);
}

// Lists the main files that were set aside. Their -wal and -shm companions are left out so that
// one damaged store counts once.
std::vector<std::filesystem::path> DamagedFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        if (name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
            out.push_back(e.path());
    }
    // Directory order is unspecified, so sorting keeps the result stable.
    std::sort(out.begin(), out.end());
    return out;
}

// The content comes from a function because some cases must first build a real database, which
// needs a scratch path inside the running test's folder.
struct DamageCase {
    const char* name;
    std::function<std::string(const std::filesystem::path& scratch)> bytes;
    std::string reason;  // empty: SQLite's own words, not checked
    std::string wal;     // a -wal file lying beside the damaged file, if any
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsCorruption : public ::testing::TestWithParam<DamageCase> {
  protected:
    TempFolder folder;
    std::filesystem::path file = folder / "prefs.db";
};

TEST_P(PrefsCorruption, DamagedFileIsKeptAndTheGameStartsEmpty) {
    const DamageCase& c = GetParam();
    // The scratch file stays in the same folder, but its name lacks the "prefs.db.damaged-" prefix
    // and so it is not counted below.
    const std::string original = c.bytes(folder / "scratch.db");
    WriteFileBytes(file, original);
    if (!c.wal.empty()) WriteFileBytes(folder / "prefs.db-wal", c.wal);

    LogCapture log;
    auto store = SqlitePreferenceStore::Open(file);

    const auto damaged = DamagedFiles(folder.Path());
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(ReadFileBytes(damaged[0]), original);
    if (!c.wal.empty()) {
        // The WAL must move along under the matching name, because SQLite looks for it at the
        // database path plus "-wal". Left behind, it would lie beside the fresh store.
        EXPECT_EQ(ReadFileBytes(damaged[0].string() + "-wal"), c.wal);
    }

    const auto errors = log.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Built from the name found on disk, since the part after "damaged-" is not known beforehand.
    // This also proves that the log points to the file that really exists.
    const std::string expected = "PreferenceStore: cannot read " + file.string() +
                                 "; the game starts with an empty store and the damaged file "
                                 "was kept as " +
                                 damaged[0].string() + " (";
    EXPECT_TRUE(errors[0].starts_with(expected)) << errors[0];
    if (!c.reason.empty()) {
        EXPECT_EQ(errors[0], expected + c.reason + ")");
    }

    // The replacement must be a store that saves to disk, not a fallback in memory, so a value is
    // written and read back through a second open.
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->All().empty());
    store->SetInt("LanguageIndex", 2);
    store->Commit();
    // Closes the store before the same path is opened again.
    store.reset();

    LogCapture reopenLog;
    EXPECT_EQ(SqlitePreferenceStore::Open(file)->GetInt("LanguageIndex"), 2);
    EXPECT_TRUE(reopenLog.Messages(LogLevel::Error).empty());
    // Still one: the fresh file was accepted on reopening and not set aside in turn.
    EXPECT_EQ(DamagedFiles(folder.Path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsCorruption,
    ::testing::Values(DamageCase{"Garbage", [](const auto&) { return Garbage(8192); },
                                 "file is not a database", ""},
                      DamageCase{"GarbageWithWal", [](const auto&) { return Garbage(8192); },
                                 "file is not a database", Garbage(4000)},
                      DamageCase{"Truncated", TruncatedStore, "", ""},
                      DamageCase{"ForeignDatabase", ForeignDatabase, "unknown tables in the file",
                                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsCorruptionAgain, ASecondDamagedFileNeverReplacesTheFirst) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    WriteFileBytes(file, "first damaged file");
    SqlitePreferenceStore::Open(file).reset();
    // Clears away the fresh store that the first open left at this path, so the second round again
    // starts from nothing but damaged bytes.
    std::filesystem::remove(file);
    WriteFileBytes(file, "second damaged file");
    SqlitePreferenceStore::Open(file).reset();

    // Both within the same second usually: the second name gets a suffix.
    const auto damaged = DamagedFiles(folder.Path());
    ASSERT_EQ(damaged.size(), 2u);
    std::vector<std::string> contents = {ReadFileBytes(damaged[0]), ReadFileBytes(damaged[1])};
    // Sorted by content because the order of the two names is not part of the promise; what
    // matters is that both texts survive.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damaged file", "second damaged file"}));
}

}  // namespace
}  // namespace engine
