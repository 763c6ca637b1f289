#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "engine/net/HttpWaits.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
using http::Cancelled;
using http::RetryDelay;
using http::WaitFor;

// How much of a partial file is asked for again and compared before the rest is
// appended: a tail written by a crashed run, or a file the server replaced, shows
// up here instead of in a wrong file that only the final hash would catch.
constexpr int64_t kOverlap = 4096;

void EnsureCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// Watches one transfer for the caller's cancel and for a server that stops sending:
// curl's own low-speed check averages over several seconds, this one is exact.
struct Watch {
    const std::atomic<bool>* cancel = nullptr;
    double stallSeconds = 20;
    curl_off_t lastBytes = -1;
    Clock::time_point lastChange = Clock::now();
    bool stalled = false;

    void Reset(const std::atomic<bool>* c, double seconds) {
        *this = Watch{};
        cancel = c;
        stallSeconds = seconds;
    }
    void Heard() { lastChange = Clock::now(); }
};

// Returning non-zero ends the transfer with CURLE_ABORTED_BY_CALLBACK.
int OnXferInfo(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    auto& watch = *static_cast<Watch*>(user);
    if (Cancelled(watch.cancel)) return 1;
    if (received != watch.lastBytes) {
        watch.lastBytes = received;
        watch.Heard();
        return 0;
    }
    const double quiet = std::chrono::duration<double>(Clock::now() - watch.lastChange).count();
    if (quiet < watch.stallSeconds) return 0;
    watch.stalled = true;
    return 1;
}

// Header lines count as signs of life too (a server may stall before the body).
size_t OnAnyHeader(char*, size_t size, size_t count, void* user) {
    static_cast<Watch*>(user)->Heard();
    return size * count;
}

// Settings shared by every transfer.
void SetCommonOptions(CURL* easy, const std::string& url, const HttpOptions& options,
                      char* errorBuffer, Watch& watch) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // A redirect must not turn a download into a read of a local file or another scheme.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "storygame");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnXferInfo);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &watch);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnAnyHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &watch);
    errorBuffer[0] = '\0';
}

struct Verdict {
    TransferFailure failure = TransferFailure::None;
    bool transient = false;
    std::string text;
};

std::string CurlText(CURLcode code, const char* errorBuffer) {
    return errorBuffer && errorBuffer[0] ? std::string(errorBuffer) : curl_easy_strerror(code);
}

// What a finished transfer's code means for the caller: its kind, whether another
// try may help, and the words for it.
Verdict Classify(CURLcode code, CURL* easy, const std::string& url, const char* errorBuffer,
                 const Watch& watch) {
    if (code == CURLE_ABORTED_BY_CALLBACK && watch.stalled)
        return {TransferFailure::Stalled, true,
                fmt::format("the server stalled while sending {}: nothing arrived for {} s", url,
                            watch.stallSeconds)};
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    const std::string why = CurlText(code, errorBuffer);
    switch (code) {
        case CURLE_OK:
            return {};
        case CURLE_HTTP_RETURNED_ERROR: {
            const bool transient = status == 408 || status == 429 || status >= 500;
            return {TransferFailure::HttpStatus, transient,
                    fmt::format("the server answered HTTP {} for {}", status, url)};
        }
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return {TransferFailure::Unreachable, true,
                    fmt::format("cannot reach {}: {}", url, why)};
        case CURLE_OPERATION_TIMEDOUT:
            return {TransferFailure::Unreachable, true,
                    fmt::format("cannot reach {}: {}", url, why)};
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return {TransferFailure::Truncated, true,
                    fmt::format("the connection was lost while fetching {}: {}", url, why)};
        case CURLE_ABORTED_BY_CALLBACK:
            return {TransferFailure::Cancelled, false, fmt::format("cancelled: {}", url)};
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_TOO_MANY_REDIRECTS:
            return {TransferFailure::Refused, false, fmt::format("refused {}: {}", url, why)};
        case CURLE_PEER_FAILED_VERIFICATION:
            return {TransferFailure::Refused, false,
                    fmt::format("the certificate of {} does not verify: {}", url, why)};
        default:
            return {TransferFailure::Other, false, fmt::format("cannot fetch {}: {}", url, why)};
    }
}

// ---------------------------------------------------------------- one file into memory

struct MemorySink {
    std::string bytes;
    int64_t limit = 0;
    bool tooLong = false;
};

size_t OnMemoryWrite(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<MemorySink*>(user);
    const size_t n = size * count;
    if (static_cast<int64_t>(sink->bytes.size() + n) > sink->limit) {
        sink->tooLong = true;
        return 0;
    }
    sink->bytes.append(data, n);
    return n;
}

// ---------------------------------------------------------------- many files to disk

bool IsDiskFull(int error) {
    return error == ENOSPC || error == EDQUOT;
}

// What a callback found wrong with the bytes of one try.
enum class Abort { None, Restart, TooLong, DiskFull, NotWritable };

struct Job {
    size_t index = 0;
    const FileTransfer* file = nullptr;
    std::filesystem::path path;  // the partial file, or a private one when that is busy
    int fd = -1;
    int64_t have = 0;   // bytes on disk from offset 0
    int64_t start = 0;  // the offset this try asked for
    int64_t next = 0;   // the offset of the next byte of this try's body
    std::string tail;   // what the disk holds at [start, have), compared with the answer
    bool bodyStarted = false;
    std::string contentRange;
    int tries = 0;           // transient failures since the file last grew
    bool restarted = false;  // fetched again from the start after wrong bytes
    Clock::time_point notBefore;
    Abort abort = Abort::None;
    std::string abortText;
    Easy easy;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Watch watch;
    bool done = false;
};

void CloseFile(Job& job) {
    if (job.fd >= 0) ::close(job.fd);  // also lets go of the lock
    job.fd = -1;
}

void DeleteFile(Job& job) {
    CloseFile(job);
    std::error_code ec;
    std::filesystem::remove(job.path, ec);
    job.have = 0;
}

std::string WriteErrorText(const std::filesystem::path& path, int error) {
    return WriteFailureOutcome(path, error).error;
}

// Opens (and locks) the job's file. Empty on success, else the error.
TransferOutcome OpenFile(Job& job) {
    if (job.fd >= 0) return {};
    job.path = job.file->partial;
    job.fd = ::open(job.path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (job.fd >= 0 && ::flock(job.fd, LOCK_EX | LOCK_NB) != 0) {
        // Another download of the same file has the partial file; write a private one.
        CloseFile(job);
        job.path = PrivateTempPath(job.file->partial);
        job.fd = ::open(job.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    }
    if (job.fd < 0) return WriteFailureOutcome(job.path, errno);
    struct stat info;
    job.have = ::fstat(job.fd, &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
    return {};
}

bool Truncate(Job& job) {
    job.have = 0;
    return ::ftruncate(job.fd, 0) == 0;
}

// The tail of the partial file that the next answer must repeat.
bool ReadTail(Job& job) {
    job.tail.assign(static_cast<size_t>(job.have - job.start), '\0');
    size_t got = 0;
    while (got < job.tail.size()) {
        ssize_t n = ::pread(job.fd, job.tail.data() + got, job.tail.size() - got,
                            static_cast<off_t>(job.start + static_cast<int64_t>(got)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    job->watch.Heard();
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) job->contentRange.clear();  // a new answer (redirects)
    constexpr std::string_view kName = "content-range:";
    if (line.size() > kName.size()) {
        std::string head(line.substr(0, kName.size()));
        std::transform(head.begin(), head.end(), head.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (head == kName) {
            std::string_view value = line.substr(kName.size());
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            while (!value.empty() && (value.back() == '\r' || value.back() == '\n'))
                value.remove_suffix(1);
            job->contentRange = std::string(value);
        }
    }
    return size * count;
}

// "bytes 100-199/200": does the range begin where we asked and cover the whole file?
bool RangeFits(const std::string& header, int64_t start, int64_t size) {
    long long first = -1, last = -1, total = -1;
    if (std::sscanf(header.c_str(), "bytes %lld-%lld/%lld", &first, &last, &total) == 3)
        return first == start && total == size;
    char star = 0;
    if (std::sscanf(header.c_str(), "bytes %lld-%lld/%c", &first, &last, &star) == 3)
        return first == start && star == '*';
    return false;
}

size_t FailWrite(Job& job, Abort abort, std::string text) {
    job.abort = abort;
    job.abortText = std::move(text);
    return 0;  // curl ends the transfer with CURLE_WRITE_ERROR
}

// The first byte of the body: is this the answer the partial file can take?
bool BeginBody(Job& job) {
    job.bodyStarted = true;
    long status = 0;
    curl_easy_getinfo(job.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status == 206) {
        if (!RangeFits(job.contentRange, job.start, job.file->size)) {
            FailWrite(job, Abort::Restart,
                      fmt::format("the server's range \"{}\" does not continue the partial file",
                                  job.contentRange));
            return false;
        }
        return true;
    }
    // The whole file: none was asked for (the bytes on disk are then compared from the
    // start), or the server ignored the range and everything is written again.
    if (job.start > 0) {
        if (!Truncate(job)) {
            FailWrite(job, Abort::NotWritable, WriteErrorText(job.path, errno));
            return false;
        }
        job.start = job.next = 0;
        job.tail.clear();
    }
    return true;
}

size_t OnFileWrite(char* data, size_t size, size_t count, void* user) {
    auto& job = *static_cast<Job*>(user);
    std::string_view bytes(data, size * count);
    const size_t total = bytes.size();
    if (!job.bodyStarted && !BeginBody(job)) return 0;
    // The repeated tail must match what the disk holds.
    if (job.next < job.have) {
        const auto at = static_cast<size_t>(job.next - job.start);
        const size_t n = std::min(bytes.size(), job.tail.size() - at);
        if (bytes.substr(0, n) != std::string_view(job.tail).substr(at, n))
            return FailWrite(job, Abort::Restart,
                             "the partial file does not match the server's copy");
        job.next += static_cast<int64_t>(n);
        bytes.remove_prefix(n);
    }
    if (job.next + static_cast<int64_t>(bytes.size()) > job.file->size)
        return FailWrite(
            job, Abort::TooLong,
            fmt::format("{} is longer than the {} bytes expected", job.file->url, job.file->size));
    while (!bytes.empty()) {
        ssize_t n = ::pwrite(job.fd, bytes.data(), bytes.size(), static_cast<off_t>(job.next));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            return FailWrite(job, IsDiskFull(error) ? Abort::DiskFull : Abort::NotWritable,
                             WriteErrorText(job.path, error));
        }
        job.next += n;
        job.have = std::max(job.have, job.next);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return total;
}

class Downloader {
  public:
    Downloader(const std::vector<FileTransfer>& files, const HttpOptions& options,
               const TransferCheck& check, const TransferProgress& progress,
               const std::atomic<bool>* cancel)
        : options(options),
          check(check),
          progress(progress),
          cancel(cancel),
          jobs(files.size()),
          outcomes(files.size()) {
        for (size_t i = 0; i < files.size(); ++i) {
            jobs[i].index = i;
            jobs[i].file = &files[i];
            // What earlier tries left counts from the start, so progress does not jump
            // when a file's turn comes.
            std::error_code ec;
            const auto onDisk = std::filesystem::file_size(files[i].partial, ec);
            if (!ec) jobs[i].have = std::min<int64_t>(static_cast<int64_t>(onDisk), files[i].size);
            queue.push_back(i);
        }
    }

    std::vector<TransferOutcome> Run() {
        multi.reset(curl_multi_init());
        if (!multi) return FailAll("cannot start a transfer (curl)");
        curl_multi_setopt(multi.get(), CURLMOPT_MAX_HOST_CONNECTIONS,
                          static_cast<long>(std::max(1, options.connections)));
        for (;;) {
            if (Cancelled(cancel)) Stop("cancelled");
            StartJobs();
            if (active == 0 && (stopping || (queue.empty() && waiting.empty()))) break;
            int running = 0;
            curl_multi_perform(multi.get(), &running);
            int left = 0;
            bool ended = false;
            while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                Finished(message->easy_handle, message->data.result);
                ended = true;
            }
            Report();
            // A file that ended frees its connection for the next one at once.
            if (!ended) curl_multi_poll(multi.get(), nullptr, 0, PollMilliseconds(), nullptr);
        }
        for (auto& job : jobs) {
            CloseFile(job);
            if (!job.done && outcomes[job.index].Ok())
                outcomes[job.index] = {
                    fmt::format("not downloaded: {}", stopReason.empty() ? "stopped" : stopReason),
                    TransferFailure::Cancelled};
        }
        Report();
        return std::move(outcomes);
    }

  private:
    std::vector<TransferOutcome> FailAll(const std::string& why) {
        for (auto& outcome : outcomes) outcome = {why, TransferFailure::Other};
        return std::move(outcomes);
    }

    int PollMilliseconds() const {
        int ms = 100;
        const auto now = Clock::now();
        for (size_t i : waiting) {
            auto wait =
                std::chrono::duration_cast<std::chrono::milliseconds>(jobs[i].notBefore - now)
                    .count();
            ms = std::min<int>(ms, static_cast<int>(std::max<int64_t>(1, wait)));
        }
        return ms;
    }

    // Starts queued files, and retries whose delay is over, up to the connection count.
    void StartJobs() {
        const auto now = Clock::now();
        // A file waiting to be tried again keeps its place among the connections.
        while (!stopping) {
            const bool slotFree =
                active + static_cast<int>(waiting.size()) < std::max(1, options.connections);
            std::optional<size_t> next;
            auto due = std::find_if(waiting.begin(), waiting.end(),
                                    [&](size_t i) { return jobs[i].notBefore <= now; });
            if (due != waiting.end()) {
                next = *due;
                waiting.erase(due);
            } else if (slotFree && !queue.empty()) {
                next = queue.front();
                queue.pop_front();
            }
            if (!next) return;
            Begin(jobs[*next]);
        }
    }

    void Begin(Job& job) {
        if (auto opened = OpenFile(job); !opened.Ok()) return Fail(job, opened);
        if (job.have > job.file->size && !Truncate(job))
            return Fail(job, WriteFailureOutcome(job.path, errno));
        if (job.have == job.file->size) return Complete(job);  // an earlier try got it all
        job.start = job.have > 0 ? std::max<int64_t>(0, job.have - kOverlap) : 0;
        job.next = job.start;
        if (!ReadTail(job)) {
            // An unreadable partial file is no base to build on.
            if (!Truncate(job)) return Fail(job, WriteFailureOutcome(job.path, errno));
            job.start = job.next = 0;
            job.tail.clear();
        }
        job.bodyStarted = false;
        job.contentRange.clear();
        job.abort = Abort::None;
        job.abortText.clear();
        job.easy.reset(curl_easy_init());
        if (!job.easy) return Fail(job, {"cannot start a transfer (curl)", TransferFailure::Other});
        CURL* easy = job.easy.get();
        job.watch.Reset(cancel, options.stallSeconds);
        SetCommonOptions(easy, job.file->url, options, job.errorBuffer, job.watch);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnFileWrite);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &job);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &job);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &job);
        const std::string range = fmt::format("{}-", job.start);
        if (job.start > 0) curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
        curl_multi_add_handle(multi.get(), easy);
        ++active;
    }

    void Finished(CURL* easy, CURLcode code) {
        Job* found = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &found);
        curl_multi_remove_handle(multi.get(), easy);
        --active;
        if (!found) return;
        Job& job = *found;
        const int64_t before = job.start + static_cast<int64_t>(job.tail.size());
        const bool grew = job.have > before;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        Verdict verdict = Classify(code, easy, job.file->url, job.errorBuffer, job.watch);
        job.easy.reset();
        switch (job.abort) {
            case Abort::Restart:
                return FetchAgainFromStart(job, job.abortText);
            case Abort::TooLong:
                return FetchAgainFromStart(job, job.abortText);
            case Abort::DiskFull:
            case Abort::NotWritable:
                DeleteFile(job);
                return Fail(job, {job.abortText, job.abort == Abort::DiskFull
                                                     ? TransferFailure::DiskFull
                                                     : TransferFailure::NotWritable});
            case Abort::None:
                break;
        }
        if (code == CURLE_OK) {
            if (job.have == job.file->size) return Complete(job);
            verdict = {TransferFailure::Truncated, true,
                       fmt::format("the answer for {} ended after {} of {} bytes", job.file->url,
                                   job.have, job.file->size)};
        }
        // "Range not satisfiable": the server's copy is not as long as our partial one.
        if (verdict.failure == TransferFailure::HttpStatus && status == 416)
            return FetchAgainFromStart(job, verdict.text);
        if (grew) job.tries = 0;  // a connection that drops now and then still gets there
        if (!verdict.transient || Cancelled(cancel) || job.tries >= options.retries) {
            if (verdict.transient && !Cancelled(cancel))
                verdict.text += fmt::format(" (gave up after {} tries)", job.tries + 1);
            // The bytes so far stay for the next download.
            return Fail(job, {verdict.text, verdict.failure},
                        verdict.transient || verdict.failure == TransferFailure::Cancelled);
        }
        ++job.tries;
        job.notBefore =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(RetryDelay(options, job.tries)));
        waiting.push_back(job.index);
    }

    // The file holds every byte: let the caller check and take it. It is not flushed
    // to the disk first (that cost more than the transfer itself): the asset cache
    // hashes every file again in each session before it is used, so a file torn by a
    // power cut is found and fetched again, never used.
    void Complete(Job& job) {
        CloseFile(job);
        std::string wrong = check ? check(job.index, job.path) : std::string();
        if (wrong.empty()) {
            job.done = true;
            finishedBytes += job.file->size;
            job.have = 0;
            return;
        }
        FetchAgainFromStart(job, wrong);
    }

    void FetchAgainFromStart(Job& job, const std::string& why) {
        DeleteFile(job);
        if (job.restarted) return Fail(job, {why, TransferFailure::Mismatch});
        job.restarted = true;
        job.tries = 0;
        queue.push_front(job.index);
    }

    // Ends the file for good. Only bytes a later try can build on stay on the disk: what
    // a transient failure left (`keep`), never an empty or refused file.
    void Fail(Job& job, TransferOutcome outcome, bool keep = false) {
        if (keep && job.have > 0)
            CloseFile(job);
        else
            DeleteFile(job);
        job.done = true;
        outcomes[job.index] = std::move(outcome);
        if (!stopping) Stop("stopped after another file failed");
    }

    // No new files; running transfers end now (their partial files stay).
    void Stop(const std::string& why) {
        if (stopping) return;
        stopping = true;
        stopReason = why;
        for (auto& job : jobs) {
            if (!job.easy) continue;
            curl_multi_remove_handle(multi.get(), job.easy.get());
            job.easy.reset();
            --active;
            CloseFile(job);
        }
        waiting.clear();
        queue.clear();
    }

    void Report() {
        if (!progress) return;
        int64_t bytes = finishedBytes;
        for (const auto& job : jobs)
            if (!job.done) bytes += job.have;
        if (bytes != reported) progress(bytes);
        reported = bytes;
    }

    const HttpOptions& options;
    const TransferCheck& check;
    const TransferProgress& progress;
    const std::atomic<bool>* cancel;
    std::vector<Job> jobs;
    std::vector<TransferOutcome> outcomes;
    std::deque<size_t> queue;
    std::vector<size_t> waiting;
    std::unique_ptr<CURLM, MultiDeleter> multi;
    int active = 0;
    bool stopping = false;
    std::string stopReason;
    int64_t finishedBytes = 0;
    int64_t reported = -1;
};

}  // namespace

HttpResult HttpGet(const std::string& url, const HttpOptions& options,
                   const std::atomic<bool>* cancel) {
    EnsureCurl();
    HttpResult result;
    if (!IsHttpUrl(url)) {
        result.error = fmt::format("refused {}: only http and https addresses are fetched", url);
        result.failure = TransferFailure::Refused;
        return result;
    }
    for (int tries = 0;; ++tries) {
        Easy easy(curl_easy_init());
        if (!easy) {
            result.error = "cannot start a transfer (curl)";
            result.failure = TransferFailure::Other;
            return result;
        }
        char errorBuffer[CURL_ERROR_SIZE];
        MemorySink sink;
        sink.limit = options.maxGetBytes;
        Watch watch;
        watch.Reset(cancel, options.stallSeconds);
        SetCommonOptions(easy.get(), url, options, errorBuffer, watch);
        curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, OnMemoryWrite);
        curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &sink);
        const CURLcode code = curl_easy_perform(easy.get());
        if (code == CURLE_OK) {
            result.bytes = std::move(sink.bytes);
            return result;
        }
        Verdict verdict = Classify(code, easy.get(), url, errorBuffer, watch);
        if (sink.tooLong)
            verdict = {TransferFailure::Refused, false,
                       fmt::format("{} is longer than {} bytes", url, options.maxGetBytes)};
        if (!verdict.transient || Cancelled(cancel) || tries >= options.retries) {
            if (verdict.transient && !Cancelled(cancel))
                verdict.text += fmt::format(" (gave up after {} tries)", tries + 1);
            result.error = std::move(verdict.text);
            result.failure = verdict.failure;
            return result;
        }
        WaitFor(RetryDelay(options, tries + 1), cancel);
    }
}

std::vector<TransferOutcome> HttpDownloadFiles(const std::vector<FileTransfer>& files,
                                               const HttpOptions& options,
                                               const TransferCheck& check,
                                               const TransferProgress& progress,
                                               const std::atomic<bool>* cancel) {
    EnsureCurl();
    for (const auto& file : files) {
        if (IsHttpUrl(file.url)) continue;
        std::vector<TransferOutcome> refused(files.size());
        for (size_t i = 0; i < files.size(); ++i)
            refused[i] = {
                fmt::format("refused {}: only http and https addresses are fetched", files[i].url),
                TransferFailure::Refused};
        return refused;
    }
    return Downloader(files, options, check, progress, cancel).Run();
}

}  // namespace engine
