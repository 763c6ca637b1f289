/*
 * Covers the path from a content folder to a published catalogue: rules are parsed from JSON,
 * their glob patterns matched against relative paths, and names and keys filled in from the
 * captured parts. The lower tests call the matcher and a single rule directly, the upper ones
 * publish whole folders and parse the text again to inspect it. The last two go through RunPublish
 * with command-line arguments, where exit code 0 means written, 1 a failed publish and 2 wrong
 * usage.
 */
#include <gtest/gtest.h>

#include "engine/assets/CatalogueJson.h"
#include "engine/assets/CataloguePublisher.h"
#include "engine/assets/CatalogueSignature.h"
#include "engine/assets/Sha256.h"
#include "engine/core/Log.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using enginetest::ReadFileBytes;
using enginetest::TempFolder;
using enginetest::WriteFileBytes;

// The order of the rules counts. The heroine's file also fits the second pattern, whose table
// knows only "ethan", so her own rule has to come first or the publish would fail. {1} is the text
// of the first wildcard, so remote/bg/beach.png gets the keys "bg" and "beach". {folder} is the
// innermost folder: Sounds/music/calm/theme.ogg is named "calm-theme".
const char* kRules = R"([
  {"match": "Characters/heroine/heroine.skel.json", "keys": ["spine", "1"], "type": "skeleton"},
  {"match": "Characters/*/*.skel.json", "keys": ["spine", "{number}"], "type": "skeleton",
   "values": {"number": {"ethan": "2"}}},
  {"match": "remote/*/*.png", "keys": ["{1}", "{name}"], "type": "image"},
  {"match": "remote/data/*.json", "name": "AssetsPrefab", "keys": ["AssetsPrefabKey"], "type": "data"},
  {"match": "Sounds/**/*.ogg", "name": "{folder}-{name}", "keys": ["audio"], "type": "audio"}
])";

// Published: every rule's kind of file. Left out: hidden files, unmatched files.
const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"remote/bg/beach.png", "beach"},
    {"remote/vfx/rain.png", "rain"},
    {"remote/data/AssetsPrefab.json", "{}"},
    {"Characters/heroine/heroine.skel.json", "h"},
    {"Characters/ethan/ethan.skel.json", "e"},
    {"Sounds/music/calm/theme.ogg", "ogg"},
    {"remote/bg/.beach.png.tmp", "partial"},
    {".git/config", "x"},
    {"notes.txt", "not content"},
};

// Creating the files in the opposite order may make the file system list them differently, which
// the published text must not reflect. Works on a copy because kFiles is const.
void WriteFolder(const std::filesystem::path& root, bool reversed) {
    auto files = kFiles;
    if (reversed) std::reverse(files.begin(), files.end());
    for (const auto& [path, bytes] : files) WriteFileBytes(root / path, bytes);
}

TEST(CataloguePublish, FollowsTheRulesAndIsDeterministic) {
    TempFolder temp;
    WriteFolder(temp / "a", false);
    WriteFolder(temp / "b", true);
    auto rules = ParseKeyRules(kRules, "rules.json");
    ASSERT_TRUE(rules);

    auto text = PublishCatalogue(temp / "a", *rules, "");
    ASSERT_TRUE(text);
    // Both folders hold the same files, so the texts must agree byte for byte, including the
    // version worked out from the content.
    EXPECT_EQ(PublishCatalogue(temp / "b", *rules, ""), text);
    auto parse = ParseCatalogue(*text, "out");
    ASSERT_TRUE(parse.contents) << parse.error;
    EXPECT_TRUE(parse.warnings.empty());
    EXPECT_TRUE(parse.contents->version.starts_with("content-"));
    // "content-" is 8 characters long and 12 more follow it.
    EXPECT_EQ(parse.contents->version.size(), 8u + 12u);

    struct Expected {
        std::string name, file;
        std::vector<std::string> keys;
        AssetType type;
    };
    // Six of the nine files, sorted by path and not by name. The comparison is by character code,
    // so the capitals of "Characters" and "Sounds" come before "remote".
    const std::vector<Expected> expected = {
        {"ethan", "Characters/ethan/ethan.skel.json", {"spine", "2"}, AssetType::Skeleton},
        {"heroine", "Characters/heroine/heroine.skel.json", {"spine", "1"}, AssetType::Skeleton},
        {"calm-theme", "Sounds/music/calm/theme.ogg", {"audio"}, AssetType::Audio},
        {"beach", "remote/bg/beach.png", {"bg", "beach"}, AssetType::Image},
        {"AssetsPrefab", "remote/data/AssetsPrefab.json", {"AssetsPrefabKey"}, AssetType::Data},
        {"rain", "remote/vfx/rain.png", {"vfx", "rain"}, AssetType::Image},
    };
    const auto& entries = parse.contents->entries;
    // Stops the test on a difference in length, since the loop indexes both lists by the same i.
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].file);
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].file, expected[i].file);
        EXPECT_EQ(entries[i].keys, expected[i].keys);
        EXPECT_EQ(entries[i].type, expected[i].type);
        const auto bytes = ReadFileBytes(temp / "a" / entries[i].file);
        EXPECT_EQ(entries[i].size, static_cast<int64_t>(bytes.size()));
        EXPECT_EQ(entries[i].sha256, Sha256Hex(bytes));
    }

    // New bytes, new version; an explicit version is kept as given.
    WriteFileBytes(temp / "b/remote/bg/beach.png", "beach v2");
    // Only the bytes of one file differ from folder a, not its path, so a changed version shows
    // that content takes part in it. The empty last argument asks for a derived version.
    auto changed = ParseCatalogue(*PublishCatalogue(temp / "b", *rules, ""), "out");
    EXPECT_NE(changed.contents->version, parse.contents->version);
    EXPECT_EQ(ParseCatalogue(*PublishCatalogue(temp / "a", *rules, "1.5"), "out").contents->version,
              "1.5");
}

TEST(CataloguePublish, GlobPatterns) {
    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
        std::vector<std::string> captures;
    };
    const Case cases[] = {
        {"remote/bg/*.png", "remote/bg/beach.png", true, {"beach"}},
        {"remote/bg/*.png", "remote/bg/sub/beach.png", false, {}},
        {"remote/*/*.png", "remote/vfx/rain.png", true, {"vfx", "rain"}},
        {"remote/bg/?.png", "remote/bg/a.png", true, {"a"}},
        {"remote/bg/?.png", "remote/bg/ab.png", false, {}},
        {"**/*.ogg", "theme.ogg", true, {"", "theme"}},
        {"Sounds/**/*.ogg", "Sounds/a/b/theme.ogg", true, {"a/b", "theme"}},
        {"Sounds/**", "Sounds/a/b.ogg", true, {"a/b.ogg"}},
        {"a.png", "a.pngx", false, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> captures;
        EXPECT_EQ(GlobMatch(c.pattern, c.path, &captures), c.matches) << c.pattern << " " << c.path;
        // What a failed match leaves in the captures is not part of the contract, so they are
        // compared only after a match.
        if (c.matches) {
            EXPECT_EQ(captures, c.captures) << c.pattern;
        }
    }
}

TEST(CataloguePublish, ValuesAreLookedUpByTheChosenPlaceholder) {
    // "lookup" decides which part of the path is searched for in the "values" tables. For
    // Characters/mia/eyes_open.png the first rule looks up the folder, "mia", and gets "4"; the
    // name, "eyes_open", is not in the table. The second rule looks up the file name with its
    // extension, "a.png".
    auto rules = ParseKeyRules(R"([
      {"match": "Characters/*/*.png", "name": "{folder}/{name}", "keys": ["spine", "{number}"],
       "type": "image", "lookup": "folder", "values": {"number": {"mia": "4"}}},
      {"match": "x/*.png", "keys": ["{kind}"], "type": "image", "lookup": "file",
       "values": {"kind": {"a.png": "first"}}}])",
                               "r.json");
    ASSERT_TRUE(rules);
    std::string error;
    auto mia = ApplyRule(rules->rules[0], "Characters/mia/eyes_open.png", error);
    ASSERT_TRUE(mia) << error;
    EXPECT_EQ(mia->name, "mia/eyes_open");
    EXPECT_EQ(mia->keys, (std::vector<std::string>{"spine", "4"}));
    EXPECT_EQ(ApplyRule(rules->rules[1], "x/a.png", error)->keys,
              std::vector<std::string>{"first"});
    // The pattern matches, but "leo" is not in the table. The result is then empty, and the
    // message names the file, the rule, the value and the placeholder.
    EXPECT_FALSE(ApplyRule(rules->rules[0], "Characters/leo/body.png", error));
    EXPECT_EQ(error,
              "Characters/leo/body.png: rule 'Characters/*/*.png' has no \"values\" entry "
              "for 'leo' in 'number'");
}

TEST(CataloguePublish, BadRulesFailWithAClearMessage) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each row has one fault, found while the rules are parsed and before any file is looked at.
    // Rules are counted from zero. "{2}" is refused because "*.png" has a single wildcard, so only
    // {1} exists, and "{number}" because there is no "values" table to define it.
    const Case cases[] = {
        {R"([{"keys": ["bg"], "type": "image"}])", "KeyRules: r.json: rule 0 has no \"match\""},
        {R"([{"match": "*.png", "keys": [], "type": "image"}])",
         "KeyRules: r.json: rule 0 ('*.png') has no \"keys\" list"},
        {R"([{"match": "*.png", "keys": ["bg"], "type": "picture"}])",
         "KeyRules: r.json: rule 0 ('*.png') has no \"type\" of image, skeleton, data or audio"},
        {R"([{"match": "*.png", "keys": ["{number}"], "type": "image"}])",
         "KeyRules: r.json: rule 0 ('*.png') '{number}' uses {number}, which is neither built in "
         "nor in \"values\""},
        {R"([{"match": "*.png", "keys": ["{2}"], "type": "image"}])",
         "KeyRules: r.json: rule 0 ('*.png') '{2}' uses {2} but \"match\" has 1 wildcards"},
        {R"([{"match": "*.png", "keys": ["bg{"], "type": "image"}])",
         "KeyRules: r.json: rule 0 ('*.png') 'bg{' has a '{' without a placeholder name and '}'"},
        {R"({"match": "*.png"})", "KeyRules: r.json is not a list of rules"},
        {R"([{"match": "*.png", "keys": ["bg"], "type": "image", "lookup": "path"}])",
         "KeyRules: r.json: rule 0 ('*.png') has \"lookup\" 'path', not name, folder or file"},
    };
    for (const auto& c : cases) {
        // A new capture for each row, so the list holds that row's message and none from the rows
        // before.
        LogCapture log;
        EXPECT_FALSE(ParseKeyRules(c.json, "r.json")) << c.json;
        EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{c.error});
    }

    // A character missing from the rule's table stops the publish instead of leaving it out.
    TempFolder temp;
    WriteFileBytes(temp / "Characters/mia/mia.skel.json", "m");
    // Parsing succeeds because "number" does have a table. That "mia" is missing from it comes out
    // only when the rule is applied to her file.
    auto rules =
        ParseKeyRules(R"([{"match": "Characters/*/*.skel.json", "keys": ["spine", "{number}"],
        "type": "skeleton", "values": {"number": {"ethan": "2"}}}])",
                      "r.json");
    ASSERT_TRUE(rules);
    LogCapture log;
    EXPECT_FALSE(PublishCatalogue(temp.Path(), *rules, ""));
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{"Publish: Characters/mia/mia.skel.json: rule "
                                       "'Characters/*/*.skel.json' has no \"values\" entry for "
                                       "'mia' in 'number'"});
}

TEST(CataloguePublish, RunPublishWritesTheCatalogue) {
    TempFolder temp;
    WriteFolder(temp / "content", false);
    WriteFileBytes(temp / "rules.json", kRules);
    // The output lies inside the published folder, so the second run finds it there. No rule
    // matches catalogue.json, so it is not listed and the count stays at six.
    const auto out = (temp / "content/catalogue.json").string();
    EXPECT_EQ(RunPublish({(temp / "content").string(), (temp / "rules.json").string(), out, "2.0"}),
              0);
    auto parse = ParseCatalogue(ReadFileBytes(out), "catalogue.json");
    ASSERT_TRUE(parse.contents);
    EXPECT_EQ(parse.contents->version, "2.0");
    EXPECT_EQ(parse.contents->entries.size(), 6u);
    // Publishing again over its own output gives the same file.
    EXPECT_EQ(RunPublish({(temp / "content").string(), (temp / "rules.json").string(), out, "2.0"}),
              0);
    // Writing the parsed contents out again must give the same bytes as the file, which ties
    // RunPublish to the format of CatalogueToJson.
    EXPECT_EQ(ReadFileBytes(out), CatalogueToJson(*parse.contents));

    LogCapture log;
    // Too few arguments is a usage error, 2. In the next call the arguments are well formed but
    // the rules file does not exist, which is a failure, 1.
    EXPECT_EQ(RunPublish({"only-one"}), 2);
    EXPECT_EQ(RunPublish({(temp / "content").string(), (temp / "missing.json").string(), out}), 1);
}

TEST(CataloguePublish, RunPublishWritesASignedSiteAServerCanServe) {
    TempFolder temp;
    WriteFolder(temp / "content", false);
    WriteFileBytes(temp / "rules.json", kRules);
    std::string error;
    auto keys = GenerateSigningKeyPair(error);
    ASSERT_TRUE(keys) << error;
    WriteFileBytes(temp / "private.pem", keys->privatePem);
    const std::string content = (temp / "content").string(), rules = (temp / "rules.json").string();
    // Outside the content folder, as --files requires: the listed files are copied next to the
    // catalogue, under the same relative paths.
    const std::string out = (temp / "site/catalogue.json").string();
    // The options follow the three required paths directly. The optional version is left out, so
    // it is derived from the content, as in the comparison with PublishCatalogue below.
    ASSERT_EQ(
        RunPublish({content, rules, out, "--sign", (temp / "private.pem").string(), "--files"}), 0);

    const std::string text = ReadFileBytes(out);
    // The signature sits beside the catalogue with ".sig" added to its name and covers the exact
    // text, so the file is verified as read and not after parsing and rewriting.
    EXPECT_TRUE(VerifyCatalogue(text, ReadFileBytes(out + ".sig"), keys->publicPem, error))
        << error;
    auto parse = ParseCatalogue(text, "catalogue.json");
    ASSERT_TRUE(parse.contents);
    for (const auto& e : parse.contents->entries)
        EXPECT_EQ(ReadFileBytes(temp / "site" / e.file), ReadFileBytes(temp / "content" / e.file))
            << e.file;
    // The same catalogue as without the copies and the signature.
    EXPECT_EQ(text, *PublishCatalogue(temp / "content", *ParseKeyRules(kRules, "rules"), ""));

    LogCapture log;
    EXPECT_EQ(RunPublish({content, rules, out, "--unknown"}), 2);
    EXPECT_EQ(RunPublish({content, rules, out, "--sign", (temp / "none.pem").string()}), 1);
    // The rules file exists and can be read, so this gets past the check that stopped none.pem and
    // fails when its text is taken as a key.
    EXPECT_EQ(RunPublish({content, rules, out, "--sign", rules}), 1);  // not a key
    EXPECT_EQ(RunPublish({content, rules, (temp / "content/catalogue.json").string(), "--files"}),
              1);
    // One message for each of the four calls, in the order they were made. The end of the third is
    // OpenSSL's own error text, matched word for word.
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{
                  "usage: publish FOLDER RULES OUT [VERSION] [--sign KEY] [--files]",
                  "Publish: cannot read the signing key " + (temp / "none.pem").string(),
                  "Publish: cannot sign with " + rules +
                      ": not a PEM private key: error:1E08010C:DECODER routines::unsupported",
                  "Publish: --files needs a catalogue outside the published folder " + content}));
}

}  // namespace
}  // namespace engine
