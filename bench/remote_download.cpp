// Downloading the whole remote content the build publishes (build/remote-content: the
// figures, the story pictures and the data object) from a server on 127.0.0.1, as the
// game does at start-up: the signed catalogue read and checked, every file fetched
// four at a time, written to a partial file, hashed and renamed into the cache.
// Beside it, in the same run and from the same server, the `curl` command fetching
// the same files with four transfers at a time (no hashing, no catalogue).
//
// Run: build/bench/remote_download (looks for ../remote-content beside its folder).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "assets/CataloguePublicKey.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/CatalogueJson.h"
#include "engine/assets/HttpAssetSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/StaticHttpServer.h"
#include "engine/storage/DataFolder.h"

namespace {

using namespace engine;

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The published site, its server, and a scratch folder, made once for the run.
struct Site {
    std::filesystem::path root;
    std::filesystem::path scratch;
    std::vector<AssetEntry> entries;
    std::vector<std::string> keys;
    int64_t totalBytes = 0;
    std::string publicKey;
    std::unique_ptr<StaticHttpServer> server;

    Site() {
        const auto exe = std::filesystem::read_symlink("/proc/self/exe");
        root = exe.parent_path().parent_path() / "remote-content";
        publicKey = std::string(BuiltInCataloguePublicKey());  // the build signed the site for it
        auto parsed = ParseCatalogue(ReadText(root / "catalogue.json"), "catalogue.json");
        if (!parsed.contents) return;
        entries = parsed.contents->entries;
        for (const auto& e : entries) {
            totalBytes += e.size;
            for (const auto& k : e.keys)
                if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / "storygame-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        scratch = pattern;
        server = std::make_unique<StaticHttpServer>(root);
        if (!server->Start()) std::abort();
    }
    ~Site() {
        server.reset();
        std::error_code ec;
        if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
    }
};

Site& Shared() {
    static Site site;
    return site;
}

void Report(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * Shared().totalBytes);
    state.counters["files"] = static_cast<double>(Shared().entries.size());
    state.counters["MB"] = static_cast<double>(Shared().totalBytes) / 1e6;
}

bool Ready(benchmark::State& state) {
    if (Shared().entries.empty()) {
        state.SkipWithError("no build/remote-content: build the remote_content target");
        return false;
    }
    return true;
}

// The game's way: a fresh client and an empty cache each time.
void BM_CatalogueDownload(benchmark::State& state) {
    if (!Ready(state)) return;
    SetConsoleLogging(false);
    Site& site = Shared();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto folder = site.scratch / ("game-" + std::to_string(run++));
        DataFolder data(folder);
        World world;
        world.services.data = &data;
        auto catalogue = std::make_unique<AssetCatalogue>(world);
        auto pump = [&](const std::function<bool()>& done) {
            while (!done()) {
                world.Step(1.0 / 60);
                std::this_thread::yield();
            }
        };
        state.ResumeTiming();
        auto init = catalogue->Initialize(std::make_shared<HttpAssetSource>(site.server->BaseUrl()),
                                          "catalogue.json", site.publicKey);
        pump([&] { return init.IsDone(); });
        if (!init.Result()) state.SkipWithError(catalogue->InitializeError().c_str());
        auto download = catalogue->DownloadDependencies(site.keys, MergeMode::Union);
        pump([&] { return download.IsDone(); });
        if (!download.Succeeded()) state.SkipWithError(download.Error().c_str());
        state.PauseTiming();
        catalogue.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        state.ResumeTiming();
    }
    Report(state);
}
BENCHMARK(BM_CatalogueDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: curl(1) with the same four transfers at a time, writing the files.
void BM_CurlCommand(benchmark::State& state) {
    if (!Ready(state)) return;
    Site& site = Shared();
    const auto config = site.scratch / "curl.conf";
    const auto out = site.scratch / "curl-out";
    {
        std::ofstream file(config);
        file << "url = \"" << site.server->BaseUrl() << "catalogue.json\"\noutput = \""
             << (out / "catalogue.json").string() << "\"\n";
        for (const auto& e : site.entries)
            file << "url = \"" << JoinUrl(site.server->BaseUrl(), e.file) << "\"\noutput = \""
                 << (out / e.file).string() << "\"\n";
    }
    const std::string command =
        "curl --silent --fail --create-dirs --parallel --parallel-max 4 "
        "--config '" +
        config.string() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
        state.PauseTiming();
        std::error_code ec;
        std::filesystem::remove_all(out, ec);
        state.ResumeTiming();
    }
    Report(state);
}
BENCHMARK(BM_CurlCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
