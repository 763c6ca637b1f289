/*
 * Fetches files one after the other into memory, writes each to a temporary file and lets the
 * caller's check accept or refuse it. The loop goes through Fetch, which a concrete source
 * supplies, then WriteNew, then the check, and turns a failure at any step into an outcome. The
 * first failure or a cancel ends the work, yet every request still gets an outcome.
 */
#include "engine/assets/AssetSource.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace engine {
namespace {

// Writes a new file and flushes it; errno on failure.
int WriteNew(const std::filesystem::path& path, std::string_view bytes) {
    // O_EXCL makes an existing file an error (EEXIST) instead of writing over it.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int error = 0;
    while (!bytes.empty() && error == 0) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A short write is normal: of 10 bytes with 4 written, 6 stay for the next round. A write
        // of zero bytes would loop forever, so it counts as a full disk.
        if (n <= 0)
            error = n < 0 ? errno : ENOSPC;
        else
            bytes.remove_prefix(static_cast<size_t>(n));
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // The descriptor is closed after an error too, and the first error is the one returned.
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace

std::vector<TransferOutcome> AssetSource::FetchFiles(const std::vector<FileRequest>& files,
                                                     const TransferCheck& check,
                                                     const TransferProgress& progress,
                                                     const std::atomic<bool>& cancel) const {
    std::vector<TransferOutcome> out(files.size());
    int64_t done = 0;
    bool stopped = false;
    for (size_t i = 0; i < files.size(); ++i) {
        if (stopped || cancel) {
            out[i] = {"not downloaded: stopped", TransferFailure::Cancelled};
            continue;
        }
        const FileRequest& file = files[i];
        // With files of 100 and 50 bytes, 20 bytes into the second reports 120; the cap keeps a
        // longer reply from pushing the sum past 150.
        FetchResult fetched = Fetch(file.relativePath, [&](int64_t received, int64_t) {
            if (progress) progress(done + std::min(received, file.size));
        });
        TransferOutcome& outcome = out[i];
        // A whole file at a time: nothing to resume, so each gets a name of its own and
        // two downloads of the same file never write into each other.
        const std::filesystem::path temp = PrivateTempPath(file.partial);
        if (!fetched.Ok()) {
            outcome = {std::move(fetched.error), fetched.failure == TransferFailure::None
                                                     ? TransferFailure::Other
                                                     : fetched.failure};
        } else if (int error = WriteNew(temp, fetched.bytes); error != 0) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            outcome = WriteFailureOutcome(temp, error);
        } else if (std::string wrong = check ? check(i, temp) : ""; !wrong.empty()) {
            // A refused copy must not stay behind.
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            outcome = {std::move(wrong), TransferFailure::Mismatch};
        } else {
            done += file.size;
            if (progress) progress(done);
        }
        stopped = !outcome.Ok();
    }
    return out;
}

}  // namespace engine
