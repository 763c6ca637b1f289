/*
 * Checks how catalogue JSON is read and written, and which faults cost one entry and which the
 * whole file. ParseCatalogue hands back contents, warnings and an error separately: a bad entry is
 * dropped with a warning while the rest stays usable. The last test takes the same faults through
 * the client, where they appear in the log behind the prefix "AssetCatalogue: ".
 */
#include <gtest/gtest.h>

#include "engine/assets/CatalogueJson.h"
#include "engine/core/Log.h"
#include "tests/engine/assets/CatalogueFixture.h"

namespace engine {
namespace {

// Has the required form of 64 hex digits; no content file is read here, so it need not match one.
// The parentheses matter: braces would make a string of two characters, code 64 and 'a'.
const std::string kHash(64, 'a');

std::string EntryJson(std::string_view fields) {
    return "{" + std::string(fields) + "}";
}

// The outer braces are left to EntryJson because fmt would read them as placeholders. Both
// arguments go into the JSON unescaped, so a caller must escape them itself.
std::string GoodFields(std::string_view name, std::string_view file) {
    return fmt::format(
        R"("name": "{}", "keys": ["bg", "{}"], "file": "{}", "size": 10, "sha256": "{}", "type": "image")",
        name, name, file, kHash);
}

// The warning holds only the middle of the message; the test adds the file and entry before it and
// "; skipped" after it.
struct BadEntryCase {
    const char* name;
    std::string json;
    std::string warning;
};

TEST(CatalogueFile, BadEntriesAreSkippedNamingFileAndEntry) {
    // Each case breaks one field, so exactly one warning is due, and every entry is named "a"
    // because the expected text says so. In the backslash case four backslashes in the source are
    // two in the JSON and one in the parsed path, which the warning then shows.
    const BadEntryCase cases[] = {
        {"escaping path", EntryJson(GoodFields("a", "../secret.png")),
         "has file path '../secret.png' that leaves the source folder"},
        {"absolute path", EntryJson(GoodFields("a", "/etc/passwd")),
         "has file path '/etc/passwd' that leaves the source folder"},
        {"backslash", EntryJson(GoodFields("a", "remote\\\\bg.png")),
         "has file path 'remote\\bg.png' that leaves the source folder"},
        {"no keys",
         EntryJson(fmt::format(
             R"("name": "a", "keys": [], "file": "a.png", "size": 1, "sha256": "{}", "type": "image")",
             kHash)),
         "has no keys"},
        {"short hash",
         EntryJson(
             R"("name": "a", "keys": ["k"], "file": "a.png", "size": 1, "sha256": "abc", "type": "image")"),
         "has no \"sha256\" of 64 hex digits"},
        {"negative size",
         EntryJson(fmt::format(
             R"("name": "a", "keys": ["k"], "file": "a.png", "size": -1, "sha256": "{}", "type": "image")",
             kHash)),
         "has no \"size\" of zero or more bytes"},
        {"unknown type",
         EntryJson(fmt::format(
             R"("name": "a", "keys": ["k"], "file": "a.png", "size": 1, "sha256": "{}", "type": "movie")",
             kHash)),
         "has no \"type\" of image, skeleton, data or audio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The good entry comes first, at index 0, so the bad one is reported as "entry 1": entries
        // are counted from zero.
        const std::string json = "{\"version\": \"7\", \"entries\": [" +
                                 EntryJson(GoodFields("beach", "remote/bg/beach.png")) + ", " +
                                 c.json + "]}";
        auto parse = ParseCatalogue(json, "remote/catalogue.json");
        ASSERT_TRUE(parse.contents);
        EXPECT_EQ(parse.contents->version, "7");
        ASSERT_EQ(parse.contents->entries.size(), 1u);
        EXPECT_EQ(parse.contents->entries[0].file, "remote/bg/beach.png");
        EXPECT_EQ(parse.warnings, std::vector<std::string>{"remote/catalogue.json: entry 1 ('a') " +
                                                           c.warning + "; skipped"});
    }
}

TEST(CatalogueFile, WrittenCatalogueReadsBackTheSame) {
    // The values are picked to strain the writer: quotes in the version, a line break and a
    // non-ASCII letter in a name, and a size of 0, the smallest allowed.
    CatalogueContents contents{"1.0 \"beta\"", {}};
    contents.entries.push_back({"heroine",
                                {"spine", "1"},
                                "Characters/heroine/heroine.skel.json",
                                13,
                                std::string(64, 'f'),
                                AssetType::Skeleton});
    contents.entries.push_back({"m\u00e9lodie\n",
                                {"audio"},
                                "Sounds/m\u00e9lodie.ogg",
                                0,
                                std::string(64, '0'),
                                AssetType::Audio});
    auto parse = ParseCatalogue(CatalogueToJson(contents), "c.json");
    ASSERT_TRUE(parse.contents) << parse.error;
    EXPECT_TRUE(parse.warnings.empty());
    EXPECT_EQ(parse.contents->version, contents.version);
    ASSERT_EQ(parse.contents->entries.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& a = parse.contents->entries[i];
        const auto& b = contents.entries[i];
        // Compares six fields at once as tuples of references, so the entry type needs no equality
        // operator. A new field must be added to both lists to be covered.
        EXPECT_EQ(std::tie(a.name, a.keys, a.file, a.size, a.sha256, a.type),
                  std::tie(b.name, b.keys, b.file, b.size, b.sha256, b.type));
    }
}

// Gives these tests a suite name of their own, since TEST_F takes the suite's name from the class.
class CatalogueFileInitialize : public enginetest::CatalogueFixture {};

TEST_F(CatalogueFileInitialize, LogsSkippedEntriesAndFailsOnAnUnusableFile) {
    // Written by hand because the fixture's Initialize would overwrite catalogue.json with its own
    // entries. The path has a "." segment, which is refused although it would resolve inside the
    // folder.
    enginetest::WriteFileBytes(content / "catalogue.json",
                               "{\"entries\": [" + EntryJson(GoodFields("x", "a/./b.png")) + "]}");
    LogCapture log;
    // Succeeds even though its one entry is skipped and "version" is absent: an empty catalogue is
    // still a usable one.
    EXPECT_TRUE(
        Wait(catalogue.Initialize(std::make_shared<FolderAssetSource>(content), "catalogue.json")));
    EXPECT_EQ(
        log.Messages(LogLevel::Warning),
        std::vector<std::string>{"AssetCatalogue: catalogue.json: entry 0 ('x') has file path "
                                 "'a/./b.png' that leaves the source folder; skipped"});
    EXPECT_TRUE(catalogue.Entries().empty());

    AssetCatalogue second{world};
    log.Clear();
    enginetest::WriteFileBytes(content / "broken.json", "{\"entries\": [");
    EXPECT_FALSE(
        Wait(second.Initialize(std::make_shared<FolderAssetSource>(content), "broken.json")));
    ASSERT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    // Only the start is compared, as the rest is the JSON parser's own description. The size check
    // above must stop the test first, or [0] could index an empty list.
    EXPECT_TRUE(log.Messages(LogLevel::Error)[0].starts_with(
        "AssetCatalogue: broken.json is not valid JSON: "));
    // The same client is initialized again after its failure. No outside.json is created: the path
    // itself is refused, and that is reported as a failed read.
    EXPECT_FALSE(
        Wait(second.Initialize(std::make_shared<FolderAssetSource>(content), "../outside.json")));
    EXPECT_TRUE(
        log.Contains("AssetCatalogue: cannot read ../outside.json: refused path outside the source "
                     "folder: ../outside.json"));
}

}  // namespace
}  // namespace engine
