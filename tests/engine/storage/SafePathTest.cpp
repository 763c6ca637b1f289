/*
 * Feeds a table of relative names to ResolveInside and checks each answer: a plain name comes back
 * joined to the root, while a name that climbs out, is absolute, or carries empty or dot parts, a
 * backslash or a NUL comes back empty.
 */
#include <gtest/gtest.h>

#include "engine/storage/SafePath.h"

namespace engine {
namespace {

struct PathCase {
    // A std::string rather than a char pointer, so a name with a NUL inside keeps its full length:
    // the last case is 3 bytes, not just "a".
    std::string relative;
    const char* expected;  // nullptr: refused
};

TEST(StorageSafePath, ResolvesPlainNamesAndRefusesEverythingElse) {
    const std::filesystem::path root = "/game/content";
    const PathCase cases[] = {
        {"a/b.png", "/game/content/a/b.png"},
        {"cover.png", "/game/content/cover.png"},
        {"books/1001/chapter 1.txt", "/game/content/books/1001/chapter 1.txt"},
        {"...", "/game/content/..."},  // an odd but legal name
        {".hidden", "/game/content/.hidden"},
        {"../x", nullptr},
        {"/etc/passwd", nullptr},
        {"a/../../x", nullptr},
        {"a/../b", nullptr},
        {"..", nullptr},
        {"a\\b", nullptr},
        {"..\\x", nullptr},
        {"", nullptr},
        {"a//b", nullptr},
        {"a/", nullptr},
        {"./a", nullptr},
        {std::string("a\0/../../x", 10), nullptr},
        {std::string("a\0b", 3), nullptr},
    };
    for (const auto& c : cases) {
        auto resolved = ResolveInside(root, c.relative);
        if (c.expected) {
            ASSERT_TRUE(resolved) << c.relative;
            EXPECT_EQ(*resolved, std::filesystem::path(c.expected)) << c.relative;
        } else {
            EXPECT_FALSE(resolved) << c.relative << " -> " << resolved.value_or("");
        }
    }
}

}  // namespace
}  // namespace engine
