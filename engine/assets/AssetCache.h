#pragma once
// The download cache: one file per distinct content, named by its SHA-256, in
// <data folder>/AssetCache/. Naming by content means two entries with the same bytes
// share one file, and a republished file (new bytes, new hash) never collides with the
// copy an older catalogue left behind.
//
// The calls below touch only the disk and the path they were given, so they are safe
// on worker threads; remembering what was verified is the catalogue's (main-thread) job.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetEntry.h"

namespace engine {

// What a cached file looked like when its hash last matched: a file with the same size
// and modification time is taken as still good without hashing it again.
struct FileStamp {
    int64_t size = -1;
    int64_t modified = 0;  // nanoseconds since the epoch
    bool operator==(const FileStamp&) const = default;
};

class AssetCache {
  public:
    explicit AssetCache(std::filesystem::path folder) : folder(std::move(folder)) {}

    const std::filesystem::path& Folder() const { return folder; }
    std::filesystem::path PathFor(const AssetEntry& entry) const { return folder / entry.sha256; }
    // Where a download of `entry` keeps its bytes until they are complete; it stays
    // between tries (and runs) so an interrupted download can resume. Never loaded.
    std::filesystem::path PartialPathFor(const AssetEntry& entry) const;

    // The stamp of the cached copy of `entry` when it is there with the right size and
    // hash; nullopt otherwise. A copy whose stamp equals `known` is not hashed again.
    std::optional<FileStamp> Check(const AssetEntry& entry,
                                   std::optional<FileStamp> known = std::nullopt) const;
    // Check for many entries (known[i] belongs to entries[i]), opening the folder once.
    std::vector<std::optional<FileStamp>> CheckMany(
        const std::vector<const AssetEntry*>& entries,
        const std::vector<std::optional<FileStamp>>& known) const;
    struct CachedCopy {
        std::string bytes;
        FileStamp stamp;
    };
    // The cached copy's bytes when they match the entry (size first, then hash; a copy
    // whose stamp equals `known` is not hashed again).
    std::optional<CachedCopy> Read(const AssetEntry& entry,
                                   std::optional<FileStamp> known = std::nullopt) const;
    // Writes `bytes` to a temporary file in the cache, checks what landed on the disk
    // against the entry (size and SHA-256), then renames it into place. On a mismatch
    // or a disk error the temporary file is deleted, nothing is renamed and `error`
    // says why, naming the entry. Returns the stamp of the stored file.
    std::optional<FileStamp> Store(const AssetEntry& entry, std::string_view bytes,
                                   std::string& error) const;
    // Takes a finished download at `file` (inside this cache's folder): checks its size
    // and SHA-256 against the entry and renames it into place. A file that does not
    // match is deleted and `error` says how it differs, naming the entry.
    std::optional<FileStamp> Adopt(const AssetEntry& entry, const std::filesystem::path& file,
                                   std::string& error) const;

    // Deletes the files this cache made (hash-named files and its temporary files) and
    // leaves anything else in the folder alone. False when one could not be deleted.
    bool Clear() const;
    // Bytes of the hash-named files in the folder.
    int64_t Bytes() const;

    // True for a name this cache writes: a hash, or a hash plus its temporary suffix.
    static bool Owns(std::string_view fileName);

  private:
    std::filesystem::path folder;
};

// The text used in messages for an entry: 'name' (file).
std::string DescribeEntry(const AssetEntry& entry);

}  // namespace engine
