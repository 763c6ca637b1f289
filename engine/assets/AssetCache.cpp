/*
 * Keeps downloaded content on disk under its hash and decides whether a copy can still be used.
 * New bytes reach their final name by one path: a temporary file is written in the same folder,
 * then Adopt checks its size and hash and renames it. Check, CheckMany and Read compare the size
 * first and hash only when the caller's known stamp does not match. The class remembers no stamps
 * itself, so callers must keep what is returned and pass it back in.
 */
#include "engine/assets/AssetCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fmt/format.h>

#include "engine/assets/Sha256.h"

namespace engine {
namespace {

constexpr std::string_view kTempMark = ".part-";

// Seconds and nanoseconds are joined in one number, so 2 s and 5 ns become 2000000005, and two
// writes within the same second can still differ.
FileStamp StampFrom(const struct stat& info) {
    return FileStamp{
        static_cast<int64_t>(info.st_size),
        static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// One stat call: this runs for every file of every size query.
std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return StampFrom(info);
}

// The same relative to an open folder, which spares the kernel walking the whole path.
std::optional<FileStamp> StampAt(int folder, const std::string& name) {
    struct stat info;
    // Flag 0 follows symbolic links just as stat does, so both ways of taking a stamp agree.
    if (::fstatat(folder, name.c_str(), &info, 0) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return StampFrom(info);
}

// The stamp when it shows the right size and the file is known or hashes right.
std::optional<FileStamp> Verify(const AssetEntry& entry, std::optional<FileStamp> stamp,
                                std::optional<FileStamp> known,
                                const std::filesystem::path& folder) {
    // The size comes from the stat result already at hand, so a file of the wrong length is turned
    // down without being read.
    if (!stamp || stamp->size != entry.size) return std::nullopt;
    if (known && *known == *stamp) return stamp;
    auto hash = Sha256OfFile(folder / entry.sha256);
    if (!hash || *hash != entry.sha256) return std::nullopt;
    return stamp;
}

bool WriteFileSynced(const std::filesystem::path& path, std::string_view bytes) {
    // O_EXCL makes the open fail when the name exists, so a temporary file of another writer is
    // never overwritten.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    while (ok && !bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // An interrupted write is tried again with the same bytes. A short write, say 4096 of
        // 10000 bytes, drops what was written and loops for the other 5904.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            bytes.remove_prefix(static_cast<size_t>(n));
    }
    ok = ok && ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even after a failed
    // write, and its own error also counts as failure.
    return ::close(fd) == 0 && ok;
}

std::filesystem::path TempPathFor(const std::filesystem::path& target) {
    // Two downloads of the same file may overlap; each writes its own temporary file.
    static std::atomic<unsigned> counter{0};
    // The process id separates programs and the counter separates calls within one, giving
    // <hash>.part-<pid>-<n>. Owns relies on the mark following the hash directly.
    return target.string() + std::string(kTempMark) + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1));
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

bool IsLowerHex(std::string_view text) {
    return text.size() == 64 &&
           text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace

std::string DescribeEntry(const AssetEntry& entry) {
    return fmt::format("'{}' ({})", entry.name, entry.file);
}

std::optional<FileStamp> AssetCache::Check(const AssetEntry& entry,
                                           std::optional<FileStamp> known) const {
    return Verify(entry, StampOf(PathFor(entry)), known, folder);
}

std::vector<std::optional<FileStamp>> AssetCache::CheckMany(
    const std::vector<const AssetEntry*>& list,
    const std::vector<std::optional<FileStamp>>& known) const {
    std::vector<std::optional<FileStamp>> out(list.size());
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return out;  // no cache folder: nothing is cached
    // known is read at the same index as list, so it must be at least as long.
    for (size_t i = 0; i < list.size(); ++i)
        out[i] = Verify(*list[i], StampAt(dir, list[i]->sha256), known[i], folder);
    ::close(dir);
    return out;
}

std::optional<AssetCache::CachedCopy> AssetCache::Read(const AssetEntry& entry,
                                                       std::optional<FileStamp> known) const {
    const auto path = PathFor(entry);
    // The stamp is taken before the bytes are read. If the file is modified later, its new stamp
    // no longer equals this one and the next check hashes it again.
    auto stamp = StampOf(path);
    if (!stamp || stamp->size != entry.size) return std::nullopt;
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
    if (!in) return std::nullopt;
    CachedCopy copy{std::string(static_cast<size_t>(entry.size), '\0'), *stamp};
    if (std::fread(copy.bytes.data(), 1, copy.bytes.size(), in.get()) != copy.bytes.size())
        return std::nullopt;
    // An empty known never equals a present stamp, so a first read is always hashed.
    if (known != stamp && Sha256Hex(copy.bytes) != entry.sha256) return std::nullopt;
    return copy;
}

std::filesystem::path AssetCache::PartialPathFor(const AssetEntry& entry) const {
    // The name holds no process id or counter, so a later run finds the same partial file.
    return folder / (entry.sha256 + std::string(kTempMark) + "resume");
}

std::optional<FileStamp> AssetCache::Store(const AssetEntry& entry, std::string_view bytes,
                                           std::string& error) const {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto temp = TempPathFor(PathFor(entry));
    if (!WriteFileSynced(temp, bytes)) {
        error = fmt::format("cannot write {} for {}: {}", temp.string(), DescribeEntry(entry),
                            std::strerror(errno));
        std::filesystem::remove(temp, ec);
        return std::nullopt;
    }
    return Adopt(entry, temp, error);
}

std::optional<FileStamp> AssetCache::Adopt(const AssetEntry& entry,
                                           const std::filesystem::path& file,
                                           std::string& error) const {
    std::error_code ec;
    // Hash what is on the disk, not what we meant to write: that is what loads will read.
    auto stamp = StampOf(file);
    auto hash = stamp && stamp->size == entry.size ? Sha256OfFile(file) : std::nullopt;
    if (!stamp || stamp->size != entry.size || !hash || *hash != entry.sha256) {
        // When the size was wrong the hash was skipped above; it is computed here just for the
        // message.
        if (!hash && stamp) hash = Sha256OfFile(file);
        error = fmt::format(
            "{} does not match the catalogue: expected {} bytes with SHA-256 {}, got {} bytes "
            "with SHA-256 {}",
            DescribeEntry(entry), entry.size, entry.sha256, stamp ? stamp->size : 0,
            hash ? *hash : std::string("(unreadable)"));
        std::filesystem::remove(file, ec);
        return std::nullopt;
    }
    const auto target = PathFor(entry);
    // rename replaces an existing target in one step, so readers see the old file or the new one.
    // It works only within one file system, which is why the file must already be in the cache
    // folder.
    if (::rename(file.c_str(), target.c_str()) != 0) {
        error = fmt::format("cannot move {} into the cache for {}: {}", file.string(),
                            DescribeEntry(entry), std::strerror(errno));
        std::filesystem::remove(file, ec);
        return std::nullopt;
    }
    // Renaming keeps size and modification time, so the stamp taken before it also describes the
    // stored file.
    return stamp;
}

bool AssetCache::Clear() const {
    bool ok = true;
    std::error_code ec;
    // A folder that cannot be opened sets ec, and the loop is skipped; a missing cache therefore
    // counts as cleared.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!Owns(it->path().filename().string())) continue;
        std::error_code removeError;
        // A folder that bears an owned name is not removed and makes the result false.
        if (!it->is_regular_file(removeError) || !std::filesystem::remove(it->path(), removeError))
            ok = false;
    }
    return ok;
}

int64_t AssetCache::Bytes() const {
    int64_t total = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const auto name = it->path().filename().string();
        std::error_code sizeError;
        // Temporary and partial files fail the hash test and are left out of the total.
        if (!IsLowerHex(name) || !it->is_regular_file(sizeError)) continue;
        auto size = it->file_size(sizeError);
        if (!sizeError) total += static_cast<int64_t>(size);
    }
    return total;
}

bool AssetCache::Owns(std::string_view fileName) {
    if (IsLowerHex(fileName)) return true;
    // The mark must start right after the 64 hash digits; without a mark find returns npos, which
    // is not 64 either.
    auto mark = fileName.find(kTempMark);
    return mark == 64 && IsLowerHex(fileName.substr(0, 64));
}

}  // namespace engine
