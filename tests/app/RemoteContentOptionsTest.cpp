// Where the game downloads its remote content from: --content-url, or the published
// folder it serves itself.
#include <gtest/gtest.h>

#include "app/storygame/AppOptions.h"

namespace storygame {
namespace {

// Parses no arguments for the defaults, then all three options together, then addresses and a flag
// that must be refused.
TEST(RemoteContentOptions, AnAddressAFolderAndAKey) {
    std::string error;
    auto defaults = AppOptions::Parse({}, error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_EQ(defaults->contentUrl, "");  // the game serves its published folder
    // Only the last part of the path is compared, which leaves open where the default folder lies.
    EXPECT_EQ(defaults->remoteContentDir.filename(), "remote-content");
    EXPECT_TRUE(defaults->catalogueKey.empty());

    auto given = AppOptions::Parse({"--content-url", "https://cdn.example.com/moonlit/",
                                    "--remote-content", "/srv/site", "--catalogue-key", "k.pem"},
                                   error);
    ASSERT_TRUE(given) << error;
    EXPECT_EQ(given->contentUrl, "https://cdn.example.com/moonlit/");
    EXPECT_EQ(given->remoteContentDir, "/srv/site");
    EXPECT_EQ(given->catalogueKey, "k.pem");

    // Two other schemes and an address without one are refused alike: the scheme has to be written
    // out.
    for (const char* bad : {"file:///srv/site", "ftp://cdn.example.com/", "cdn.example.com"}) {
        EXPECT_FALSE(AppOptions::Parse({"--content-url", bad}, error)) << bad;
        EXPECT_EQ(error, std::string("--content-url needs an http:// or https:// address, not \"") +
                             bad + "\"");
    }
    // The flag without its value refuses the whole command line.
    EXPECT_FALSE(AppOptions::Parse({"--catalogue-key"}, error));
}

}  // namespace
}  // namespace storygame
