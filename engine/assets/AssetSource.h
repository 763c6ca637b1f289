#pragma once
// Where the catalogue's files come from: a folder on this device (FolderAssetSource)
// or a web server or CDN (HttpAssetSource). The catalogue calls a source on its worker
// threads, never on the main thread, so a source may block for as long as the
// transfer takes; it must be safe to call from several threads at once. Failures come
// back as values, never as throws.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpClient.h"

namespace engine {

struct FetchResult {
    std::string bytes;
    std::string error;  // empty on success; otherwise says what failed, in plain words
    TransferFailure failure = TransferFailure::None;
    bool Ok() const { return error.empty(); }
};

// Bytes received so far and the expected total (-1 when the source does not know it).
// Called on the fetching worker thread.
using FetchProgress = std::function<void(int64_t received, int64_t total)>;

// One file for FetchFiles: the path the catalogue lists, where its bytes go and how
// many there must be.
struct FileRequest {
    std::string relativePath;
    std::filesystem::path partial;
    int64_t size = 0;
};

class AssetSource {
  public:
    virtual ~AssetSource() = default;

    // The whole file at `relativePath` ('/'-separated, as the catalogue lists it).
    // `progress` may be empty.
    virtual FetchResult Fetch(std::string_view relativePath,
                              const FetchProgress& progress) const = 0;
    // Writes each file to its `partial` path and hands it to `check` (see
    // TransferCheck in HttpClient.h: "" keeps it, a text refuses it). Stops at the
    // first file that fails; one outcome per request. `progress` gets the bytes of all
    // the files on disk so far. This one fetches the files one after the other with
    // Fetch; a remote source downloads several at once and resumes partial files.
    virtual std::vector<TransferOutcome> FetchFiles(const std::vector<FileRequest>& files,
                                                    const TransferCheck& check,
                                                    const TransferProgress& progress,
                                                    const std::atomic<bool>& cancel) const;
    // Ends every fetch of this source that is still running, soon, as failed; later
    // ones fail at once. The catalogue calls it when it goes away, so quitting never
    // waits for a slow server.
    virtual void Shutdown() {}
    // True when the files already sit on this device: loads then read them straight
    // from the source instead of copying them into the download cache first.
    virtual bool IsLocal() const { return false; }
    // Names the source in messages ("folder /opt/game/content", a base address).
    virtual std::string Describe() const = 0;
};

}  // namespace engine
