/*
 * Keeps text files under one root, with each relative path checked by PathOf first. WriteAllText
 * runs in a fixed order: write a temporary file, flush it, rename it over the target, flush the
 * folder. Up to the rename the old file is untouched, so a failure only has to remove the
 * temporary file. Nothing is cached between calls.
 */
#include "engine/storage/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/SafePath.h"

namespace engine {
namespace {

// write may take only part of the text, so each round drops the bytes already written and goes on
// with the rest; an interrupting signal (EINTR) just means another try.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Flushes a folder so that a rename inside it survives a power cut too.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The process id and a per-process counter keep threads and processes that write the same target
// off each other's file: prefs.txt in process 4711 gives .prefs.txt.tmp-4711-0, then -1. It sits
// beside the target because rename cannot cross file systems.
std::filesystem::path TempNameFor(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    return target.parent_path() /
           ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
            std::to_string(counter.fetch_add(1)));
}

}  // namespace

DataFolder::DataFolder(std::filesystem::path root) : root(std::move(root)) {}

std::optional<std::filesystem::path> DataFolder::PathOf(std::string_view rel) const {
    auto path = ResolveInside(root, rel);
    if (!path) LogError("DataFolder: refused path outside the data folder: {}", rel);
    return path;
}

bool DataFolder::CreateFolder(std::string_view rel) const {
    auto path = PathOf(rel);
    if (!path) return false;
    std::error_code ec;
    std::filesystem::create_directories(*path, ec);
    if (std::filesystem::is_directory(*path)) return true;
    LogError("DataFolder: cannot create folder {}: {}", path->string(), ec.message());
    return false;
}

bool DataFolder::Exists(std::string_view rel) const {
    auto path = PathOf(rel);
    std::error_code ec;
    return path && std::filesystem::exists(*path, ec);
}

std::optional<std::string> DataFolder::ReadAllText(std::string_view rel) const {
    auto path = PathOf(rel);
    if (!path) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        LogError("DataFolder: cannot read {}", path->string());
        return std::nullopt;
    }
    return std::move(text).str();
}

bool DataFolder::WriteAllText(std::string_view rel, std::string_view text) const {
    auto path = PathOf(rel);
    if (!path) return false;
    std::error_code ec;
    std::filesystem::create_directories(path->parent_path(), ec);
    const auto temp = TempNameFor(*path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        LogError("DataFolder: cannot write {}: {}", path->string(), std::strerror(errno));
        return false;
    }
    // The flush must come before the rename, or a power cut could leave the target's name on a
    // file whose text never reached the disk.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved at once, since close and unlink may overwrite errno.
    int error = errno;
    // A failed close counts as a failed write, but an earlier error stays the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), path->c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        LogError("DataFolder: cannot write {}: {}", path->string(), std::strerror(error));
        return false;
    }
    SyncFolder(path->parent_path());
    return true;
}

}  // namespace engine
