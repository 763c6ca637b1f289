/*
 * Reads a catalogue file from a local folder into memory, reporting progress as it goes. Fetch
 * resolves the path inside the root, checks that a regular file is there and reads it piece by
 * piece; a failure is returned as text in the result's `error`.
 */
#include "engine/assets/FolderAssetSource.h"

#include <fmt/format.h>

#include <cstdio>
#include <memory>

#include "engine/storage/SafePath.h"

namespace engine {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Progress is reported in pieces of this size, roughly what a network read delivers.
constexpr size_t kPiece = 64 * 1024;

}  // namespace

FolderAssetSource::FolderAssetSource(std::filesystem::path root) : root(std::move(root)) {}

std::string FolderAssetSource::Describe() const {
    return "folder " + root.string();
}

FetchResult FolderAssetSource::Fetch(std::string_view relativePath,
                                     const FetchProgress& progress) const {
    FetchResult result;
    auto path = ResolveInside(root, relativePath);
    if (!path) {
        result.error = fmt::format("refused path outside the source folder: {}", relativePath);
        return result;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) {
        result.error = fmt::format("no file {} in {}", relativePath, Describe());
        return result;
    }
    const auto total = static_cast<int64_t>(std::filesystem::file_size(*path, ec));
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path->c_str(), "rb"));
    // Also covers a failed size lookup, whose error value must not reach the reserve below.
    if (ec || !in) {
        result.error = fmt::format("cannot open {}", path->string());
        return result;
    }
    result.bytes.reserve(static_cast<size_t>(total));
    char buffer[kPiece];
    for (;;) {
        size_t n = std::fread(buffer, 1, sizeof buffer, in.get());
        result.bytes.append(buffer, n);
        if (progress && n > 0) progress(static_cast<int64_t>(result.bytes.size()), total);
        // A short read means end of file or an error, told apart below. A file of exactly 128 KiB
        // takes a third read of 0 bytes, which reports no progress.
        if (n < sizeof buffer) break;
    }
    if (std::ferror(in.get())) {
        // Drops what was read so far, so a failure never carries half a file.
        result.bytes.clear();
        result.error = fmt::format("cannot read {}", path->string());
    }
    return result;
}

}  // namespace engine
