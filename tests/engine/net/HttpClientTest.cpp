// The HTTP client against a real server on 127.0.0.1 (our file server, made to
// misbehave on purpose, and once Python's own): fetches, the kinds of failure,
// parallel downloads, resumed partial files, retries and stalls.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/net/StaticHttpServer.h"
#include "tests/engine/net/TestHttp.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using enginetest::ReadFileBytes;
using enginetest::TempFolder;
using enginetest::WriteFileBytes;
using Reply = StaticHttpServer::Reply;

// Fills the string from a linear congruential generator in wrapping 32-bit arithmetic. The same
// size and seed give the same bytes on every run, and a shorter string is a prefix of a longer one
// with the same seed, because the size never enters the state.
std::string Bytes(size_t size, int seed) {
    std::string bytes(size, '\0');
    // The multiplier is odd, so different seeds start from different states; seed 0 starts from 1.
    uint32_t x = static_cast<uint32_t>(seed) * 2654435761u + 1;
    for (auto& b : bytes) {
        x = x * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after a few steps.
        b = static_cast<char>(x >> 24);
    }
    return bytes;
}

HttpOptions TestOptions() {
    return enginetest::TestHttpOptions();
}

// Each test gets its own folder and its own running server. A test puts files under www/ with
// Serve, optionally sets a policy that spoils chosen answers, runs the client, then judges it from
// both sides: the outcomes and files on disk, and the requests the server recorded.
class HttpClientTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so no test goes on without a server.
    void SetUp() override { ASSERT_TRUE(server.Start()) << server.Error(); }

    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }
    // Serves a file of `size` bytes under www/.
    std::string Serve(const std::string& path, size_t size, int seed = 1) {
        // The bytes are also returned, so a test can compare the client's result with them without
        // reading the served file again.
        std::string bytes = Bytes(size, seed);
        WriteFileBytes(temp / ("www/" + path), bytes);
        return bytes;
    }
    // Counts every try, not only the successful ones. Recorded paths begin with a slash, which the
    // names used in the tests leave out.
    int RequestsFor(const std::string& path) const {
        auto all = server.Requests();
        return static_cast<int>(std::count_if(all.begin(), all.end(),
                                              [&](const auto& r) { return r.path == "/" + path; }));
    }
    // One entry per request in the order the server recorded them. A request without a Range
    // header gives an empty string, so {""} means one request for the whole file while {} means no
    // request at all.
    std::vector<std::string> RangesFor(const std::string& path) const {
        std::vector<std::string> ranges;
        for (const auto& r : server.Requests())
            if (r.path == "/" + path) ranges.push_back(r.range);
        return ranges;
    }

    // Downloads the files into out/<name>; the check accepts a file whose bytes equal
    // what is served and moves it to done/<name>.
    struct Run {
        // Same order as the files passed to Download, so outcomes[i] belongs to files[i].
        std::vector<TransferOutcome> outcomes;
        // Every value the progress callback received, in the order of the calls.
        std::vector<int64_t> progress;
        int checks = 0;
    };
    // Runs HttpDownloadFiles with a check and a progress callback that record into one Run. A file
    // that passes ends up in done/ and has left its partial path; a file that fails never reaches
    // done/. Tests may place a partial file beforehand, which is how resuming is set up.
    Run Download(const std::vector<std::pair<std::string, int64_t>>& files,
                 HttpOptions options = TestOptions(), const std::atomic<bool>* cancel = nullptr) {
        std::vector<FileTransfer> transfers;
        // Transfers keep the order of the files, since the check finds the name through the index
        // it is given.
        for (const auto& [name, size] : files)
            transfers.push_back({Url(name), temp / ("out/" + name + ".part"), size});
        // The client does not make the folder of a partial file itself: a missing one ends in
        // NotWritable, as AnUnwritableFolderFailsAtOnce shows.
        std::filesystem::create_directories(temp / "out");
        std::filesystem::create_directories(temp / "done");
        Run run;
        // Both callbacks change run, and several files are downloaded at once, so one lock covers
        // them whichever threads they are called from.
        std::mutex mutex;
        auto check = [&](size_t i, const std::filesystem::path& file) -> std::string {
            std::lock_guard lock(mutex);
            ++run.checks;
            const std::string& name = files[i].first;
            // A non-empty return rejects the file and is the reason for it; the empty string below
            // accepts it.
            if (ReadFileBytes(file) != ReadFileBytes(temp / ("www/" + name)))
                return name + " has the wrong bytes";
            // Moving the file is the check's job, so on success the partial path is empty and the
            // tests can assert that.
            std::filesystem::rename(file, temp / ("done/" + name));
            return "";
        };
        auto progress = [&](int64_t bytes) {
            std::lock_guard lock(mutex);
            run.progress.push_back(bytes);
        };
        run.outcomes = HttpDownloadFiles(transfers, options, check, progress, cancel);
        return run;
    }
    // Must build the same path as Download does, because tests write to it before a download and
    // look at it during and after one.
    std::filesystem::path Partial(const std::string& name) const {
        return temp / ("out/" + name + ".part");
    }
    std::filesystem::path Done(const std::string& name) const { return temp / ("done/" + name); }

    // Declared before the server, whose initializer uses it. Members are destroyed in reverse
    // order, so the server is gone before its folder is.
    TempFolder temp;
    StaticHttpServer server{temp / "www"};
};

// ---------------------------------------------------------------- whole files into memory

struct GetCase {
    const char* name;
    std::string path;         // asked for (relative to the server)
    Reply reply;              // how the server answers every request
    TransferFailure failure;  // None: the bytes arrive
    int requests;             // how many the server saw
};

class HttpGetCases : public HttpClientTest, public ::testing::WithParamInterface<GetCase> {};

// Three requests stand for the first try plus the two retries set in TestHttpOptions. A missing
// file and a refused path are final answers and cost one request, while a 503, a cut and a stall
// are tried again. The limits of 100 bytes lie well inside the 5000 bytes served.
const GetCase kGetCases[] = {
    {"Served", "a.bin", {}, TransferFailure::None, 1},
    {"NotFoundIsNotRetried", "missing.bin", {}, TransferFailure::HttpStatus, 1},
    {"ServerErrorIsRetried", "a.bin", {.status = 503}, TransferFailure::HttpStatus, 3},
    {"CutShortIsRetried", "a.bin", {.cutAfter = 100}, TransferFailure::Truncated, 3},
    {"StallIsRetried", "a.bin", {.stallAfter = 100}, TransferFailure::Stalled, 3},
    // curl removes "/../" itself; the encoded form reaches the server, which refuses it.
    {"OutsideTheFolder", "%2E%2E/secret.bin", {}, TransferFailure::HttpStatus, 1},
};

TEST_P(HttpGetCases, AnswersAndFailures) {
    const std::string served = Serve("a.bin", 5000);
    // This file really exists one level above www/, so a request that got out of the served folder
    // would succeed and fail the OutsideTheFolder case.
    WriteFileBytes(temp / "secret.bin", "not for the client");
    // The same reply goes to every request, so retries cannot turn a failing case into a success.
    server.SetPolicy([&](const StaticHttpServer::Request&, int) { return GetParam().reply; });
    HttpResult got = HttpGet(Url(GetParam().path), TestOptions());
    EXPECT_EQ(got.failure, GetParam().failure) << got.error;
    EXPECT_EQ(static_cast<int>(server.Requests().size()), GetParam().requests);
    if (GetParam().failure == TransferFailure::None) {
        EXPECT_EQ(got.bytes, served);
    } else {
        // What arrived before a failure is not handed out: after a cut at 100 bytes the result is
        // still empty.
        EXPECT_TRUE(got.bytes.empty());
        EXPECT_NE(got.error.find(Url(GetParam().path)), std::string::npos) << got.error;
    }
}

// The case name becomes part of the test name, where gtest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HttpGetCases, ::testing::ValuesIn(kGetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Three failures outside the table: a scheme the client will not fetch, an answer above the size
// limit, and a port where nothing listens any more.
TEST_F(HttpClientTest, GetRefusesOtherSchemesLongAnswersAndAnAbsentServer) {
    Serve("a.bin", 5000);
    HttpResult local = HttpGet("file:///etc/hostname", TestOptions());
    EXPECT_EQ(local.failure, TransferFailure::Refused);
    EXPECT_EQ(local.error,
              "refused file:///etc/hostname: only http and https addresses are fetched");

    HttpOptions small = TestOptions();
    // The served file has 5000 bytes, so it passes this limit while the server itself does nothing
    // wrong.
    small.maxGetBytes = 1000;
    HttpResult longer = HttpGet(Url("a.bin"), small);
    EXPECT_EQ(longer.failure, TransferFailure::Refused);
    EXPECT_EQ(longer.error, Url("a.bin") + " is longer than 1000 bytes");

    // The address is built while the server is still running; the request below then goes to the
    // port it has left.
    const std::string url = Url("a.bin");
    server.Stop();
    HttpResult down = HttpGet(url, TestOptions());
    EXPECT_EQ(down.failure, TransferFailure::Unreachable);
    EXPECT_TRUE(down.error.starts_with("cannot reach " + url + ": ")) << down.error;
    // Two retries after the first try make three, so an unreachable server is retried just like a
    // broken answer.
    EXPECT_TRUE(down.error.ends_with(" (gave up after 3 tries)")) << down.error;
}

// The scheme is matched without regard to case and a host must follow it. Joining puts exactly one
// slash between the parts whether or not the base ends in one, and encodes a space as %20 but
// leaves the slashes inside the path alone.
TEST(HttpUrl, SchemesAndJoining) {
    EXPECT_TRUE(IsHttpUrl("http://127.0.0.1:80/"));
    EXPECT_TRUE(IsHttpUrl("HTTPS://cdn.example.com"));
    for (const char* url : {"ftp://x/", "file:///tmp", "http://", "http:///x", "cdn.example.com"})
        EXPECT_FALSE(IsHttpUrl(url)) << url;
    EXPECT_EQ(JoinUrl("http://h/story", "remote/bg/a b.png"), "http://h/story/remote/bg/a%20b.png");
    EXPECT_EQ(JoinUrl("http://h/", "Characters/mia/eyes_open.png"),
              "http://h/Characters/mia/eyes_open.png");
}

// ---------------------------------------------------------------- files to disk

TEST_F(HttpClientTest, SeveralFilesAtOnceWithOneRisingProgress) {
    // Nine files from 40,000 to 112,000 bytes, 684,000 in total. Sizes and seeds all differ, so
    // bytes that land in the wrong file cannot pass unnoticed.
    std::vector<std::pair<std::string, int64_t>> files;
    int64_t total = 0;
    for (int i = 0; i < 9; ++i) {
        const std::string name = "f" + std::to_string(i) + ".bin";
        const size_t size = 40'000 + 9'000 * static_cast<size_t>(i);
        Serve(name, size, i);
        files.emplace_back(name, static_cast<int64_t>(size));
        total += static_cast<int64_t>(size);
    }
    Run run = Download(files);
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(run.outcomes[i].Ok()) << run.outcomes[i].error;
        EXPECT_EQ(ReadFileBytes(Done(files[i].first)),
                  ReadFileBytes(temp / ("www/" + files[i].first)));
        EXPECT_FALSE(std::filesystem::exists(Partial(files[i].first)));
    }
    EXPECT_EQ(run.checks, 9);
    ASSERT_FALSE(run.progress.empty());
    // Progress is one sum over all files. It may repeat a value but must not fall, even though the
    // files advance side by side.
    EXPECT_TRUE(std::is_sorted(run.progress.begin(), run.progress.end()));
    EXPECT_EQ(run.progress.back(), total);
    // One request per file: a clean parallel download neither retries nor splits a file.
    EXPECT_EQ(static_cast<int>(server.Requests().size()), 9);
}

// What sits in the partial file before the download, and what the server must then see.
struct ResumeCase {
    const char* name;
    // Turns the served bytes into what is put on disk before the download starts.
    std::function<std::string(const std::string& served)> partial;
    std::vector<std::string> ranges;  // the Range header of each request
};

class HttpResumeCases : public HttpClientTest, public ::testing::WithParamInterface<ResumeCase> {};

// The numbers follow from a file of 100,000 bytes and an overlap of 4096: with 60,000 bytes on
// disk the request starts at 60,000 - 4096 = 55904.
const ResumeCase kResumeCases[] = {
    // The last 4096 bytes on disk are asked for again and compared.
    {"HalfOfTheRightBytes",
     [](const std::string& s) { return s.substr(0, 60'000); },
     {"bytes=55904-"}},
    // Fewer bytes than the overlap: the whole file is asked for and compared from 0.
    {"FewerBytesThanTheOverlap", [](const std::string& s) { return s.substr(0, 1000); }, {""}},
    // The tail differs from the server's copy: start again from nothing.
    {"WrongTail",
     [](const std::string& s) {
         std::string p = s.substr(0, 60'000);
         // Byte 59,000 lies between 55,904 and 59,999, the part that is compared, so flipping one
         // bit there is noticed. The second request then has no range.
         p[59'000] ^= 1;
         return p;
     },
     {"bytes=55904-", ""}},
    {"LongerThanTheFile", [](const std::string& s) { return s + "extra"; }, {""}},
    // Complete already: only the check is left to do.
    {"AllThere", [](const std::string& s) { return s; }, {}},
};

// Whatever was on disk, the result must equal the served file. The ranges tell how the client got
// there, and the check runs exactly once, even when nothing had to be fetched.
TEST_P(HttpResumeCases, APartialFileIsValidatedThenContinued) {
    const std::string served = Serve("a.bin", 100'000);
    WriteFileBytes(Partial("a.bin"), GetParam().partial(served));
    Run run = Download({{"a.bin", 100'000}});
    ASSERT_TRUE(run.outcomes[0].Ok()) << run.outcomes[0].error;
    EXPECT_EQ(ReadFileBytes(Done("a.bin")), served);
    EXPECT_EQ(RangesFor("a.bin"), GetParam().ranges);
    EXPECT_EQ(run.checks, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpResumeCases, ::testing::ValuesIn(kResumeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Breaks both files once, one by a closed connection and one by silence, and expects each to go on
// 4096 bytes before the break: 120,000 - 4096 = 115904 for a.bin and 90,000 - 4096 = 85904 for
// b.bin.
TEST_F(HttpClientTest, ADroppedOrStalledTransferResumesWhereItStopped) {
    const std::string a = Serve("a.bin", 200'000, 1);
    const std::string b = Serve("b.bin", 200'000, 2);
    // Only requests without a range are spoiled. A resumed request carries one and gets a normal
    // answer, while starting over from zero would break off again.
    server.SetPolicy([](const StaticHttpServer::Request& request, int) {
        Reply reply;
        // The first answer of each file breaks off in the middle.
        if (request.range.empty() && request.path == "/a.bin") reply.cutAfter = 120'000;
        if (request.range.empty() && request.path == "/b.bin") reply.stallAfter = 90'000;
        return reply;
    });
    Run run = Download({{"a.bin", 200'000}, {"b.bin", 200'000}});
    ASSERT_TRUE(run.outcomes[0].Ok()) << run.outcomes[0].error;
    ASSERT_TRUE(run.outcomes[1].Ok()) << run.outcomes[1].error;
    EXPECT_EQ(ReadFileBytes(Done("a.bin")), a);
    EXPECT_EQ(ReadFileBytes(Done("b.bin")), b);
    EXPECT_EQ(RangesFor("a.bin"), (std::vector<std::string>{"", "bytes=115904-"}));
    EXPECT_EQ(RangesFor("b.bin"), (std::vector<std::string>{"", "bytes=85904-"}));
    // Nothing was sent twice but the overlaps. (Stopping joins the serving threads: the
    // client can hold the last bytes before the server has counted them.)
    server.Stop();
    // Each file costs 204,096 bytes: 120,000 + 84,096 for a.bin and 90,000 + 114,096 for b.bin.
    EXPECT_EQ(server.BodyBytesSent(), 400'000 + 2 * 4096);
}

// The server goes away while the client waits in the middle of an answer and comes back on the
// same port. The client must carry on within the one call instead of reporting a failure.
TEST_F(HttpClientTest, AServerKilledMidFileAndRestartedIsResumedInTheSameDownload) {
    const std::string served = Serve("a.bin", 300'000);
    std::atomic<bool> restarted{false};
    server.SetPolicy([&](const StaticHttpServer::Request&, int number) {
        Reply reply;
        if (number == 0) reply.stallAfter = 100'000;  // holds the answer until the kill
        return reply;
    });
    HttpOptions options = TestOptions();
    options.stallSeconds = 60;  // the kill, not the stall timer, ends the first answer
    // More tries and a longer first delay leave the server time to come back before the client
    // gives up.
    options.retries = 4;
    options.firstRetryDelay = 0.2;
    std::thread killer([&] {
        // Stopping only once all 100,000 bytes are on disk fixes the resume point at 100,000 -
        // 4096 = 95904; an earlier stop would make the expected range vary.
        enginetest::WaitForBytesOnDisk(Partial("a.bin"), 100'000);
        const int port = server.Port();
        server.Stop();
        // The port must be the old one, because the transfer's address was built with it.
        restarted = server.Start(port);
    });
    Run run = Download({{"a.bin", 300'000}}, options);
    // Joined before any assertion can leave the test, since destroying a thread that is still
    // joinable ends the process. It also makes the server's state settled before it is read.
    killer.join();
    ASSERT_TRUE(restarted) << server.Error();
    ASSERT_TRUE(run.outcomes[0].Ok()) << run.outcomes[0].error;
    EXPECT_EQ(ReadFileBytes(Done("a.bin")), served);
    EXPECT_EQ(RangesFor("a.bin"), (std::vector<std::string>{"", "bytes=95904-"}));
}

struct FailCase {
    const char* name;
    Reply reply;  // for every request of b.bin
    TransferFailure failure;
    int64_t partialBytes;  // b's bytes kept for the next download; -1 none
};

class HttpFailCases : public HttpClientTest, public ::testing::WithParamInterface<FailCase> {};

// The limit of 4000 is below the 4096 byte overlap, so a retry finds too little on disk to use a
// range and asks from byte 0 again.
const FailCase kFailCases[] = {
    {"NotFound", {.status = 404}, TransferFailure::HttpStatus, -1},
    // Cut or stalled before the overlap, so no try gets further than the first.
    {"AlwaysCutShort", {.cutAfter = 4000}, TransferFailure::Truncated, 4000},
    {"AlwaysStalls", {.stallAfter = 4000}, TransferFailure::Stalled, 4000},
    // Wrong twice: refused for good, and the wrong bytes are gone.
    {"AlwaysCorrupt", {.corruptAt = 7}, TransferFailure::Mismatch, -1},
};

// One file succeeds, the next fails for good, and the third must be given up without a request.
// The outcome of the first stays valid although the call as a whole did not finish.
TEST_P(HttpFailCases, TheFileFailsWithItsKindAndTheOthersStop) {
    Serve("a.bin", 100'000, 1);
    Serve("b.bin", 100'000, 2);
    Serve("c.bin", 100'000, 3);
    server.SetPolicy([&](const StaticHttpServer::Request& request, int) {
        // A default Reply serves the file normally, so only b.bin is spoiled.
        return request.path == "/b.bin" ? GetParam().reply : Reply{};
    });
    HttpOptions options = TestOptions();
    options.connections = 1;  // a, then b; c is never started
    Run run = Download({{"a.bin", 100'000}, {"b.bin", 100'000}, {"c.bin", 100'000}}, options);
    EXPECT_TRUE(run.outcomes[0].Ok()) << run.outcomes[0].error;
    EXPECT_EQ(run.outcomes[1].failure, GetParam().failure) << run.outcomes[1].error;
    EXPECT_EQ(run.outcomes[2].failure, TransferFailure::Cancelled);
    EXPECT_EQ(run.outcomes[2].error, "not downloaded: stopped after another file failed");
    EXPECT_EQ(RequestsFor("c.bin"), 0);
    EXPECT_FALSE(std::filesystem::exists(Done("b.bin")));
    // With -1 the partial file must be gone; with any other value it must still be there, and its
    // size is compared below.
    EXPECT_EQ(std::filesystem::exists(Partial("b.bin")), GetParam().partialBytes >= 0);
    if (GetParam().partialBytes >= 0) {
        EXPECT_EQ(static_cast<int64_t>(std::filesystem::file_size(Partial("b.bin"))),
                  GetParam().partialBytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpFailCases, ::testing::ValuesIn(kFailCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A single corrupt answer is caught by the check alone, since the length is right. The rejected
// bytes are dropped before the retry, so the second request asks for the whole file, not for a
// range.
TEST_F(HttpClientTest, WrongBytesOnceAreFetchedAgainAndNeverKept) {
    const std::string served = Serve("a.bin", 100'000);
    server.SetPolicy([](const StaticHttpServer::Request&, int number) {
        Reply reply;
        // Offsets count from 0, so 99,999 is the last byte of the file.
        if (number == 0) reply.corruptAt = 99'999;
        return reply;
    });
    Run run = Download({{"a.bin", 100'000}});
    ASSERT_TRUE(run.outcomes[0].Ok()) << run.outcomes[0].error;
    EXPECT_EQ(run.checks, 2);
    EXPECT_EQ(RangesFor("a.bin"), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(ReadFileBytes(Done("a.bin")), served);
}

// One byte too many is enough. The length is judged before the content, so the check never runs,
// and the partial file is removed.
TEST_F(HttpClientTest, AFileLongerThanExpectedIsRefused) {
    Serve("a.bin", 100'001);
    Run run = Download({{"a.bin", 100'000}});
    EXPECT_EQ(run.outcomes[0].failure, TransferFailure::Mismatch);
    EXPECT_EQ(run.outcomes[0].error, Url("a.bin") + " is longer than the 100000 bytes expected");
    EXPECT_EQ(run.checks, 0);
    EXPECT_FALSE(std::filesystem::exists(Partial("a.bin")));
}

// Cancelling must end a transfer that is waiting for bytes, and must keep what has arrived so that
// a later download can continue from it.
TEST_F(HttpClientTest, CancelEndsAStalledDownloadAndKeepsItsBytes) {
    Serve("a.bin", 100'000);
    server.SetPolicy(
        [](const StaticHttpServer::Request&, int) { return Reply{.stallAfter = 30'000}; });
    HttpOptions options = TestOptions();
    // Far longer than the test should take, so that the flag and not the stall timer ends the
    // transfer.
    options.stallSeconds = 60;
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        // Waiting for all 30,000 bytes makes the exact size asserted at the end certain.
        enginetest::WaitForBytesOnDisk(Partial("a.bin"), 30'000);
        cancel = true;
    });
    Run run = Download({{"a.bin", 100'000}}, options, &cancel);
    canceller.join();
    EXPECT_EQ(run.outcomes[0].failure, TransferFailure::Cancelled) << run.outcomes[0].error;
    EXPECT_EQ(std::filesystem::file_size(Partial("a.bin")), 30'000u);
}

// Calls HttpDownloadFiles directly with a folder nobody creates. Check and progress are left
// empty, and the zero requests show that the file is opened before the server is asked.
TEST_F(HttpClientTest, AnUnwritableFolderFailsAtOnce) {
    Serve("a.bin", 1000);
    std::vector<FileTransfer> transfers = {{Url("a.bin"), temp / "no-such-folder/a.part", 1000}};
    auto outcomes = HttpDownloadFiles(transfers, TestOptions(), {}, {});
    EXPECT_EQ(outcomes[0].failure, TransferFailure::NotWritable);
    EXPECT_EQ(outcomes[0].error, "cannot write " + (temp / "no-such-folder/a.part").string() +
                                     ": No such file or directory");
    EXPECT_EQ(RequestsFor("a.bin"), 0);
}

// ---------------------------------------------------------------- another server

// Python's http.server answers every request with the whole file (no ranges): a
// partial file must then be replaced, not appended to.
class PythonServer {
  public:
    // Starts python3 with port 0, which lets the system pick a free port, and learns the number
    // from the line Python prints. The -u option keeps that line from waiting in a buffer. The
    // constructor returns once the line is read or the child has ended.
    explicit PythonServer(const std::filesystem::path& root) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid = ::fork();
        // The child never returns into the test: it either becomes python3 or leaves through
        // _exit, which skips the exit handlers and stdio buffers copied from the parent.
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the test
            ::dup2(out[1], STDOUT_FILENO);
            ::freopen("/dev/null", "w", stderr);  // its request log
            ::close(out[0]);
            ::execlp("python3", "python3", "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                     "--directory", root.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // "Serving HTTP on 127.0.0.1 port 41234 (http://127.0.0.1:41234/) ..."
        std::string line;
        // Read byte by byte up to the first newline. If python3 cannot be started the child exits
        // and the read meets the end of the pipe, which works only because the parent has closed
        // its own write end.
        char c;
        while (line.find('\n') == std::string::npos && ::read(out[0], &c, 1) == 1) line += c;
        ::close(out[0]);
        // " port " has 6 characters, so the number starts at at + 6, and atoi stops at the space
        // after it: 41234 in the example above.
        auto at = line.find(" port ");
        if (at != std::string::npos) port = std::atoi(line.c_str() + at + 6);
    }
    ~PythonServer() {
        // With no child pid is -1, and kill would take that as every process it may signal.
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    // Stays 0 when the server did not start, which the test takes as its cue to skip.
    int port = 0;

  private:
    pid_t pid = -1;
};

// The partial file holds correct bytes, yet the answer starts at byte 0 again. Adding it to what
// is there would give more than 100,000 bytes and the wrong content.
TEST_F(HttpClientTest, AServerWithoutRangesSendsTheWholeFileAgain) {
    const std::string served = Serve("a.bin", 100'000);
    // Serves the same www/ folder as the fixture's server, so the bytes to compare with are the
    // same.
    PythonServer python(temp / "www");
    if (python.port == 0) GTEST_SKIP() << "python3 -m http.server did not start";
    WriteFileBytes(Partial("a.bin"), served.substr(0, 50'000));
    std::vector<FileTransfer> transfers = {
        {fmt::format("http://127.0.0.1:{}/a.bin", python.port), Partial("a.bin"), 100'000}};
    std::string checked;
    auto outcomes = HttpDownloadFiles(transfers, TestOptions(),
                                      [&](size_t, const std::filesystem::path& file) {
                                          // This check leaves the file where it is and accepts
                                          // anything; the bytes are kept and compared after the
                                          // call.
                                          checked = ReadFileBytes(file);
                                          return std::string();
                                      },
                                      {});
    ASSERT_TRUE(outcomes[0].Ok()) << outcomes[0].error;
    EXPECT_EQ(checked, served);
}

}  // namespace
}  // namespace engine
