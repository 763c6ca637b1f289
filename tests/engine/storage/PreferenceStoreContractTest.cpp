// Behaviour every PreferenceStore shares, run against each implementation.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <functional>
#include <memory>

#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using enginetest::TempFolder;

// One implementation under test. The name becomes the suffix of the test names, so it must be
// unique and made of letters, digits or underscores.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<PreferenceStore>(const std::filesystem::path&)> open;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// StoreKind.
void PrintTo(const StoreKind& kind, std::ostream* os) {
    *os << kind.name;
}

// Adding an entry here runs the whole contract against another implementation; the memory store
// ignores the path it is given.
const StoreKind kKinds[] = {
    {"Memory",
     [](const std::filesystem::path&) -> std::unique_ptr<PreferenceStore> {
         return std::make_unique<MemoryPreferenceStore>();
     }},
    {"Sqlite",
     [](const std::filesystem::path& file) -> std::unique_ptr<PreferenceStore> {
         return SqlitePreferenceStore::Open(file);
     }},
};

class PrefsContract : public ::testing::TestWithParam<StoreKind> {
  protected:
    // Declared before the store, which needs the path to open and is destroyed first, while the
    // folder object still exists.
    TempFolder folder;
    std::unique_ptr<PreferenceStore> store = GetParam().open(folder / "prefs.db");
};

TEST_P(PrefsContract, MissingKeysAnswerTheDefault) {
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetInt("missing", -1), -1);
    EXPECT_EQ(store->GetFloat("missing"), 0.0f);
    EXPECT_EQ(store->GetFloat("missing", 1.0f), 1.0f);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetString("missing", "avatar1"), "avatar1");
    EXPECT_FALSE(store->HasKey("missing"));
    // Asking for a missing key with a default must not store that default.
    EXPECT_TRUE(store->All().empty());
}

TEST_P(PrefsContract, EachTypeReadsBackAndOtherTypesAnswerTheirDefault) {
    store->SetInt("int", INT32_MIN);
    store->SetFloat("float", 0.25f);
    // Nine bytes with a two-byte UTF-8 letter and a NUL inside: a store that treats text as a C
    // string would return just the first five.
    store->SetString("text", std::string("caf\xC3\xA9\0end", 9));
    store->SetString("empty", "");

    EXPECT_EQ(store->GetInt("int", 7), INT32_MIN);
    EXPECT_EQ(store->GetFloat("float", 7), 0.25f);
    EXPECT_EQ(store->GetString("text", "x"), std::string("caf\xC3\xA9\0end", 9));
    // An empty text is a stored value, not a missing one.
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "default"), "");

    // Reading with the wrong type answers the caller's default, as on the phones.
    EXPECT_EQ(store->GetFloat("int", 9.5f), 9.5f);
    EXPECT_EQ(store->GetString("int", "d"), "d");
    EXPECT_EQ(store->GetInt("float", 3), 3);
    EXPECT_EQ(store->GetString("float", "d"), "d");
    EXPECT_EQ(store->GetInt("text", 3), 3);
    EXPECT_EQ(store->GetFloat("text", 9.5f), 9.5f);
}

TEST_P(PrefsContract, SettingAnotherTypeReplacesTheValue) {
    store->SetInt("k", 5);
    store->SetString("k", "five");
    // A key holds one value whatever its type, so the earlier int is gone and not hidden behind
    // the text.
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k"), "five");
    store->SetFloat("k", 5.5f);
    EXPECT_EQ(store->GetString("k", "gone"), "gone");
    EXPECT_EQ(store->GetFloat("k"), 5.5f);

    auto all = store->All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].type, PrefType::Float);
    EXPECT_EQ(all[0].f, 5.5f);
}

TEST_P(PrefsContract, DeleteKeyAndDeleteAll) {
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->SetFloat("c", 3);

    store->DeleteKey("a");
    // Deleting a key that was never set does nothing and leaves the others alone.
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", -1), -1);
    EXPECT_TRUE(store->HasKey("b"));

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_TRUE(store->All().empty());

    // The store stays usable after being emptied, and a key deleted earlier can be set again.
    store->SetInt("a", 4);
    EXPECT_EQ(store->GetInt("a"), 4);
}

TEST_P(PrefsContract, AllListsEveryValueSortedByKeyBytes) {
    // Upper case before lower case, and UTF-8 (lead bytes >= 0xC2) after ASCII.
    store->SetInt("b", 2);
    store->SetString("\xC3\xA9t\xC3\xA9", "summer");
    store->SetFloat("B", 1.5f);
    store->SetInt("a", 1);
    // The empty key is a valid key and sorts before the rest.
    store->SetInt("", 0);

    auto all = store->All();
    std::vector<std::string> keys;
    for (const auto& e : all) keys.push_back(e.key);
    // The first bytes are 0x42, 0x61, 0x62 and 0xC3. Comparing them as signed chars would put 0xC3
    // first, and a locale-aware order could mix the cases.
    EXPECT_EQ(keys, (std::vector<std::string>{"", "B", "a", "b", "\xC3\xA9t\xC3\xA9"}));
    EXPECT_EQ(all[1], (PrefEntry{"B", PrefType::Float, 0, 1.5f, ""}));
    // Fields that belong to the other types are expected to be zero or empty.
    EXPECT_EQ(all[4], (PrefEntry{"\xC3\xA9t\xC3\xA9", PrefType::String, 0, 0, "summer"}));
}

// The generator turns the index in the test name into the store's name, such as
// Prefs/PrefsContract.DeleteKeyAndDeleteAll/Sqlite.
INSTANTIATE_TEST_SUITE_P(Prefs, PrefsContract, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts calls, not changes: the second commit has nothing new to save and still counts.
TEST(PrefsMemory, CommitOnlyCounts) {
    MemoryPreferenceStore store;
    store.SetInt("a", 1);
    store.Commit();
    store.Commit();
    EXPECT_EQ(store.CommitCount(), 2);
    EXPECT_EQ(store.GetInt("a"), 1);
}

}  // namespace
}  // namespace engine
