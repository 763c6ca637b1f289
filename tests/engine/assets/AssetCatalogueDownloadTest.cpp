/*
 * Checks what a catalogue reports as still to download, how a download advances and fills the
 * cache, what happens when a source file was altered, and what clearing the cache removes. The
 * tests share the fixture's content folder, cache folder and catalogue. Order around Initialize
 * matters: the size cases add entries and plant cache files before it, while the altered source
 * file is written after it, so the catalogue still holds the old size and hash. Downloads finish
 * asynchronously, so a test pumps until the handle is done before judging the outcome.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/assets/CatalogueFixture.h"

namespace engine {
namespace {

using enginetest::CatalogueFixture;
using enginetest::ReadFileBytes;
using enginetest::WriteFileBytes;

class AssetCatalogueDownload : public CatalogueFixture {
  protected:
    // The entries exist but the catalogue is not initialized yet, so a test can still add to them,
    // plant cache files or pass its own source first.
    void SetUp() override { AddStoryContent(); }
};

// What the cache holds before the size of the backgrounds is asked for.
struct SizeCase {
    const char* name;
    // Runs before Initialize. It works on the fixture from outside, so the members it touches must
    // be public there.
    std::function<void(AssetCatalogueDownload&)> prepare;
    int64_t expected;  // bytes of the backgrounds still to download
};

class AssetCatalogueDownloadSize : public AssetCatalogueDownload,
                                   public ::testing::WithParamInterface<SizeCase> {};

// Stores the bytes under the entry's cache name without checking them, which is what lets a case
// plant a damaged or shortened file.
void CacheCopy(AssetCatalogueDownload& t, std::string_view name, std::string bytes) {
    WriteFileBytes(t.CachedFile(name), bytes);
}

const SizeCase kSizeCases[] = {
    {"Missing", [](auto&) {}, 150'000 + 70'000},
    {"Present",
     [](auto& t) {
         CacheCopy(t, "beach", ReadFileBytes(t.content / "remote/bg/beach.png"));
         CacheCopy(t, "cafe", ReadFileBytes(t.content / "remote/bg/cafe.png"));
     },
     0},
    // Same size, one byte changed: only the hash can tell.
    {"SameSizeButDamaged",
     [](auto& t) {
         auto bytes = ReadFileBytes(t.content / "remote/bg/beach.png");
         bytes[1000] ^= 1;
         CacheCopy(t, "beach", bytes);
         CacheCopy(t, "cafe", ReadFileBytes(t.content / "remote/bg/cafe.png"));
     },
     150'000},
    {"Truncated",
     [](auto& t) {
         CacheCopy(t, "beach", ReadFileBytes(t.content / "remote/bg/beach.png"));
         // 100 bytes of 70,000 earn no credit: the whole cafe counts as missing.
         CacheCopy(t, "cafe", ReadFileBytes(t.content / "remote/bg/cafe.png").substr(0, 100));
     },
     70'000},
    // Two entries with the same bytes are one file to download.
    {"SharedFileCountsOnce",
     [](auto& t) {
         // Equal bytes give an equal hash and so one cache name: the sum is 220,000, not 290,000.
         t.Add("cafe_copy", {"bg", "cafe_copy"}, "remote/bg/cafe_copy.png",
               ReadFileBytes(t.content / "remote/bg/cafe.png"));
     },
     150'000 + 70'000},
};

TEST_P(AssetCatalogueDownloadSize, CountsFilesTheCacheLacks) {
    GetParam().prepare(*this);
    ASSERT_TRUE(Initialize());
    EXPECT_EQ(DownloadSize({"bg"}), GetParam().expected);
    // Asked again (now from what the first query verified), the answer is the same.
    EXPECT_EQ(DownloadSize({"bg"}), GetParam().expected);
}

// The returned text becomes part of the test's name, so case names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, AssetCatalogueDownloadSize, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssetCatalogueDownload, SizeOfAKeySetFollowsTheMergeMode) {
    ASSERT_TRUE(Initialize());
    EXPECT_EQ(DownloadSize({"bg", "vfx"}), 150'000 + 70'000 + 9'000);
    // Beach alone carries both keys, hence 150,000. No entry carries both bg and rain, so the next
    // query gives 0.
    EXPECT_EQ(DownloadSize({"bg", "beach"}, MergeMode::Intersection), 150'000);
    EXPECT_EQ(DownloadSize({"bg", "rain"}, MergeMode::Intersection), 0);
    EXPECT_EQ(DownloadSize({"nothing"}), 0);
}

TEST_F(AssetCatalogueDownload, DownloadReportsRisingProgressAndFillsTheCache) {
    gate = std::make_shared<enginetest::GatedSource>(content);
    gate->Allow(1);  // the catalogue file
    ASSERT_TRUE(Initialize(gate));
    auto handle = catalogue.DownloadDependencies({"bg", "vfx"});
    // The catalogue file used up the single permit, so no asset can arrive before the loop below
    // allows one.
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(handle.PercentComplete(), 0.0f);

    const int64_t total = 150'000 + 70'000 + 9'000;
    std::vector<float> seen;
    // Running totals after beach and then cafe; rain's 9,000 bytes come last. The fractions are
    // 150,000 / 229,000, about 0.655, and 220,000 / 229,000, about 0.961.
    std::vector<int64_t> afterFile = {150'000, 220'000};
    for (int64_t expected : afterFile) {
        gate->Allow(1);
        PumpUntil([&] { return handle.DownloadedBytes() == expected; });
        // One more step with no permit left: the handle must keep its value and stay unfinished.
        world.Step(1.0 / 60);
        EXPECT_EQ(handle.TotalBytes(), total);
        EXPECT_FLOAT_EQ(handle.PercentComplete(), static_cast<float>(expected) / total);
        EXPECT_FALSE(handle.IsDone());
        seen.push_back(handle.PercentComplete());
    }
    gate->Allow(1);
    PumpUntil([&] { return handle.IsDone(); });
    seen.push_back(handle.PercentComplete());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_TRUE(handle.Succeeded()) << handle.Error();
    EXPECT_EQ(handle.DownloadedBytes(), total);
    EXPECT_TRUE(handle.Completion().IsDone() && handle.Completion().Result());

    // Named by hash, holding the source's bytes; no temporary file is left.
    std::vector<std::string> expectedNames = {Entry("beach").sha256, Entry("cafe").sha256,
                                              Entry("rain").sha256};
    // The lists are compared element by element, and hashes do not sort in the order of the
    // entries.
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(CacheFileNames(), expectedNames);
    EXPECT_EQ(ReadFileBytes(CachedFile("cafe")), ReadFileBytes(content / "remote/bg/cafe.png"));
    EXPECT_EQ(catalogue.CachedBytes(), total);
    EXPECT_EQ(DownloadSize({"bg", "vfx"}), 0);

    // Everything is there: a second download fetches nothing and still ends at 1.
    gate->OpenAll();
    auto again = catalogue.DownloadDependencies({"bg", "vfx"});
    PumpUntil([&] { return again.IsDone(); });
    EXPECT_TRUE(again.Succeeded());
    EXPECT_EQ(again.TotalBytes(), 0);
    // With a total of 0 the fraction would be 0 / 0, so a finished handle has to report 1 without
    // dividing.
    EXPECT_EQ(again.PercentComplete(), 1.0f);
}

TEST_F(AssetCatalogueDownload, TamperedSourceFileFailsVerification) {
    ASSERT_TRUE(Initialize());
    // Changed after publishing: the bytes no longer match the catalogue.
    auto bytes = ReadFileBytes(content / "remote/bg/cafe.png");
    bytes[5] ^= 1;
    // The extra byte changes the size as well as the hash, so the message can show 70000 against
    // 70001.
    WriteFileBytes(content / "remote/bg/cafe.png", bytes + "x");

    LogCapture log;
    auto handle = catalogue.DownloadDependencies({"bg"});
    PumpUntil([&] { return handle.IsDone(); });
    EXPECT_FALSE(handle.Succeeded());
    const std::string message = fmt::format(
        "AssetCatalogue: download failed: 'cafe' (remote/bg/cafe.png) does not match the "
        "catalogue: expected 70000 bytes with SHA-256 {}, got 70001 bytes with SHA-256 {}",
        Entry("cafe").sha256, Sha256Hex(bytes + "x"));
    EXPECT_EQ(handle.Error(), message);
    EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{message});
    // The beach, downloaded before it, stays; the cafe left neither a file nor a temporary one.
    EXPECT_EQ(CacheFileNames(), std::vector<std::string>{Entry("beach").sha256});
    EXPECT_EQ(DownloadSize({"bg"}), 70'000);
}

TEST_F(AssetCatalogueDownload, ClearCacheDeletesOnlyItsOwnFiles) {
    ASSERT_TRUE(Initialize());
    ASSERT_TRUE(Download({"bg", "vfx", "spine", "AssetsPrefabKey"}));
    const int64_t everything = DownloadSize({"bg", "vfx", "spine", "AssetsPrefabKey"});
    EXPECT_EQ(everything, 0);
    WriteFileBytes(CacheFolder() / "README.txt", "not ours");
    // A leftover temporary file carries an entry's hash in its name, so clearing must take it too,
    // unlike the README.
    WriteFileBytes(CacheFolder() / (Entry("rain").sha256 + ".part-1-1"), "half");
    int64_t published = 0;
    for (const auto& e : contents.entries) published += e.size;
    // Neither the README's 8 bytes nor the 4 of the partial file may enter this sum.
    EXPECT_EQ(catalogue.CachedBytes(), published);

    EXPECT_TRUE(catalogue.ClearCache());
    EXPECT_EQ(CacheFileNames(), std::vector<std::string>{"README.txt"});
    EXPECT_EQ(catalogue.CachedBytes(), 0);
    EXPECT_EQ(DownloadSize({"bg"}), 150'000 + 70'000);
}

TEST_F(AssetCatalogueDownload, CallsBeforeInitializeFailAtOnce) {
    LogCapture log;
    auto size = catalogue.GetDownloadSize({"bg"});
    // Nothing is pumped here: the answer must be ready when the call returns, and Result is read
    // next.
    ASSERT_TRUE(size.IsDone());
    EXPECT_EQ(size.Result().error, "AssetCatalogue: not initialized");
    auto download = catalogue.DownloadDependencies({"bg"});
    EXPECT_TRUE(download.IsDone());
    EXPECT_FALSE(download.Succeeded());
    EXPECT_EQ(download.Error(), "AssetCatalogue: not initialized");
    // One message from each of the two calls.
    EXPECT_EQ(log.Count("AssetCatalogue: not initialized"), 2);
}

}  // namespace
}  // namespace engine
