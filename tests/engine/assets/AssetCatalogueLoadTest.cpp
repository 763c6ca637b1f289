/*
 * Drives the catalogue client from a key list to loaded bytes, with real files in a temporary
 * folder. Content is added first, then Initialize writes the catalogue from the listed entries and
 * opens it, then a load is started and frames are stepped until its handle is done. That order
 * matters: a file changed after Initialize no longer agrees with the size and hash recorded for
 * it. The later tests follow what a handle holds: shared bytes, release, reuse and failure.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/assets/CatalogueFixture.h"

namespace engine {
namespace {

using enginetest::CatalogueFixture;
using enginetest::ReadFileBytes;
using enginetest::WriteFileBytes;

class AssetCatalogueLoad : public CatalogueFixture {
  protected:
    // With this extra entry "beach" alone selects two files, so the tests need a second key to
    // pick one. Entry("beach") still finds the background, because it returns the first match and
    // the story content is added first.
    void SetUp() override {
        AddStoryContent();
        // The same name under another kind key.
        Add("beach", {"vfx", "beach"}, "remote/vfx/beach.png", Bytes('v', 3'000));
    }
    // A timeout ends only PumpUntil, not the calling test: the failure is recorded and the handle
    // comes back unfinished, so callers still check its status.
    LoadHandle LoadNow(const std::vector<std::string>& keys,
                       MergeMode mode = MergeMode::Intersection) {
        LoadHandle handle = catalogue.LoadAssets(keys, mode);
        PumpUntil([&] { return handle.IsDone(); });
        return handle;
    }
    // Keeps the order of the result, so comparing this list checks the order of the assets as well
    // as which ones were loaded.
    static std::vector<std::string> Files(const LoadHandle& handle) {
        std::vector<std::string> files;
        for (const auto& asset : handle.Result()) files.push_back(asset.file);
        return files;
    }
};

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct LoadCase {
    const char* name;
    std::vector<std::string> keys;
    MergeMode mode;
    std::vector<std::string> files;  // empty: the load fails
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AssetCatalogueLoadCases : public AssetCatalogueLoad,
                                public ::testing::WithParamInterface<LoadCase> {};

// Files are listed in the order the result must have, which does not follow the keys: the union
// asks for rain before cafe but expects cafe first. "1" before "spine" likewise shows that key
// order does not affect the selection.
const LoadCase kLoadCases[] = {
    {"BeachBackground", {"beach", "bg"}, MergeMode::Intersection, {"remote/bg/beach.png"}},
    {"BeachEffect", {"vfx", "beach"}, MergeMode::Intersection, {"remote/vfx/beach.png"}},
    {"EveryBackground",
     {"bg"},
     MergeMode::Intersection,
     {"remote/bg/beach.png", "remote/bg/cafe.png"}},
    {"CharacterByNumber",
     {"1", "spine"},
     MergeMode::Intersection,
     {"Characters/heroine/heroine.skel.json"}},
    {"UnionOfTwo",
     {"rain", "cafe"},
     MergeMode::Union,
     {"remote/bg/cafe.png", "remote/vfx/rain.png"}},
    {"RainIsNoBackground", {"rain", "bg"}, MergeMode::Intersection, {}},
    {"UnknownKey", {"bg", "nowhere"}, MergeMode::Intersection, {}},
};

TEST_P(AssetCatalogueLoadCases, LoadsEveryEntryTheKeysSelect) {
    ASSERT_TRUE(Initialize());
    // Started after Initialize, so the exact list of errors below concerns the load alone.
    LogCapture log;
    const auto& c = GetParam();
    LoadHandle handle = LoadNow(c.keys, c.mode);
    ASSERT_TRUE(handle.IsValid());
    if (c.files.empty()) {
        std::string keys;
        // Puts the separator before every key but the first: {"rain", "bg"} becomes "rain, bg".
        // The mode in the message below is fixed text, so a row that expects failure has to use
        // Intersection.
        for (const auto& k : c.keys) keys += (keys.empty() ? "" : ", ") + k;
        const std::string message =
            "AssetCatalogue: no location found for keys [" + keys + "] (intersection)";
        EXPECT_EQ(handle.Status(), LoadStatus::Failed);
        EXPECT_EQ(handle.Error(), message);
        EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{message});
        EXPECT_TRUE(handle.Result().empty());
        return;
    }
    EXPECT_EQ(handle.Status(), LoadStatus::Succeeded) << handle.Error();
    EXPECT_EQ(Files(handle), c.files);
    for (const auto& asset : handle.Result()) {
        EXPECT_EQ(asset.Bytes(), ReadFileBytes(content / asset.file)) << asset.file;
        // In a union one matching key is enough: rain.png carries "rain" but not "cafe", so
        // checking every key would fail there.
        if (c.mode != MergeMode::Intersection) continue;
        for (const auto& key : c.keys) EXPECT_TRUE(std::ranges::count(asset.keys, key)) << key;
    }
    catalogue.Release(handle);
}

INSTANTIATE_TEST_SUITE_P(Cases, AssetCatalogueLoadCases, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssetCatalogueLoad, OfflineLoadsReadTheLocalSourceWithoutDownloading) {
    ASSERT_TRUE(Initialize());
    // Looked up by key, not by name: the entry is called "AssetsPrefab" and has "AssetsPrefabKey"
    // as its single key.
    LoadHandle data = catalogue.LoadAsset("AssetsPrefabKey");
    PumpUntil([&] { return data.IsDone(); });
    ASSERT_TRUE(data.Succeeded()) << data.Error();
    const LoadedAsset asset = data.Result().at(0);
    EXPECT_EQ(asset.name, "AssetsPrefab");
    EXPECT_EQ(asset.type, AssetType::Data);
    EXPECT_EQ(asset.Text(), "{\"versionCode\": \"1.5\"}");  // without the byte-order mark
    EXPECT_EQ(catalogue.CachedBytes(), 0);
}

TEST_F(AssetCatalogueLoad, RemoteLoadsAreVerifiedAndCached) {
    ASSERT_TRUE(Initialize(std::make_shared<enginetest::RemoteFolderSource>(content)));
    LoadHandle first = LoadNow({"beach", "bg"});
    ASSERT_TRUE(first.Succeeded()) << first.Error();
    // Cache files are named by the hash of their content. One name is expected because the two
    // keys together select only the background.
    EXPECT_EQ(CacheFileNames(), std::vector<std::string>{Entry("beach").sha256});
    // The mode is passed because DownloadSize defaults to Union, which would also select cafe
    // (70'000 bytes) and the beach effect (3'000 bytes), neither of them cached.
    EXPECT_EQ(DownloadSize({"beach", "bg"}, MergeMode::Intersection), 0);
    // Released before the second load, which could otherwise be served from the copy in memory and
    // would prove nothing about the cache.
    catalogue.Release(first);

    // With the cached copy there, the source is not needed any more.
    std::filesystem::remove(content / "remote/bg/beach.png");
    LoadHandle second = LoadNow({"beach", "bg"});
    EXPECT_TRUE(second.Succeeded()) << second.Error();
}

TEST_F(AssetCatalogueLoad, DamagedFilesFailTheLoadNamingTheEntry) {
    ASSERT_TRUE(Initialize());
    // Written after Initialize, so the catalogue still records the first 70'000 bytes and their
    // hash while the file now holds 8 bytes.
    WriteFileBytes(content / "remote/bg/cafe.png", "tampered");
    LogCapture log;
    LoadHandle handle = LoadNow({"bg"});
    EXPECT_EQ(handle.Status(), LoadStatus::Failed);
    const std::string message = fmt::format(
        "AssetCatalogue: cannot load 'cafe' (remote/bg/cafe.png): it does not match the "
        "catalogue: expected 70000 bytes with SHA-256 {}, got 8 bytes with SHA-256 {}",
        Entry("cafe").sha256, Sha256Hex("tampered"));
    EXPECT_EQ(handle.Error(), message);
    EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{message});
    // A failed load keeps nothing: not even the background that did load.
    EXPECT_EQ(catalogue.LoadedEntryCount(), 0);
    catalogue.Release(handle);
}

TEST_F(AssetCatalogueLoad, HandlesShareOneCopyAndReleaseIndependently) {
    ASSERT_TRUE(Initialize());
    // Two loads started together share the one read; a third after they finish
    // reuses what is held.
    LoadHandle a = catalogue.LoadAssets({"beach", "bg"});
    LoadHandle b = catalogue.LoadAssets({"bg", "beach"});
    PumpUntil([&] { return a.IsDone() && b.IsDone(); });
    LoadHandle c = catalogue.LoadAssets({"beach", "bg"});
    EXPECT_TRUE(c.Succeeded());  // at once: nothing to read
    ASSERT_TRUE(a.Succeeded() && b.Succeeded());
    // Only the address is compared: equal pointers prove one shared buffer, where equal bytes
    // could also come from separate reads.
    const auto* shared = a.Result().at(0).bytes.get();
    EXPECT_EQ(b.Result().at(0).bytes.get(), shared);
    EXPECT_EQ(c.Result().at(0).bytes.get(), shared);
    EXPECT_EQ(catalogue.LoadedEntryCount(), 1);

    // Copies of a handle stand for the same load, so releasing one invalidates them all. b came
    // from its own LoadAssets call and keeps the bytes alive.
    LoadHandle copyOfA = a;
    catalogue.Release(a);
    EXPECT_FALSE(a.IsValid());
    EXPECT_FALSE(copyOfA.IsValid());
    EXPECT_EQ(copyOfA.Status(), LoadStatus::None);
    EXPECT_TRUE(copyOfA.Result().empty());
    EXPECT_TRUE(b.IsValid());
    EXPECT_EQ(b.Result().at(0).bytes.get(), shared);

    catalogue.Release(b);
    catalogue.Release(c);
    EXPECT_EQ(catalogue.LoadedEntryCount(), 0);
    // A new load after everything was given back reads the file again.
    LoadHandle d = LoadNow({"beach", "bg"});
    EXPECT_TRUE(d.Succeeded());
    EXPECT_EQ(catalogue.LoadedEntryCount(), 1);
}

TEST_F(AssetCatalogueLoad, FailedLoadIsReleasedOnceAndInvalidReleasesWarn) {
    ASSERT_TRUE(Initialize());
    // No entry has the key "phoneicon", so the load fails. A failed handle still stays valid, with
    // its status readable, until it is released.
    LoadHandle failed = LoadNow({"beach", "phoneicon"});
    EXPECT_TRUE(failed.IsValid());
    EXPECT_TRUE(failed.IsDone());
    EXPECT_FALSE(failed.Succeeded());

    LogCapture log;
    catalogue.Release(failed);
    EXPECT_FALSE(failed.IsValid());
    catalogue.Release(failed);
    catalogue.Release(LoadHandle{});
    const std::string warning =
        "AssetCatalogue: Release of a load handle that is not valid (already released?)";
    EXPECT_EQ(log.Messages(LogLevel::Warning), (std::vector<std::string>{warning, warning}));

    // Its slot is reused by the next load; the old handle stays invalid.
    LoadHandle next = LoadNow({"rain"});
    EXPECT_TRUE(next.Succeeded());
    EXPECT_FALSE(failed.IsValid());
}

TEST_F(AssetCatalogueLoad, ReleasedWhileLoadingKeepsNothing) {
    ASSERT_TRUE(Initialize());
    LoadHandle handle = catalogue.LoadAssets({"bg"});
    // No frame is stepped between start and release. Settle then lets the pending reads finish, so
    // a late result that was wrongly kept would show in the count.
    catalogue.Release(handle);
    EXPECT_FALSE(handle.IsValid());
    Settle();
    EXPECT_EQ(catalogue.LoadedEntryCount(), 0);
}

TEST_F(AssetCatalogueLoad, ALoadAwaitedInARoutine) {
    ASSERT_TRUE(Initialize());
    struct Host : Behaviour {};
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    std::string seen;
    // The coroutine reaches its captures through this lambda object, so the lambda must stay in
    // scope until the routine has finished; a temporary would leave them dangling.
    auto routine = [&]() -> Routine {
        LoadHandle handle = catalogue.LoadAssets({"spine", "1"});
        co_await handle;
        // Copied into a string because the handle is released on the next line. If the load fails,
        // seen stays empty and the PumpUntil below times out.
        if (handle.Succeeded()) seen = std::string(handle.Result().front().Text());
        catalogue.Release(handle);
    };
    host->StartRoutine(routine());
    Settle();
    PumpUntil([&] { return !seen.empty(); });
    EXPECT_EQ(seen, "{\"slots\": []}");
}

}  // namespace
}  // namespace engine
