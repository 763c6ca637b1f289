#pragma once
// Where the catalogue's files come from: a folder on this device now, a web server or
// CDN (HTTP) later. The catalogue calls Fetch on its worker threads, never on the main
// thread, so a source may block for as long as the transfer takes; it must be safe to
// call from several threads at once. Failures come back as values, never as throws.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct FetchResult {
    std::string bytes;
    std::string error;  // empty on success; otherwise says what failed, in plain words
    bool Ok() const { return error.empty(); }
};

// Bytes received so far and the expected total (-1 when the source does not know it).
// Called on the fetching worker thread.
using FetchProgress = std::function<void(int64_t received, int64_t total)>;

class AssetSource {
  public:
    virtual ~AssetSource() = default;

    // The whole file at `relativePath` ('/'-separated, as the catalogue lists it).
    // `progress` may be empty.
    virtual FetchResult Fetch(std::string_view relativePath,
                              const FetchProgress& progress) const = 0;
    // True when the files already sit on this device: loads then read them straight
    // from the source instead of copying them into the download cache first.
    virtual bool IsLocal() const { return false; }
    // Names the source in messages ("folder /opt/game/content", a base address).
    virtual std::string Describe() const = 0;
};

}  // namespace engine
