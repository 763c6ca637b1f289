// Undoing a failed step puts back exactly what the step changed and writes nothing
// else: a purchase that reached the file meanwhile survives the undo.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PreferenceSnapshot.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/engine/storage/PrefEntryPrinter.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

TEST(PreferenceSnapshot, RestoreUndoesEveryKindOfChange) {
    MemoryPreferenceStore store;
    store.SetInt("PlayerGem", 40);
    store.SetString("playerName_Book7", "Mina");
    store.SetFloat("BGMVolume", 0.5f);
    store.SetInt("untouched", 1);
    const auto before = store.All();
    const PreferenceSnapshot snapshot(store);

    store.SetInt("PlayerGem", 35);                // changed
    store.DeleteKey("playerName_Book7");          // deleted
    store.SetString("BGMVolume", "0.5");          // same bits as text: another type
    store.SetInt("chapterProgress_Book7Ch1", 4);  // added
    snapshot.Restore(store);

    EXPECT_EQ(store.All(), before);
    EXPECT_EQ(store.CommitCount(), 1);
}

TEST(PreferenceSnapshot, RestoreWritesOnlyTheKeysThatChanged) {
    enginetest::TempFolder folder;
    const auto file = folder / "prefs.db";
    auto store = SqlitePreferenceStore::Open(file);
    store->SetInt("PlayerGem", 40);
    store->Commit();
    const PreferenceSnapshot snapshot(*store);
    store->SetInt("PlayerGem", 35);
    store->SetInt("LanguageIndex", 2);
    store->Commit();

    // A purchase written to the file by another connection while the step ran.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "INSERT INTO prefs(key, type, value) "
                           "VALUES('purchasedChoice_Book7Ch1gala', 0, 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    snapshot.Restore(*store);
    store.reset();
    EXPECT_EQ(SqlitePreferenceStore::Open(file)->All(),
              (std::vector<PrefEntry>{{"PlayerGem", PrefType::Int, 40, 0, ""},
                                      {"purchasedChoice_Book7Ch1gala", PrefType::Int, 1, 0, ""}}));
}

}  // namespace
}  // namespace engine
