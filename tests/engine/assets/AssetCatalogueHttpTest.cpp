// The catalogue client against a real HTTP server on 127.0.0.1: a signed catalogue,
// the whole download, and everything a server, a connection or the disk can do wrong.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "tests/engine/assets/HttpCatalogueFixture.h"

namespace engine {
namespace {

using enginetest::HttpCatalogueFixture;
using enginetest::ReadFileBytes;
using enginetest::WriteFileBytes;
using Reply = StaticHttpServer::Reply;

class AssetCatalogueHttp : public HttpCatalogueFixture {};

TEST_F(AssetCatalogueHttp, ASignedCatalogueDownloadsEverythingAndLoadsFromTheCache) {
    ASSERT_TRUE(PublishAndInitialize()) << catalogue.InitializeError();
    // Summing the entries is right as long as no two share their bytes, since a shared file is
    // counted once.
    int64_t published = 0;
    for (const auto& e : contents.entries) published += e.size;
    EXPECT_EQ(DownloadSize(AllKeys()), published);

    auto handle = catalogue.DownloadDependencies(AllKeys());
    std::vector<float> seen;
    PumpUntil([&] {
        // Samples the progress on each poll, so that the check below would catch a value that ever
        // fell back.
        seen.push_back(handle.PercentComplete());
        return handle.IsDone();
    });
    ASSERT_TRUE(handle.Succeeded()) << handle.Error();
    EXPECT_EQ(handle.TotalBytes(), published);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(handle.PercentComplete(), 1.0f);
    EXPECT_EQ(DownloadSize(AllKeys()), 0);
    EXPECT_EQ(catalogue.CachedBytes(), published);
    ExpectOnlyWholeFilesCached();

    // Loads read the cache: the server is not asked again.
    const size_t asked = server.Requests().size();
    // With the server stopped, a load that still needed the network could not succeed; the
    // unchanged request count confirms that none was made.
    server.Stop();
    LoadHandle load;
    load = catalogue.LoadAssets({"cafe", "bg"});
    PumpUntil([&] { return load.IsDone(); });
    ASSERT_TRUE(load.Succeeded()) << load.Error();
    EXPECT_EQ(load.Result().front().Bytes(), ReadFileBytes(content / "remote/bg/cafe.png"));
    EXPECT_EQ(server.Requests().size(), asked);
}

TEST_F(AssetCatalogueHttp, ALoadOfAFileNotYetDownloadedFetchesVerifiesAndCachesIt) {
    ASSERT_TRUE(PublishAndInitialize());
    LoadHandle load = catalogue.LoadAssets({"rain", "vfx"});
    PumpUntil([&] { return load.IsDone(); });
    ASSERT_TRUE(load.Succeeded()) << load.Error();
    // The load must leave the file under its hash, just as a download does, with no temporary file
    // beside it.
    EXPECT_EQ(CacheFileNames(), std::vector<std::string>{Entry("rain").sha256});

    // A server whose copy changed is refused, naming the entry.
    auto bytes = ReadFileBytes(content / "remote/bg/cafe.png");
    bytes[9] ^= 1;
    // Written after the catalogue was read and with the size unchanged, so the hash is what gives
    // it away.
    WriteFileBytes(content / "remote/bg/cafe.png", bytes);
    LogCapture log;
    LoadHandle wrong = catalogue.LoadAssets({"cafe", "bg"});
    PumpUntil([&] { return wrong.IsDone(); });
    EXPECT_EQ(wrong.Status(), LoadStatus::Failed);
    EXPECT_TRUE(
        wrong.Error().starts_with("AssetCatalogue: cannot load 'cafe' (remote/bg/cafe.png): "
                                  "it does not match the catalogue"))
        << wrong.Error();
    // The refused bytes must not reach the cache, not even under a temporary name.
    EXPECT_EQ(CacheFileNames(), std::vector<std::string>{Entry("rain").sha256});
}

// What the server or its content does wrong, and how the download must end.
struct FaultCase {
    const char* name;
    std::function<void(AssetCatalogueHttp&)> spoil;  // after the catalogue was read
    TransferFailure failure;
    const char* error;  // what the error says after "AssetCatalogue: download failed: 'cafe' ..."
};

class AssetCatalogueHttpFaults : public AssetCatalogueHttp,
                                 public ::testing::WithParamInterface<FaultCase> {};

// Answers requests for the cafe with the given reply and all others normally, so the beach still
// arrives. The attempt number is ignored: a retry meets the same fault, and the download has to
// give up in the end. The reply is captured by value because the policy is used after this
// function has returned.
void ServeCafeWith(AssetCatalogueHttp& t, Reply reply) {
    t.server.SetPolicy([reply](const StaticHttpServer::Request& request, int) {
        return request.path == "/remote/bg/cafe.png" ? reply : Reply{};
    });
}

const FaultCase kFaultCases[] = {
    {"ServerDown", [](auto& t) { t.server.Stop(); }, TransferFailure::Unreachable,
     ": cannot reach "},
    {"NotFound", [](auto& t) { std::filesystem::remove(t.content / "remote/bg/cafe.png"); },
     TransferFailure::HttpStatus, ": the server answered HTTP 404 for "},
    {"SameSizeOtherBytes",
     [](auto& t) {
         auto bytes = ReadFileBytes(t.content / "remote/bg/cafe.png");
         // One flipped bit in the middle of 70,000 bytes: the length is right, so the error comes
         // from comparing hashes once the file is complete.
         bytes[40'000] ^= 1;
         WriteFileBytes(t.content / "remote/bg/cafe.png", bytes);
     },
     TransferFailure::Mismatch, " does not match the catalogue: expected 70000 bytes"},
    {"Longer",
     [](auto& t) {
         // One byte too many, 70,001 in all, is reported as its own kind of mismatch, with
         // different words from a wrong hash.
         WriteFileBytes(t.content / "remote/bg/cafe.png",
                        ReadFileBytes(t.content / "remote/bg/cafe.png") + "!");
     },
     TransferFailure::Mismatch, " is longer than the 70000 bytes expected"},
    {"Truncated", [](auto& t) { ServeCafeWith(t, {.cutAfter = 3000}); }, TransferFailure::Truncated,
     ": the connection was lost while fetching "},
    {"Stalls", [](auto& t) { ServeCafeWith(t, {.stallAfter = 3000}); }, TransferFailure::Stalled,
     ": the server stalled while sending "},
    {"AlwaysBusy", [](auto& t) { ServeCafeWith(t, {.status = 503}); }, TransferFailure::HttpStatus,
     ": the server answered HTTP 503 for "},
};

TEST_P(AssetCatalogueHttpFaults, TheDownloadFailsWithAClearErrorAndNoHalfFile) {
    // Set before the catalogue is initialized. With a single connection the order of the files is
    // fixed, so it is known which entry the error names and that the beach is done before the cafe
    // fails.
    options.connections = 1;  // beach, then cafe
    ASSERT_TRUE(PublishAndInitialize());
    // Comes after the catalogue was read, so the fault hits the files and not the catalogue
    // itself.
    GetParam().spoil(*this);
    LogCapture log;
    auto handle = catalogue.DownloadDependencies({"bg"});
    PumpUntil([&] { return handle.IsDone(); });
    EXPECT_FALSE(handle.Succeeded());
    EXPECT_EQ(handle.Failure(), GetParam().failure) << handle.Error();
    // ServerDown already fails on the first request, which is for the beach. In the other cases
    // the beach gets through and the cafe is the one that fails.
    const std::string entry = GetParam().failure == TransferFailure::Unreachable
                                  ? "'beach' (remote/bg/beach.png)"  // the first file tried
                                  : "'cafe' (remote/bg/cafe.png)";
    EXPECT_TRUE(handle.Error().starts_with("AssetCatalogue: download failed: " + entry))
        << handle.Error();
    EXPECT_NE(handle.Error().find(GetParam().error), std::string::npos) << handle.Error();
    // The failure is logged once, in the same words the handle gives, however many attempts were
    // made.
    EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{handle.Error()});
    ExpectOnlyWholeFilesCached();
    // The cafe is missing in each case, and the beach too when the server is down, so the size
    // cannot be 0. No exact number is asked for, as it differs between the cases.
    EXPECT_GT(DownloadSize({"bg"}), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AssetCatalogueHttpFaults, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What is wrong with the catalogue itself: the client must refuse all of it.
struct CatalogueCase {
    const char* name;
    std::function<void(AssetCatalogueHttp&)> spoil;  // after publishing
    TransferFailure failure;
    std::string error;  // after "AssetCatalogue: "; {url} is the server's base address
};

class AssetCatalogueHttpRefused : public AssetCatalogueHttp,
                                  public ::testing::WithParamInterface<CatalogueCase> {};

// Replaces the catalogue and signs the new text with the test key, so the signature check passes
// and the refusal has to come from reading the content.
void Resign(AssetCatalogueHttp& t, const std::string& text) {
    WriteFileBytes(t.content / "catalogue.json", text);
    std::string error;
    WriteFileBytes(t.content / "catalogue.json.sig",
                   *SignCatalogue(text, enginetest::TestSigningKeys().privatePem, error));
}

const CatalogueCase kCatalogueCases[] = {
    {"NoServer", [](auto& t) { t.server.Stop(); }, TransferFailure::Unreachable,
     "cannot read catalogue.json: cannot reach {url}catalogue.json: "},
    // One more entry slipped in: the signature no longer fits.
    {"Tampered",
     [](auto& t) {
         auto text = ReadFileBytes(t.content / "catalogue.json");
         // The 12 characters replaced are the quoted word, the colon, the space and the bracket.
         // The new text begins with the same 12 and ends in a comma, so the list stays well formed
         // and the signature is what must object. If the catalogue were written with other
         // spacing, find would return npos and replace would throw.
         text.replace(text.find("\"entries\": ["), 12,
                      "\"entries\": [{\"name\": \"x\", \"keys\": [\"bg\"], \"file\": \"x.png\", "
                      "\"size\": 1, \"sha256\": \"" +
                          std::string(64, '0') + "\", \"type\": \"image\"},");
         WriteFileBytes(t.content / "catalogue.json", text);
     },
     TransferFailure::Mismatch,
     "catalogue.json from {url} is refused: the signature does not verify with the game's "
     "public key (catalogue.json.sig)"},
    {"NoSignature", [](auto& t) { std::filesystem::remove(t.content / "catalogue.json.sig"); },
     TransferFailure::HttpStatus,
     "catalogue.json from {url} is refused: its signature cannot be read: the server answered "
     "HTTP 404 for {url}catalogue.json.sig"},
    {"SignedByAnotherKey",
     [](auto& t) {
         std::string error;
         // The catalogue is left as published and the new signature is a proper one, but it
         // belongs to a key pair the client does not know.
         auto other = GenerateSigningKeyPair(error);
         WriteFileBytes(
             t.content / "catalogue.json.sig",
             *SignCatalogue(ReadFileBytes(t.content / "catalogue.json"), other->privatePem, error));
     },
     TransferFailure::Mismatch,
     "catalogue.json from {url} is refused: the signature does not verify with the game's "
     "public key (catalogue.json.sig)"},
    // Signed, but not a catalogue.
    {"DoesNotParse", [](auto& t) { Resign(t, "{\"entries\": [1, 2"); }, TransferFailure::Mismatch,
     "catalogue.json is not valid JSON: "},
    {"Truncated",
     [](auto& t) { t.server.SetPolicy([](auto&, int) { return Reply{.cutAfter = 40}; }); },
     TransferFailure::Truncated,
     "cannot read catalogue.json: the connection was lost while "
     "fetching {url}catalogue.json: "},
};

TEST_P(AssetCatalogueHttpRefused, NothingOfTheCatalogueIsUsed) {
    // Publish, spoil, initialize: the fault must be in place before the client first reads the
    // catalogue, whereas the download faults above come after that.
    Publish();
    GetParam().spoil(*this);
    LogCapture log;
    EXPECT_FALSE(InitializeHttp());
    std::string expected = "AssetCatalogue: " + GetParam().error;
    // Fills in the address wherever it is marked, 5 characters at a time; NoSignature has it
    // twice. In NoServer this happens after the server was stopped, so BaseUrl must still give the
    // old address then.
    for (size_t at; (at = expected.find("{url}")) != std::string::npos;)
        expected.replace(at, 5, server.BaseUrl());
    // Compares the beginning only, since several of the expected texts stop at a colon that
    // further detail follows.
    EXPECT_TRUE(catalogue.InitializeError().starts_with(expected)) << catalogue.InitializeError();
    EXPECT_EQ(catalogue.InitializeFailure(), GetParam().failure);
    EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{catalogue.InitializeError()});
    EXPECT_FALSE(catalogue.IsInitialized());
    EXPECT_TRUE(catalogue.Entries().empty());
    // The load is not pumped: without a catalogue it must carry its error as soon as the call
    // returns.
    LoadHandle load = catalogue.LoadAssets({"bg"});
    EXPECT_EQ(load.Error(), "AssetCatalogue: not initialized");
}

INSTANTIATE_TEST_SUITE_P(Cases, AssetCatalogueHttpRefused, ::testing::ValuesIn(kCatalogueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssetCatalogueHttp, AServerKilledMidDownloadAndRestartedLetsTheNextDownloadResume) {
    ASSERT_TRUE(PublishAndInitialize());
    // Stalls a request for the whole beach after 100,000 of its 150,000 bytes. A request with a
    // range is served normally, so the same policy can stay in place for the second download.
    server.SetPolicy([](const StaticHttpServer::Request& request, int) {
        Reply reply;
        if (request.path == "/remote/bg/beach.png" && request.range.empty())
            reply.stallAfter = 100'000;
        return reply;
    });
    auto first = catalogue.DownloadDependencies({"bg"});
    // The test's own thread is busy pumping, so another one waits for the bytes and stops the
    // server. No ASSERT may come between here and the join: returning early would destroy a
    // running thread, which ends the whole program.
    std::thread killer([&] {
        enginetest::WaitForBytesOnDisk(PartialFile("beach"), 100'000);
        server.Stop();
    });
    PumpUntil([&] { return first.IsDone(); });
    // After this the server is known to be stopped, so the partial file can be measured and the
    // server started again.
    killer.join();
    EXPECT_FALSE(first.Succeeded());
    // The bytes that arrived wait, under a name no load reads, for the next try.
    EXPECT_EQ(std::filesystem::file_size(PartialFile("beach")), 100'000u);
    ExpectOnlyWholeFilesCached();

    const int port = server.Port();
    // The same port again, because the catalogue was initialized with the old address and goes on
    // using it.
    ASSERT_TRUE(server.Start(port)) << server.Error();
    auto second = DownloadAll();
    ASSERT_TRUE(second.Succeeded()) << second.Error();
    // The first request had no range. The second starts 4,096 bytes before the end of what was
    // kept: 100,000 - 4,096 = 95,904. Exactly two requests also means the beach was not started
    // over.
    EXPECT_EQ(RangesFor("remote/bg/beach.png"), (std::vector<std::string>{"", "bytes=95904-"}));
    EXPECT_FALSE(std::filesystem::exists(PartialFile("beach")));
    EXPECT_EQ(ReadFileBytes(CachedFile("beach")), ReadFileBytes(content / "remote/bg/beach.png"));
    ExpectOnlyWholeFilesCached();
}

TEST_F(AssetCatalogueHttp, ACorruptedFileIsRefusedFetchedAgainAndNeverUsed) {
    ASSERT_TRUE(PublishAndInitialize());
    // Held through a shared pointer so that copies of the policy count together and the lambda can
    // change it without being mutable; atomic because the server may call it from another thread.
    auto cafes = std::make_shared<std::atomic<int>>(0);
    server.SetPolicy([cafes](const StaticHttpServer::Request& request, int) {
        Reply reply;
        // The path is tested first, so requests for other files do not advance the count. Just the
        // first cafe request sees 0 and gets the damaged byte.
        if (request.path == "/remote/bg/cafe.png" && (*cafes)++ == 0) reply.corruptAt = 12'345;
        return reply;
    });
    auto handle = DownloadAll();
    ASSERT_TRUE(handle.Succeeded()) << handle.Error();
    // One damaged reply and one good one, within a single download. Unlike SameSizeOtherBytes,
    // where the server's own file is wrong, fetching again helps here.
    EXPECT_EQ(RequestsFor("remote/bg/cafe.png"), 2);
    EXPECT_EQ(ReadFileBytes(CachedFile("cafe")), ReadFileBytes(content / "remote/bg/cafe.png"));
    ExpectOnlyWholeFilesCached();
}

}  // namespace
}  // namespace engine
