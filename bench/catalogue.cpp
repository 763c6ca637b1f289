// The asset catalogue on a published catalogue of 2,000 files (2–64 KB each) and an
// 8-key query that selects all of them: the download-size check warm (every file
// cached and verified this session) and cold (first check: every file hashed), and the
// load of the selected entries from the cache and straight from the source folder,
// beside plain SHA-256 of the same bytes measured in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/CatalogueJson.h"
#include "engine/assets/FolderAssetSource.h"
#include "engine/assets/Sha256.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/DataFolder.h"

namespace {

using namespace engine;

constexpr int kEntries = 2000;
const std::vector<std::string> kKinds = {"bg",   "vfx",   "phoneicon", "spine",
                                         "data", "audio", "ui",        "fx"};

// The generated content, made once for the whole run and removed at exit.
struct Content {
    std::filesystem::path root;
    std::vector<std::string> files;  // bytes of each entry, for the baseline
    int64_t totalBytes = 0;

    Content() {
        std::string pattern = (std::filesystem::temp_directory_path() / "storygame-bench-XXXXXX");
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        std::mt19937 random(7);
        std::uniform_int_distribution<int> size(2 * 1024, 64 * 1024);
        CatalogueContents contents{"bench", {}};
        for (int i = 0; i < kEntries; ++i) {
            std::string bytes(static_cast<size_t>(size(random)), '\0');
            for (auto& b : bytes) b = static_cast<char>(random());
            const std::string& kind = kKinds[static_cast<size_t>(i) % kKinds.size()];
            const std::string name = kind + "_" + std::to_string(i);
            const std::string file = "remote/" + kind + "/" + name + ".bin";
            std::filesystem::create_directories(root / "content/remote" / kind);
            std::ofstream(root / "content" / file, std::ios::binary) << bytes;
            contents.entries.push_back({name,
                                        {kind, name},
                                        file,
                                        static_cast<int64_t>(bytes.size()),
                                        Sha256Hex(bytes),
                                        AssetType::Data});
            totalBytes += static_cast<int64_t>(bytes.size());
            files.push_back(std::move(bytes));
        }
        std::ofstream(root / "content/catalogue.json") << CatalogueToJson(contents);
    }
    ~Content() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

Content& Shared() {
    static Content content;
    return content;
}

// A world, a data folder and a catalogue client over the generated content.
struct Client {
    World world;
    DataFolder data;
    std::unique_ptr<AssetCatalogue> catalogue;

    explicit Client(const std::string& dataName) : data(Shared().root / dataName) {
        SetConsoleLogging(false);
        world.services.data = &data;
        Reopen();
    }
    // A fresh client: nothing verified this session.
    void Reopen() {
        catalogue.reset();
        catalogue = std::make_unique<AssetCatalogue>(world);
        auto init = catalogue->Initialize(
            std::make_shared<FolderAssetSource>(Shared().root / "content"), "catalogue.json");
        Pump([&] { return init.IsDone(); });
        if (!init.Result()) std::abort();
    }
    void Pump(const std::function<bool()>& done) {
        while (!done()) {
            world.Step(1.0 / 60);
            if (!done()) std::this_thread::yield();
        }
    }
    int64_t DownloadSize() {
        auto size = catalogue->GetDownloadSize(kKinds, MergeMode::Union);
        Pump([&] { return size.IsDone(); });
        return size.Result().bytes;
    }
    void DownloadAll() {
        auto d = catalogue->DownloadDependencies(kKinds, MergeMode::Union);
        Pump([&] { return d.IsDone(); });
        if (!d.Succeeded()) std::abort();
    }
    void LoadAll(benchmark::State& state) {
        auto handle = catalogue->LoadAssets(kKinds, MergeMode::Union);
        Pump([&] { return handle.IsDone(); });
        if (!handle.Succeeded() || handle.Result().size() != kEntries)
            state.SkipWithError("load failed");
        catalogue->Release(handle);
    }
};

void PerEntry(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * Shared().totalBytes);
    state.counters["per_entry"] = benchmark::Counter(
        kEntries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Sha256SameBytes(benchmark::State& state) {
    const auto& files = Shared().files;
    for (auto _ : state)
        for (const auto& bytes : files) benchmark::DoNotOptimize(Sha256Hex(bytes));
    PerEntry(state);
}
BENCHMARK(BM_Sha256SameBytes)->Unit(benchmark::kMillisecond);

void BM_DownloadSizeWarm(benchmark::State& state) {
    Client client("data-warm");
    client.DownloadAll();
    if (client.DownloadSize() != 0) state.SkipWithError("cache incomplete");
    for (auto _ : state) benchmark::DoNotOptimize(client.DownloadSize());
    state.counters["per_entry"] = benchmark::Counter(
        kEntries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DownloadSizeWarm)->Unit(benchmark::kMillisecond);

void BM_DownloadSizeCold(benchmark::State& state) {
    Client client("data-cold");
    client.DownloadAll();
    for (auto _ : state) {
        state.PauseTiming();
        client.Reopen();
        state.ResumeTiming();
        if (client.DownloadSize() != 0) state.SkipWithError("cache incomplete");
    }
    PerEntry(state);
}
BENCHMARK(BM_DownloadSizeCold)->Unit(benchmark::kMillisecond);

// The offline default: nothing cached, every file read from the content folder and hashed.
void BM_LoadFromSource(benchmark::State& state) {
    Client client("data-source");
    for (auto _ : state) client.LoadAll(state);
    PerEntry(state);
}
BENCHMARK(BM_LoadFromSource)->Unit(benchmark::kMillisecond);

// After a download: read from the cache, whose files this session already verified.
void BM_LoadFromCache(benchmark::State& state) {
    Client client("data-cache");
    client.DownloadAll();
    client.DownloadSize();
    for (auto _ : state) client.LoadAll(state);
    PerEntry(state);
}
BENCHMARK(BM_LoadFromCache)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
