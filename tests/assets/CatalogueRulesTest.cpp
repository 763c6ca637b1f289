// The game's publishing rules against its built content: every figure under "spine"
// and its number, every remote picture under its kind and name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/assets/CataloguePublisher.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Collects the catalogue entries from the built content using the rules file in the source tree,
// then compares the keys of each expected file. The expected files are found by walking the source
// folders, so a picture added there is checked without touching the test, and one that the build
// or the rules miss fails. Both environment variables must be set before the test runs.
TEST(CatalogueRulesTest, FiguresAndRemotePicturesGetTheirKeys) {
    const fs::path source = std::getenv("STORYGAME_SOURCE");
    const fs::path built = fs::path(std::getenv("STORYGAME_BUILD")) / "content";
    auto rules = engine::ParseKeyRules(
        enginetest::ReadFileBytes(source / "content/remote/catalogue.rules.json"),
        "catalogue.rules.json");
    ASSERT_TRUE(rules);
    auto entries = engine::CollectEntries(built, *rules);
    ASSERT_TRUE(entries);
    std::map<std::string, std::vector<std::string>> keysByFile;
    // The lookups below use operator[], so a file with no entry yields an empty key list and fails
    // its comparison with a readable message.
    for (const auto& e : *entries) keysByFile[e.file] = e.keys;

    // Keys are text, so the numbers are strings; a new figure has to be added here to be checked.
    const std::map<std::string, std::string> numbers = {
        {"heroine", "1"}, {"ethan", "2"}, {"leo", "3"}, {"mia", "4"}, {"ivy", "5"}};
    for (const auto& [figure, number] : numbers) {
        EXPECT_EQ(keysByFile["Characters/" + figure + "/" + figure + ".skel.json"],
                  (std::vector<std::string>{"spine", number}))
            << figure;
        // Its pictures come with it: the same two keys.
        for (const auto& file : fs::directory_iterator(source / "content/Characters" / figure)) {
            // The source holds .svg drawings while the built content is expected to hold .png
            // files of the same stem, so leo's x.svg is looked up as Characters/leo/x.png.
            if (file.path().extension() != ".svg") continue;
            const std::string png =
                "Characters/" + figure + "/" + file.path().stem().string() + ".png";
            EXPECT_EQ(keysByFile[png], (std::vector<std::string>{"spine", number})) << png;
        }
    }
    // The folder's name doubles as the first key: remote/bg/beach.png would need "bg" and "beach",
    // in that order.
    for (const std::string kind : {"bg", "vfx", "phoneicon"}) {
        for (const auto& file : fs::directory_iterator(source / "content/remote" / kind)) {
            const std::string name = file.path().stem().string();
            EXPECT_EQ(keysByFile["remote/" + kind + "/" + name + ".png"],
                      (std::vector<std::string>{kind, name}))
                << kind << "/" << name;
        }
    }
}

}  // namespace
