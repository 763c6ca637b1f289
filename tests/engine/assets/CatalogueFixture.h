#pragma once
// A world with a data folder, a content folder that plays the remote, and a catalogue
// client; helpers write content files and the catalogue that lists them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/CatalogueJson.h"
#include "engine/assets/FolderAssetSource.h"
#include "engine/assets/Sha256.h"
#include "engine/core/World.h"
#include "engine/storage/DataFolder.h"
#include "tests/engine/storage/TempFolder.h"

namespace enginetest {

// A folder served as if it were a web server: loads go through the cache.
class RemoteFolderSource : public engine::FolderAssetSource {
  public:
    using FolderAssetSource::FolderAssetSource;
    bool IsLocal() const override { return false; }
};

// Holds every fetch until the test lets it through, so progress can be seen between files.
class GatedSource : public engine::FolderAssetSource {
  public:
    using FolderAssetSource::FolderAssetSource;
    engine::FetchResult Fetch(std::string_view path,
                              const engine::FetchProgress& progress) const override {
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return open || allowed > 0; });
            if (!open) --allowed;
        }
        return FolderAssetSource::Fetch(path, progress);
    }
    void Allow(int fetches) {
        std::lock_guard lock(mutex);
        allowed += fetches;
        wake.notify_all();
    }
    void OpenAll() {
        std::lock_guard lock(mutex);
        open = true;
        wake.notify_all();
    }

  private:
    mutable std::mutex mutex;
    mutable std::condition_variable wake;
    mutable int allowed = 0;
    bool open = false;
};

class CatalogueFixture : public ::testing::Test {
  public:
    CatalogueFixture() { world.services.data = &data; }
    // A gated fetch still waiting would keep the world's workers from joining.
    void TearDown() override {
        if (gate) gate->OpenAll();
    }

    // Writes the file under the content folder and lists it in the catalogue.
    void Add(std::string name, std::vector<std::string> keys, std::string file,
             const std::string& bytes, engine::AssetType type = engine::AssetType::Image) {
        WriteFileBytes(content / file, bytes);
        contents.entries.push_back({std::move(name), std::move(keys), std::move(file),
                                    static_cast<int64_t>(bytes.size()), engine::Sha256Hex(bytes),
                                    type});
    }
    // The usual content: two backgrounds, an effect sharing a name with one of them, a
    // character and the data object.
    void AddStoryContent() {
        Add("beach", {"bg", "beach"}, "remote/bg/beach.png", Bytes('b', 150'000));
        Add("cafe", {"bg", "cafe"}, "remote/bg/cafe.png", Bytes('c', 70'000));
        Add("rain", {"vfx", "rain"}, "remote/vfx/rain.png", Bytes('r', 9'000));
        Add("heroine", {"spine", "1"}, "Characters/heroine/heroine.skel.json", "{\"slots\": []}",
            engine::AssetType::Skeleton);
        Add("AssetsPrefab", {"AssetsPrefabKey"}, "remote/data/AssetsPrefab.json",
            "\xEF\xBB\xBF{\"versionCode\": \"1.5\"}", engine::AssetType::Data);
    }
    static std::string Bytes(char fill, size_t size) {
        std::string bytes(size, fill);
        for (size_t i = 0; i < size; i += 97) bytes[i] = static_cast<char>(i * 31);
        return bytes;
    }
    const engine::AssetEntry& Entry(std::string_view name) const {
        for (const auto& e : contents.entries)
            if (e.name == name) return e;
        static const engine::AssetEntry none;
        ADD_FAILURE() << "no test entry " << name;
        return none;
    }
    std::filesystem::path CacheFolder() const { return temp / "data/AssetCache"; }
    std::filesystem::path CachedFile(std::string_view name) const {
        return CacheFolder() / Entry(name).sha256;
    }
    std::vector<std::string> CacheFileNames() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(CacheFolder(), ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Writes the catalogue and initializes the client from it.
    bool Initialize(std::shared_ptr<engine::AssetSource> source = nullptr) {
        WriteFileBytes(content / "catalogue.json", engine::CatalogueToJson(contents));
        if (!source) source = std::make_shared<engine::FolderAssetSource>(content);
        return Wait(catalogue.Initialize(std::move(source), "catalogue.json"));
    }

    // Steps frames until `done` (giving the workers time while they have work).
    void PumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 20'000 && !done(); ++i) {
            world.Step(1.0 / 60);
            if (world.HasPendingAsyncWork())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done()) << "timed out";
    }
    void Settle() {
        PumpUntil([&] { return !world.HasPendingAsyncWork(); });
        world.Step(1.0 / 60);
    }
    template <typename T>
    T Wait(const engine::Task<T>& task) {
        PumpUntil([&] { return task.IsDone(); });
        return task.IsDone() ? task.Result() : T{};
    }
    int64_t DownloadSize(const std::vector<std::string>& keys,
                         engine::MergeMode mode = engine::MergeMode::Union) {
        auto size = Wait(catalogue.GetDownloadSize(keys, mode));
        EXPECT_TRUE(size.Ok()) << size.error;
        return size.bytes;
    }
    bool Download(const std::vector<std::string>& keys) {
        auto handle = catalogue.DownloadDependencies(keys);
        PumpUntil([&] { return handle.IsDone(); });
        return handle.Succeeded();
    }

    TempFolder temp;
    std::filesystem::path content = temp / "content";
    engine::DataFolder data{temp / "data"};
    engine::CatalogueContents contents{"test-1", {}};
    engine::World world;
    engine::AssetCatalogue catalogue{world};
    std::shared_ptr<GatedSource> gate;  // set by tests that hold fetches
};

}  // namespace enginetest
