// The storytool commands behind the remote content: keygen, and publish of a signed
// site; and the site the build publishes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/assets/CatalogueJson.h"
#include "engine/assets/CatalogueSignature.h"
#include "engine/assets/Sha256.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using enginetest::ReadFileBytes;
using testsupport::Quote;
using testsupport::RunCommand;

fs::path Build() {
    return std::getenv("STORYGAME_BUILD");
}
std::string Tool() {
    return Quote((Build() / "app/storytool/storytool").string());
}

TEST(RemoteContentTools, KeygenMakesAPairAndNeverReplacesOne) {
    enginetest::TempFolder temp;
    const std::string secret = (temp / "secret.pem").string(), open = (temp / "open.pem").string();
    auto made = RunCommand(Tool() + " keygen " + Quote(secret) + " " + Quote(open) + " 2>&1");
    ASSERT_EQ(made.status, 0) << made.output;
    struct stat info;
    ASSERT_EQ(::stat(secret.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);  // the secret half is the owner's alone
    std::string error;
    auto signature = engine::SignCatalogue("x", ReadFileBytes(secret), error);
    ASSERT_TRUE(signature) << error;
    EXPECT_TRUE(engine::VerifyCatalogue("x", *signature, ReadFileBytes(open), error)) << error;

    const std::string before = ReadFileBytes(secret);
    auto again = RunCommand(Tool() + " keygen " + Quote(secret) + " " +
                            Quote((temp / "o2.pem").string()) + " 2>&1");
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.output, "storytool keygen: " + secret + " exists already; nothing written\n");
    EXPECT_EQ(ReadFileBytes(secret), before);
    EXPECT_FALSE(fs::exists(temp / "o2.pem"));
    EXPECT_EQ(RunCommand(Tool() + " keygen only-one 2>/dev/null").status, 2);
}

// The build's remote content is a complete site: a catalogue signed with the key the
// game is built with, and every file it lists, byte for byte.
TEST(RemoteContentTools, TheBuildPublishesASignedSiteOfTheRemoteContent) {
    const fs::path site = Build() / "remote-content";
    const std::string text = ReadFileBytes(site / "catalogue.json");
    const fs::path source = std::getenv("STORYGAME_SOURCE");
    std::string error;
    EXPECT_TRUE(engine::VerifyCatalogue(
        text, ReadFileBytes(site / "catalogue.json.sig"),
        ReadFileBytes(source / "dev-keys/catalogue-signing.DEV-ONLY.public.pem"), error))
        << error;
    auto parsed = engine::ParseCatalogue(text, "catalogue.json");
    ASSERT_TRUE(parsed.contents);
    EXPECT_TRUE(parsed.warnings.empty());
    ASSERT_FALSE(parsed.contents->entries.empty());
    for (const auto& e : parsed.contents->entries) {
        EXPECT_EQ(engine::Sha256Hex(ReadFileBytes(site / e.file)), e.sha256) << e.file;
        EXPECT_EQ(ReadFileBytes(site / e.file), ReadFileBytes(Build() / "content" / e.file));
    }
}

}  // namespace
