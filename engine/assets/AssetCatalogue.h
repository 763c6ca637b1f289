#pragma once
// The game's client of the remote asset catalogue (one per game). It reads the
// published catalogue from a source, answers how much of a key set still has to be
// downloaded, downloads it into the cache with progress, and loads assets by key.
//
// Main thread only. Disk and network work runs on the world's worker threads and every
// result (tasks, handle states, log messages) arrives on the main thread. Each failure
// is logged once, at error level, with the same text the handle or task reports.
//
// Where loads read from: a valid copy in the download cache first; without one, a local
// source (FolderAssetSource, the game's own content folder) is read in place, so the
// offline game needs no download before it can load; a remote source is fetched,
// verified and stored in the cache on the way. Every loaded file is checked against its
// size and SHA-256 (a cache copy already verified this session and unchanged on the
// disk is not hashed again).
//
// Downloads and download sizes treat every source as remote: a local folder is copied
// into the cache like a server would be, so the start-up flow (measure, ask, download
// with progress) runs the same way before the game has a server.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetCache.h"
#include "engine/assets/AssetEntry.h"
#include "engine/assets/AssetSource.h"
#include "engine/assets/DownloadHandle.h"
#include "engine/assets/LoadHandle.h"
#include "engine/core/Task.h"

namespace engine {

class World;

// How several keys select entries: Union takes entries carrying any of them,
// Intersection only those carrying all of them.
enum class MergeMode { Union, Intersection };

struct DownloadSize {
    int64_t bytes = 0;
    std::string error;  // empty when measured
    bool Ok() const { return error.empty(); }
};

class AssetCatalogue {
  public:
    // The cache lives in <world.services.data>/AssetCache/.
    explicit AssetCatalogue(World& world);
    ~AssetCatalogue();
    AssetCatalogue(const AssetCatalogue&) = delete;
    AssetCatalogue& operator=(const AssetCatalogue&) = delete;

    // Reads `catalogueFile` (a path inside the source) through the source. Bad entries
    // are logged and skipped; an unreadable or malformed file fails. Runs once: a call
    // while initializing or after success fails. Other calls fail until it is done.
    //
    // With `publicKeyPem`, the catalogue must come with its signature file (see
    // CatalogueSignature.h) made by the matching private key; a missing or wrong
    // signature fails the whole catalogue, so no file it lists is ever used.
    Task<bool> Initialize(std::shared_ptr<AssetSource> source, std::string catalogueFile,
                          std::optional<std::string> publicKeyPem = std::nullopt);
    bool IsInitialized() const { return initialized; }
    // Why Initialize failed (also logged); empty before and after a success.
    const std::string& InitializeError() const { return initializeError; }
    TransferFailure InitializeFailure() const { return initializeFailure; }
    const std::string& Version() const { return version; }
    const std::vector<AssetEntry>& Entries() const;
    // Indexes into Entries() of the entries the keys select, ascending.
    std::vector<int32_t> Match(const std::vector<std::string>& keys, MergeMode mode) const;

    // Bytes of the selected files that are missing from the cache or do not match their
    // SHA-256 there (files shared by several entries count once).
    Task<DownloadSize> GetDownloadSize(const std::vector<std::string>& keys,
                                       MergeMode mode = MergeMode::Union);
    // Downloads the selected files that the cache lacks (a remote source fetches a few
    // at once); each goes to a partial file, is verified (size and SHA-256) and renamed
    // into place, so the cache never holds a partial or wrong file under a content
    // name. A partial file left by a failed try is resumed by the next download. Stops
    // at the first failure; files finished before it stay in the cache.
    DownloadHandle DownloadDependencies(const std::vector<std::string>& keys,
                                        MergeMode mode = MergeMode::Union);

    // Loads every entry the keys select. Selecting nothing is a failed load ("no
    // location found for keys"). The handle stays valid, also when it failed, until
    // Release; entries loaded by several handles share one copy of their bytes.
    LoadHandle LoadAssets(const std::vector<std::string>& keys,
                          MergeMode mode = MergeMode::Intersection);
    LoadHandle LoadAsset(const std::string& key) { return LoadAssets({key}); }
    // Gives back the handle's references and invalidates every copy of it. Releasing
    // an invalid handle (twice, default, another catalogue's) logs a warning and does
    // nothing else.
    void Release(const LoadHandle& handle);
    // Entries whose bytes the catalogue holds for live handles.
    int LoadedEntryCount() const;

    // Deletes the cache's own files (hash-named files and its temporary files) and
    // forgets what was verified. False when a file could not be deleted. A download
    // still running may store files afterwards.
    bool ClearCache();
    // Bytes of the files in the cache.
    int64_t CachedBytes() const;

  private:
    struct Resident {
        std::shared_ptr<const std::string> bytes;
        int refs = 0;                                        // live handles holding this entry
        bool reading = false;                                // a read is on a worker
        std::vector<std::pair<uint32_t, uint32_t>> waiters;  // slot index, generation
    };
    struct ReadOutcome;
    // The distinct files (by hash) a key set selects, for sizes and downloads.
    struct FileSelection {
        std::vector<int32_t> ids;              // into fileStamps
        std::vector<const AssetEntry*> files;  // an entry that lists each file
        std::vector<std::optional<FileStamp>> known;
    };

    std::optional<AssetCache> ResolveCache() const;
    void Install(CatalogueContents contents, AssetCache cache, std::shared_ptr<AssetSource> src);
    FileSelection SelectFiles(const std::vector<std::string>& keys, MergeMode mode) const;
    void Remember(const std::vector<int32_t>& ids,
                  const std::vector<std::optional<FileStamp>>& stamps);
    LoadHandle NewHandle(detail::LoadSlot*& slot);
    LoadHandle FailedLoad(std::string error);
    void StartRead(int32_t entry);
    void OnRead(int32_t entry, ReadOutcome& outcome);
    void Finish(detail::LoadSlot& slot);
    void DropReferences(std::vector<int32_t>& entries);
    detail::LoadSlot* SlotOf(const LoadHandle& handle);

    World& world;
    std::shared_ptr<char> alive = std::make_shared<char>();  // continuations check it
    // Set when the catalogue goes away: running downloads stop instead of holding up
    // the worker threads (and so the game's exit).
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    std::string initializeError;
    TransferFailure initializeFailure = TransferFailure::None;
    bool initializing = false;
    bool initialized = false;
    std::string version;
    std::shared_ptr<const std::vector<AssetEntry>> entries;  // shared with worker jobs
    std::unordered_map<std::string, std::vector<int32_t>> entriesByKey;
    std::shared_ptr<AssetSource> source;
    std::optional<AssetCache> cache;
    // Entries with the same hash share one cached file: fileOf maps an entry to it.
    std::vector<int32_t> fileOf;
    // Per file, its stamp when it was last verified in the cache this session: an
    // unchanged file is not hashed again.
    std::vector<std::optional<FileStamp>> fileStamps;
    std::vector<Resident> residents;  // parallel to entries
    std::shared_ptr<detail::LoadTable> loads = std::make_shared<detail::LoadTable>();
};

}  // namespace engine
