// HttpClient.h in the browser: the page's own fetch (emscripten_fetch) in place of
// libcurl. The calls come from worker threads, so each request is a synchronous one on
// that thread. Files come in ranges of kChunk bytes: progress moves while a large file
// downloads, an interrupted file goes on from its partial file, and every answer's
// Content-Range is checked against what was asked for.
#ifdef __EMSCRIPTEN__

#include <emscripten/fetch.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpWaits.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
using http::Cancelled;
using http::RetryDelay;
using http::WaitFor;

// As in the desktop client: the last bytes of a partial file are asked for again and
// compared before the rest is appended.
constexpr int64_t kOverlap = 4096;
// Bytes per request of a file download.
constexpr int64_t kChunk = 1 << 20;

// Closing also frees the response data that the fetch owns, so Get copies what it needs into an
// Answer before its Fetch goes out of scope.
struct FetchCloser {
    void operator()(emscripten_fetch_t* f) const { emscripten_fetch_close(f); }
};
using Fetch = std::unique_ptr<emscripten_fetch_t, FetchCloser>;

struct Answer {
    int status = 0;  // 0: no answer (no connection, refused by the browser, timed out)
    std::string statusText;
    std::string body;
    std::string contentRange;
};

// Walks the raw header block line by line and gives the first match with its blanks trimmed, or an
// empty string when the header is absent. `name` must be in lower case, because only the letters
// of the received header are lowered.
std::string HeaderValue(emscripten_fetch_t* fetch, std::string_view name) {
    size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) return {};
    // The extra byte leaves room for the terminating zero that the call writes; the resize below
    // drops it again.
    std::string all(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, all.data(), all.size());
    all.resize(length);
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find('\n', at);
        if (end == std::string::npos) end = all.size();
        std::string_view line(all.data() + at, end - at);
        at = end + 1;
        size_t colon = line.find(':');
        // This also skips lines without a colon (npos equals no name's length) and keeps name[i]
        // below within bounds.
        if (colon != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < colon && same; ++i)
            same = std::tolower(static_cast<unsigned char>(line[i])) == name[i];
        if (!same) continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        // Lines are split at '\n', so a "\r\n" ending leaves its '\r' on the value.
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.remove_suffix(1);
        return std::string(value);
    }
    return {};
}

// One GET; `range` is "start-end" or empty.
Answer Get(const std::string& url, const std::string& range, const HttpOptions& options) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "GET");
    // SYNCHRONOUS makes emscripten_fetch return only when the request has ended, and
    // LOAD_TO_MEMORY puts the body at fetch->data; the lines after the call rely on both.
    attr.attributes =
        EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
    // A request that brings nothing for this long has stalled.
    attr.timeoutMSecs = static_cast<unsigned long>(
        std::max(1.0, options.stallSeconds + static_cast<double>(options.connectTimeoutSeconds)) *
        1000);
    // Both the string and the header array must outlive the call, as attr holds only pointers to
    // them. The array is made of name and value pairs ended by a null. With an empty `range` it is
    // never attached, and the whole resource is asked for.
    const std::string rangeHeader = "bytes=" + range;
    const char* headers[] = {"Range", rangeHeader.c_str(), nullptr};
    if (!range.empty()) attr.requestHeaders = headers;
    Answer answer;
    Fetch fetch(emscripten_fetch(&attr, url.c_str()));
    // The untouched Answer has status 0, which Classify turns into a transient Unreachable.
    if (!fetch) return answer;
    answer.status = fetch->status;
    answer.statusText = fetch->statusText;
    if (fetch->data && fetch->numBytes > 0)
        answer.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    if (answer.status == 206) answer.contentRange = HeaderValue(fetch.get(), "content-range");
    return answer;
}

struct Verdict {
    TransferFailure failure = TransferFailure::None;
    bool transient = false;
    std::string text;
};

// Only for answers the caller has already decided not to accept: it never gives
// TransferFailure::None, so even a 200 passed here would come out as an HttpStatus failure.
Verdict Classify(const Answer& answer, const std::string& url) {
    if (answer.status == 0)
        return {TransferFailure::Unreachable, true,
                fmt::format("cannot reach {}: {}", url,
                            answer.statusText.empty() ? "no answer" : answer.statusText)};
    // Timeouts, rate limits and server errors may pass with time, so they are tried again. Others,
    // such as 404, would come back the same and fail at once.
    const bool transient = answer.status == 408 || answer.status == 429 || answer.status >= 500;
    return {TransferFailure::HttpStatus, transient,
            fmt::format("{} answered {} {}", url, answer.status, answer.statusText)};
}

// "bytes 100-199/200": the first and last byte and the total (-1: "*").
bool ParseRange(const std::string& header, int64_t& first, int64_t& last, int64_t& total) {
    long long a = -1, b = -1, t = -1;
    if (std::sscanf(header.c_str(), "bytes %lld-%lld/%lld", &a, &b, &t) == 3) {
        first = a, last = b, total = t;
        return true;
    }
    char star = 0;
    if (std::sscanf(header.c_str(), "bytes %lld-%lld/%c", &a, &b, &star) == 3 && star == '*') {
        first = a, last = b, total = -1;
        return true;
    }
    return false;
}

// Writes at explicit offsets and loops because pwrite may take only part of the bytes. `error` is
// set only when the result is false, and a write that takes nothing without an errno counts as a
// full disk.
bool WriteAll(int fd, std::string_view bytes, int64_t at, int& error) {
    while (!bytes.empty()) {
        ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        at += n;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// All or nothing: a file that ends before `size` bytes gives false, and `out` is then not to be
// used.
bool ReadAt(int fd, std::string& out, int64_t at, size_t size) {
    out.assign(size, '\0');
    size_t got = 0;
    while (got < size) {
        ssize_t n = ::pread(fd, out.data() + got, size - got,
                            static_cast<off_t>(at + static_cast<int64_t>(got)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// One file, start to end, with its retries. `reportHave` tells the bytes on disk.
class FileDownload {
  public:
    FileDownload(const FileTransfer& file, const HttpOptions& options,
                 const std::atomic<bool>* cancel, std::function<void(int64_t)> reportHave)
        : file(file), options(options), cancel(cancel), reportHave(std::move(reportHave)) {}
    ~FileDownload() { Close(); }

    // Leaves the whole file at `file.partial`, or says why not. `keep` is set when the
    // bytes so far are worth keeping for a later try.
    TransferOutcome Run(bool& keep) {
        // Calls Step until `have` reaches the file's size, and decides from each Verdict whether
        // to go on, wait and retry, or stop. A file of size 0 never enters the loop and simply
        // leaves an empty partial file.
        keep = false;
        // There is no O_TRUNC here: the bytes of an earlier try are what the download goes on
        // from.
        fd = ::open(file.partial.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return WriteFailureOutcome(file.partial, errno);
        struct stat info;
        have = ::fstat(fd, &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
        // A partial file longer than the whole cannot be the beginning of it, so it is emptied and
        // the download starts at 0.
        if (have > file.size && !Truncate()) return WriteFailureOutcome(file.partial, errno);
        int tries = 0;
        while (have < file.size) {
            if (Cancelled(cancel)) {
                keep = true;
                return {"not downloaded: cancelled", TransferFailure::Cancelled};
            }
            const int64_t before = have;
            Verdict v = Step();
            if (v.failure == TransferFailure::None) {
                // Only real growth clears the count, so `tries` counts failures since the last
                // progress. A Restart also returns None, but it sets `have` to 0 and therefore
                // leaves the count alone.
                if (have > before) tries = 0;
                continue;
            }
            // Waiting cures none of these. `keep` stays false, so the caller removes the partial
            // file.
            if (v.failure == TransferFailure::Mismatch || v.failure == TransferFailure::DiskFull ||
                v.failure == TransferFailure::NotWritable)
                return {v.text, v.failure};
            // With retries = 3 the failures at tries 0, 1 and 2 are followed by a wait, and the
            // fourth one gives up with "after 4 tries".
            if (!v.transient || tries >= options.retries) {
                if (v.transient) v.text += fmt::format(" (gave up after {} tries)", tries + 1);
                // After a transient failure the bytes on disk are still good for a later call;
                // after a lasting one, such as a 404, they are given up.
                keep = v.transient;
                return {v.text, v.failure};
            }
            ++tries;
            WaitFor(RetryDelay(options, tries), cancel);
        }
        // The descriptor is closed before the caller checks or removes the file.
        Close();
        return {};
    }

  private:
    // `have` goes to 0 along with the file, so the next Step asks from the first byte. Nothing
    // runs after ftruncate, so callers can still read its errno.
    bool Truncate() {
        have = 0;
        return ::ftruncate(fd, 0) == 0;
    }

    // Resetting fd makes a second call harmless: the destructor runs this again after Run has
    // closed the file.
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    // One range request and what it brought onto the disk.
    Verdict Step() {
        // With 1048576 bytes on disk and a larger file, start is 1044480 and end is 2093055. The
        // first 4096 bytes of the answer repeat the end of the partial file and 1044480 are new.
        // The end offset is inclusive, hence the - 1, and min keeps it within the file.
        const int64_t start = have > 0 ? std::max<int64_t>(0, have - kOverlap) : 0;
        const int64_t end = std::min(file.size, start + kChunk) - 1;
        std::string tail;
        // A tail that cannot be read back cannot be compared, so the file is emptied. The inner
        // call then has `have` at 0 and skips this branch, so it nests only once.
        if (have > start && !ReadAt(fd, tail, start, static_cast<size_t>(have - start))) {
            if (!Truncate()) return WriteFailure(errno);
            return Step();
        }
        Answer answer = Get(file.url, fmt::format("{}-{}", start, std::max(start, end)), options);
        if (answer.status == 416) return Restart("the server's copy is shorter than asked for");
        if (answer.status != 200 && answer.status != 206) return Classify(answer, file.url);
        // Where the body begins in the file: 0 for a 200, which carries the file from its first
        // byte whatever was asked, and `start` for a 206.
        int64_t at = 0;
        if (answer.status == 206) {
            int64_t first = 0, last = 0, total = 0;
            // The range must begin exactly where it was asked to, agree with the known size unless
            // the total is "*", and span as many bytes as the body holds. Otherwise the bytes
            // would land at the wrong offset.
            if (!ParseRange(answer.contentRange, first, last, total) || first != start ||
                (total >= 0 && total != file.size) ||
                last - first + 1 != static_cast<int64_t>(answer.body.size()))
                return Restart(
                    fmt::format("the server's range \"{}\" does not continue the partial file",
                                answer.contentRange));
            at = start;
        } else if (static_cast<int64_t>(answer.body.size()) > file.size) {
            // The whole file at once (the server takes no ranges): it must fit.
            return Restart(
                fmt::format("{} is longer than the {} bytes expected", file.url, file.size));
        }
        std::string_view bytes(answer.body);
        // The bytes already on disk must come again as they are.
        const int64_t repeat = std::min<int64_t>(have - at, static_cast<int64_t>(bytes.size()));
        if (repeat > 0) {
            std::string onDisk;
            // When the body begins at `start`, the bytes to compare are already in `tail`. A 200
            // after a larger partial file begins before it, so they are read from disk; a failed
            // read leaves onDisk empty, which cannot match and leads to Restart.
            if (at == start)
                onDisk = tail.substr(0, static_cast<size_t>(repeat));
            else if (!ReadAt(fd, onDisk, at, static_cast<size_t>(repeat)))
                onDisk.clear();
            if (bytes.substr(0, static_cast<size_t>(repeat)) != onDisk)
                return Restart("the partial file does not match the server's copy");
            bytes.remove_prefix(static_cast<size_t>(repeat));
            at += repeat;
        }
        int error = 0;
        if (!WriteAll(fd, bytes, at, error)) return WriteFailure(error);
        // A body shorter than what is already on disk only confirms it, so `have` must not shrink.
        have = std::max(have, at + static_cast<int64_t>(bytes.size()));
        // A 200 should have brought the whole file, so a short one is a broken answer. What it
        // brought stays on disk and counts in `have`, and Run waits before it asks for more.
        if (answer.status == 200 && have < file.size)
            return {TransferFailure::Truncated, true,
                    fmt::format("the answer for {} ended after {} of {} bytes", file.url, have,
                                file.size)};
        reportHave(have);
        return {};
    }

    // Wrong bytes: the partial file goes; once more from the start, then it fails.
    Verdict Restart(std::string why) {
        // The first call returns a Verdict without failure, so Run's loop just goes on from byte
        // 0. A second one means that a fresh copy did not fit either, and ends in Mismatch.
        if (!Truncate()) return WriteFailure(errno);
        reportHave(0);
        if (restarted) return {TransferFailure::Mismatch, false, std::move(why)};
        restarted = true;
        return {};
    }

    // Never transient: Run ends at once on both failures that WriteFailureOutcome can give.
    Verdict WriteFailure(int error) {
        TransferOutcome o = WriteFailureOutcome(file.partial, error);
        return {o.failure, false, o.error};
    }

    // References, not copies: the caller's file and options must outlive this object.
    const FileTransfer& file;
    const HttpOptions& options;
    const std::atomic<bool>* cancel;
    // Gets the total on disk, not an increment, and gets 0 after a Restart.
    std::function<void(int64_t)> reportHave;
    int fd = -1;
    // Bytes from the start of the partial file that count as downloaded; the file is filled
    // without gaps up to here.
    int64_t have = 0;
    // Lasts as long as the object. The second attempt in HttpDownloadFiles makes a new
    // FileDownload and so has its own restart.
    bool restarted = false;
};

// Gives one outcome per file, in the order of `files`, so callers can index the result as after a
// real download.
std::vector<TransferOutcome> RefuseAll(const std::vector<FileTransfer>& files) {
    std::vector<TransferOutcome> refused(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        refused[i] = {
            fmt::format("refused {}: only http and https addresses are fetched", files[i].url),
            TransferFailure::Refused};
    return refused;
}

}  // namespace

// Retries transient failures until an answer, a cancel or the last try. The flag is looked at
// between requests, never during one, and a cancelled call reports the failure of its last answer.
HttpResult HttpGet(const std::string& url, const HttpOptions& options,
                   const std::atomic<bool>* cancel) {
    HttpResult result;
    if (!IsHttpUrl(url)) {
        result.error = fmt::format("refused {}: only http and https addresses are fetched", url);
        result.failure = TransferFailure::Refused;
        return result;
    }
    for (int tries = 0;; ++tries) {
        Answer answer = Get(url, "", options);
        if (answer.status == 200) {
            // The limit is applied to the finished body, so a longer one has already been received
            // in full by then.
            if (static_cast<int64_t>(answer.body.size()) > options.maxGetBytes) {
                result.error = fmt::format("{} is longer than {} bytes", url, options.maxGetBytes);
                result.failure = TransferFailure::Refused;
                return result;
            }
            result.bytes = std::move(answer.body);
            return result;
        }
        Verdict verdict = Classify(answer, url);
        if (!verdict.transient || Cancelled(cancel) || tries >= options.retries) {
            if (verdict.transient && !Cancelled(cancel))
                verdict.text += fmt::format(" (gave up after {} tries)", tries + 1);
            result.error = std::move(verdict.text);
            result.failure = verdict.failure;
            return result;
        }
        // `tries` counts from 0 here and RetryDelay from 1. With a first delay of 1 second the
        // waits are 1, 2, 4 and so on.
        WaitFor(RetryDelay(options, tries + 1), cancel);
    }
}

// One file after the other: the browser shares its connections to the server anyway,
// and the progress of one file at a time reads steadily.
std::vector<TransferOutcome> HttpDownloadFiles(const std::vector<FileTransfer>& files,
                                               const HttpOptions& options,
                                               const TransferCheck& check,
                                               const TransferProgress& progress,
                                               const std::atomic<bool>* cancel) {
    // Checked for the whole list before any file is touched: one unfit address refuses all of
    // them.
    for (const auto& file : files)
        if (!IsHttpUrl(file.url)) return RefuseAll(files);
    std::vector<TransferOutcome> outcomes(files.size());
    // What earlier tries left counts from the start, so progress does not jump.
    std::vector<int64_t> have(files.size(), 0);
    for (size_t i = 0; i < files.size(); ++i) {
        std::error_code ec;
        // A missing partial file sets `ec` and leaves 0. The cap keeps an overlong one from
        // counting for more than its file.
        const auto onDisk = std::filesystem::file_size(files[i].partial, ec);
        if (!ec) have[i] = std::min<int64_t>(static_cast<int64_t>(onDisk), files[i].size);
    }
    // No sum can be -1, so the first report goes out even at 0 bytes; after that, unchanged sums
    // are not repeated.
    int64_t reported = -1;
    auto report = [&] {
        if (!progress) return;
        int64_t bytes = 0;
        for (int64_t h : have) bytes += h;
        if (bytes != reported) progress(bytes);
        reported = bytes;
    };
    report();
    std::string stopped;
    for (size_t i = 0; i < files.size(); ++i) {
        // Once `stopped` has a reason, each remaining file gets it as its outcome and none of them
        // is tried.
        if (stopped.empty() && Cancelled(cancel)) stopped = "cancelled";
        if (!stopped.empty()) {
            outcomes[i] = {fmt::format("not downloaded: {}", stopped), TransferFailure::Cancelled};
            continue;
        }
        // Only a file that `check` rejects comes round a second time; success and every failure of
        // Run leave the loop. If the second copy is rejected too, the Mismatch set below stands.
        for (int attempt = 0; attempt < 2; ++attempt) {
            bool keep = false;
            FileDownload download(files[i], options, cancel, [&](int64_t bytes) {
                have[i] = bytes;
                report();
            });
            TransferOutcome outcome = download.Run(keep);
            if (outcome.Ok()) {
                // `check` gets the index and the finished partial file, and an empty string means
                // it is accepted. Without a check, the complete file is taken as it is.
                std::string wrong = check ? check(i, files[i].partial) : std::string();
                if (wrong.empty()) {
                    have[i] = files[i].size;
                    outcomes[i] = {};
                    break;
                }
                std::error_code ec;
                // Without the removal the next Run would find a file of full size and return
                // without downloading anything.
                std::filesystem::remove(files[i].partial, ec);
                have[i] = 0;
                outcomes[i] = {wrong, TransferFailure::Mismatch};
                continue;  // once more from the start
            }
            if (!keep) {
                std::error_code ec;
                std::filesystem::remove(files[i].partial, ec);
                have[i] = 0;
            }
            outcomes[i] = std::move(outcome);
            break;
        }
        // Covers the changes to have[i] made above outside the download's own callback, such as
        // the return to 0 after a removal.
        report();
        if (!outcomes[i].Ok())
            stopped = outcomes[i].failure == TransferFailure::Cancelled
                          ? "cancelled"
                          : "stopped after another file failed";
    }
    return outcomes;
}

}  // namespace engine

#endif
