#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/storage/GameFiles.h"

namespace engine {
namespace {

// The holder's process id as written in the lock file, or "" when unreadable.
std::string HolderOf(int fd) {
    char text[32] = {};
    ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid(text, n > 0 ? static_cast<size_t>(n) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == '\r')) pid.pop_back();
    for (char c : pid)
        if (c < '0' || c > '9') return "";
    return pid;
}

}  // namespace

DataFolderLock DataFolderLock::Acquire(const std::filesystem::path& folder) {
    DataFolderLock lock;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = DataFolderLockFile(folder);
    // O_CLOEXEC: a program the holder starts must not keep the folder locked.
    lock.fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (lock.fd < 0) {
        lock.problem = std::strerror(errno);
        return lock;
    }
    int rc;
    do {
        rc = ::flock(lock.fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            lock.result = Outcome::InUse;
            const std::string holder = HolderOf(lock.fd);
            lock.problem =
                holder.empty() ? "in use by another process" : "in use by process " + holder;
        } else {
            lock.problem = std::strerror(error);
        }
        lock.Release();
        return lock;
    }
    lock.result = Outcome::Held;
    // Best effort: a full disk may refuse even these few bytes; the lock holds anyway.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(lock.fd, 0) == 0) {
        [[maybe_unused]] ssize_t written = ::pwrite(lock.fd, pid.data(), pid.size(), 0);
    }
    return lock;
}

std::string DataFolderLock::Refusal(const std::filesystem::path& folder) const {
    if (result == Outcome::InUse) return "the data folder " + folder.string() + " is " + problem;
    return "cannot lock the data folder " + folder.string() + " (" + problem + ")";
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd(std::exchange(other.fd, -1)),
      result(std::exchange(other.result, Outcome::Failed)),
      problem(std::move(other.problem)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd = std::exchange(other.fd, -1);
        result = std::exchange(other.result, Outcome::Failed);
        problem = std::move(other.problem);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    Release();
}

void DataFolderLock::Release() {
    // Closing the descriptor drops the flock; the file stays for the next holder
    // (deleting it would let two processes lock two different files).
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace engine
