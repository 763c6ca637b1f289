#pragma once
// Files over HTTP and HTTPS (libcurl). Two calls, both blocking, both meant for worker
// threads:
//  - HttpGet: one small file into memory (a catalogue, its signature);
//  - HttpDownloadFiles: many files straight to disk, a few at once over shared
//    connections, each into its own partial file that survives a failed try, so the
//    next try (or the next run) asks only for the rest with a range request.
//
// Transient failures (no connection, a dropped or truncated response, a stalled
// server, HTTP 408, 429 and 5xx) are tried again a few times with a growing delay;
// every other failure ends the file at once. Failures come back as values naming the
// address and the cause in plain words, never as throws.
//
// Only http:// and https:// addresses are fetched, also after a redirect, and HTTPS
// certificates are checked.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What went wrong with a transfer, for callers that act on the kind of failure.
enum class TransferFailure {
    None,
    Unreachable,  // no connection to the server (down, wrong address, no network)
    HttpStatus,   // the server answered with an error status (404, 403, ...)
    Stalled,      // the server stopped sending in the middle
    Truncated,    // the connection was lost or the response ended early
    Mismatch,     // the bytes are not the ones expected (size, hash, signature)
    DiskFull,     // no space left for the file
    NotWritable,  // the file could not be written for another reason (read-only folder)
    Refused,      // an address, path or answer the client will not use
    Cancelled,    // stopped by the caller, or not tried after another file failed
    Other,
};

// "unreachable", "http status", ... for messages and test names.
std::string_view TransferFailureName(TransferFailure failure);

struct HttpOptions {
    int connections = 4;           // files downloading at once
    int retries = 3;               // further tries after a transient failure
    double firstRetryDelay = 0.5;  // seconds before the first retry; doubles each time
    long connectTimeoutSeconds = 10;
    // A transfer that receives nothing for this long has stalled (checked about once
    // a second).
    double stallSeconds = 20;
    int64_t maxGetBytes = 64 * 1024 * 1024;  // HttpGet refuses longer answers
};

struct HttpResult {
    std::string bytes;
    std::string error;  // empty on success
    TransferFailure failure = TransferFailure::None;
    bool Ok() const { return error.empty(); }
};

// The body of `url`. `cancel` (may be null) stops the transfer when it turns true.
HttpResult HttpGet(const std::string& url, const HttpOptions& options,
                   const std::atomic<bool>* cancel = nullptr);

struct FileTransfer {
    std::string url;
    // Where the bytes go. Bytes already there from an earlier try are kept: only the
    // rest is asked for, after the server's copy of the last few kilobytes was found
    // to match them. Left in place when a try fails for a transient reason; deleted
    // when the bytes are wrong or the disk refuses them.
    std::filesystem::path partial;
    int64_t size = 0;  // expected bytes; a longer answer is wrong
};

struct TransferOutcome {
    std::string error;  // empty on success
    TransferFailure failure = TransferFailure::None;
    bool Ok() const { return error.empty(); }
};

// Called on the downloading thread once a file holds `size` bytes (at `file`, the
// partial path or, when another download holds that one, a private temporary file;
// not flushed to the disk: check what is there, as the asset cache does each session).
// Returns "" when the bytes are right and have been moved away; otherwise says why
// they are wrong: the file is then deleted and fetched once more from the start, and
// a second wrong copy fails the file with that text.
using TransferCheck = std::function<std::string(size_t index, const std::filesystem::path& file)>;
// Bytes of all the files on disk so far (including what earlier tries left); called
// on the downloading thread.
using TransferProgress = std::function<void(int64_t bytes)>;

// Downloads every file, `options.connections` at a time. After the first file that
// fails for good no new file is started and the running ones are stopped (their
// partial files are kept); files not finished then report Cancelled. One outcome per
// file, in the order given.
std::vector<TransferOutcome> HttpDownloadFiles(const std::vector<FileTransfer>& files,
                                               const HttpOptions& options,
                                               const TransferCheck& check,
                                               const TransferProgress& progress,
                                               const std::atomic<bool>* cancel = nullptr);

// The outcome of a file that could not be written (errno `error`): "the disk is full:
// cannot write PATH" (DiskFull) or "cannot write PATH: REASON" (NotWritable).
TransferOutcome WriteFailureOutcome(const std::filesystem::path& path, int error);

// A fresh name beside `partial` for a download that cannot use the partial file
// itself (another download holds it): the partial name, '-', process id, '-', a count.
std::filesystem::path PrivateTempPath(const std::filesystem::path& partial);

// True for an http:// or https:// address with a host.
bool IsHttpUrl(std::string_view url);
// `base` (a folder address; a missing final '/' is added) followed by the
// '/'-separated relative path, each name percent-encoded.
std::string JoinUrl(std::string_view base, std::string_view relativePath);

}  // namespace engine
