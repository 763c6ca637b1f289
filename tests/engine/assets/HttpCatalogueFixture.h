#pragma once
// The catalogue fixture with its content folder served over HTTP on 127.0.0.1 and
// the catalogue signed by a key pair made for the test.
#include "engine/assets/CatalogueSignature.h"
#include "engine/assets/HttpAssetSource.h"
#include "engine/net/StaticHttpServer.h"
#include "tests/engine/assets/CatalogueFixture.h"
#include "tests/engine/net/TestHttp.h"

namespace enginetest {

// One key pair for the whole test binary: making one is quick, but not free.
inline const engine::SigningKeyPair& TestSigningKeys() {
    static const engine::SigningKeyPair keys = [] {
        std::string error;
        auto made = engine::GenerateSigningKeyPair(error);
        if (!made) ADD_FAILURE() << error;
        return made ? *made : engine::SigningKeyPair{};
    }();
    return keys;
}

class HttpCatalogueFixture : public CatalogueFixture {
  public:
    void SetUp() override {
        ASSERT_TRUE(server.Start()) << server.Error();
        AddStoryContent();
    }
    void TearDown() override {
        server.Stop();
        CatalogueFixture::TearDown();
    }

    // Writes the catalogue and its signature into the served folder.
    void Publish() {
        const std::string text = engine::CatalogueToJson(contents);
        WriteFileBytes(content / "catalogue.json", text);
        std::string error;
        auto signature = engine::SignCatalogue(text, TestSigningKeys().privatePem, error);
        ASSERT_TRUE(signature) << error;
        WriteFileBytes(content / "catalogue.json.sig", *signature);
    }
    std::shared_ptr<engine::HttpAssetSource> Source() const {
        return std::make_shared<engine::HttpAssetSource>(server.BaseUrl(), options);
    }
    // Initializes from what is published now (checked against the test's public key).
    bool InitializeHttp() {
        return Wait(catalogue.Initialize(Source(), "catalogue.json", TestSigningKeys().publicPem));
    }
    bool PublishAndInitialize() {
        Publish();
        return InitializeHttp();
    }

    static std::vector<std::string> AllKeys() { return {"AssetsPrefabKey", "spine", "bg", "vfx"}; }
    engine::DownloadHandle DownloadAll() {
        auto handle = catalogue.DownloadDependencies(AllKeys());
        PumpUntil([&] { return handle.IsDone(); });
        return handle;
    }
    std::string Url(std::string_view file) const { return server.BaseUrl() + std::string(file); }
    int RequestsFor(std::string_view file) const {
        int count = 0;
        for (const auto& r : server.Requests()) count += r.path == "/" + std::string(file);
        return count;
    }
    std::vector<std::string> RangesFor(std::string_view file) const {
        std::vector<std::string> ranges;
        for (const auto& r : server.Requests())
            if (r.path == "/" + std::string(file)) ranges.push_back(r.range);
        return ranges;
    }
    std::filesystem::path PartialFile(std::string_view name) const {
        return CacheFolder() / (Entry(name).sha256 + ".part-resume");
    }
    // Every file the cache keeps under a content name holds exactly that content.
    void ExpectOnlyWholeFilesCached() const {
        for (const auto& name : CacheFileNames()) {
            if (name.find('.') != std::string::npos) continue;  // partial files
            EXPECT_EQ(engine::Sha256Hex(ReadFileBytes(CacheFolder() / name)), name);
        }
    }

    engine::StaticHttpServer server{content};
    engine::HttpOptions options = TestHttpOptions();
};

}  // namespace enginetest
