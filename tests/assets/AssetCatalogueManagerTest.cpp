// The game's catalogue manager on a content address: a signed catalogue from a server
// on 127.0.0.1, the key it must verify with, and reading it again after a failure.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "assets/AssetCatalogueManager.h"
#include "assets/CataloguePublicKey.h"
#include "engine/assets/CataloguePublisher.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/net/StaticHttpServer.h"
#include "engine/storage/DataFolder.h"
#include "tests/engine/assets/HttpCatalogueFixture.h"

namespace {

using enginetest::WriteFileBytes;

// Publishes a one-picture signed site into a temporary folder, serves that folder from a local
// server, and points the manager's static address and key at it. Each test may then change those
// statics or stop the server, and only afterwards calls Start(), so the manager meets the altered
// settings from its first frame. Loading runs partly on workers, so results are awaited by
// stepping frames through Pump() and Ready().
class AssetCatalogueManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFileBytes(temp / "content/remote/bg/beach.png", "beach picture");
        WriteFileBytes(temp / "keys/private.pem", enginetest::TestSigningKeys().privatePem);
        // Under this rule remote/bg/beach.png gets the keys "bg" and "beach", the pair the loading
        // test asks for.
        auto rules = engine::ParseKeyRules(
            R"([{"match": "remote/bg/*.png", "keys": ["bg", "{name}"], "type": "image"}])", "r");
        engine::PublishOptions publish;
        publish.signingKey = temp / "keys/private.pem";
        publish.copyFiles = true;
        // A failed ASSERT here skips the test body, but TearDown() still runs and resets the
        // statics.
        ASSERT_TRUE(
            engine::PublishSite(temp / "content", *rules, publish, temp / "site/catalogue.json"));
        ASSERT_TRUE(server.Start()) << server.Error();
        w.world().services.data = &data;
        AssetCatalogueManager::contentUrl = server.BaseUrl();
        AssetCatalogueManager::cataloguePublicKey = enginetest::TestSigningKeys().publicPem;
    }
    // The address and key are statics that outlive the fixture, so without this reset the next
    // test in the process would inherit them.
    void TearDown() override {
        AssetCatalogueManager::contentUrl.clear();
        AssetCatalogueManager::cataloguePublicKey = std::string(BuiltInCataloguePublicKey());
    }
    AssetCatalogueManager* Start() {
        w.RegisterScene("Start", [](engine::GameObject& root) {
            root.AddChild("Catalogue")->AddComponent<AssetCatalogueManager>();
        });
        w.LoadScene("Start");
        return AssetCatalogueManager::instance;
    }
    // Steps frames, giving the workers real time, until done() holds.
    void Pump(const std::function<bool()>& done) {
        // The frame cap turns a task that never finishes into a failed expectation instead of a
        // hang. The condition is checked before each step, so one that already holds costs no
        // frame.
        for (int i = 0; i < 20'000 && !done(); ++i) {
            w.Step();
            if (w.world().HasPendingAsyncWork())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Returns false both for a task that ended in failure and for one that did not finish within
    // Pump()'s cap; Result() is read only after IsDone().
    bool Ready(const engine::Task<bool>& task) {
        Pump([&] { return task.IsDone(); });
        return task.IsDone() && task.Result();
    }

    // Order matters: data and server are built from temp, and destruction runs in reverse, so the
    // world goes first while the data folder it points to still exists.
    enginetest::TempFolder temp;
    engine::DataFolder data{temp / "data"};
    engine::StaticHttpServer server{temp / "site"};
    engine::HeadlessWorld w;
};

TEST_F(AssetCatalogueManagerTest, ASignedCatalogueFromTheContentAddressIsReady) {
    AssetCatalogueManager* manager = Start();
    ASSERT_TRUE(Ready(manager->Ready())) << manager->Error();
    engine::LoadHandle load = manager->Catalogue()->LoadAssets({"beach", "bg"});
    Pump([&] { return load.IsDone(); });
    ASSERT_TRUE(load.Succeeded()) << load.Error();
    EXPECT_EQ(load.Result().front().Bytes(), "beach picture");
    EXPECT_EQ(manager->Error(), "");
}

TEST_F(AssetCatalogueManagerTest, AServerThatWasDownIsAskedAgainOnReconnect) {
    // The port is kept because contentUrl was fixed in SetUp(): the restarted server must answer
    // at the same address for Reconnect() to find it.
    const int port = server.Port();
    server.Stop();
    AssetCatalogueManager* manager = Start();
    EXPECT_FALSE(Ready(manager->Ready()));
    EXPECT_TRUE(
        manager->Error().starts_with("AssetCatalogue: cannot read catalogue.json: cannot "
                                     "reach "))
        << manager->Error();
    ASSERT_TRUE(server.Start(port));
    EXPECT_TRUE(Ready(manager->Reconnect())) << manager->Error();
    EXPECT_EQ(manager->Error(), "");
    // Once it holds, asking again changes nothing.
    EXPECT_TRUE(Ready(manager->Reconnect()));
}

struct RefusedCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // Runs after SetUp() and before the manager exists, spoiling one setting while the rest stay
    // valid.
    std::function<void()> set;
    std::string error;  // the start of Error(); {url} is the server's address
};

class AssetCatalogueManagerRefused : public AssetCatalogueManagerTest,
                                     public ::testing::WithParamInterface<RefusedCase> {};

const RefusedCase kRefusedCases[] = {
    {"AnotherKey",
     [] {
         std::string error;
         // A fresh pair gives a well-formed key that did not sign this catalogue, so the refusal
         // comes from the signature check and not from reading the key.
         AssetCatalogueManager::cataloguePublicKey =
             engine::GenerateSigningKeyPair(error)->publicPem;
     },
     "AssetCatalogue: catalogue.json from {url} is refused: the signature does not verify with "
     "the game's public key"},
    {"NotAKey", [] { AssetCatalogueManager::cataloguePublicKey = "-----BEGIN nothing"; },
     "AssetCatalogueManager: the catalogue key is unusable (not a PEM public key"},
    {"NotHttp", [] { AssetCatalogueManager::contentUrl = "file:///etc/"; },
     "AssetCatalogueManager: the content address file:///etc/ is not an http:// or https:// "
     "address; remote assets cannot be loaded"},
};

TEST_P(AssetCatalogueManagerRefused, NothingIsLoaded) {
    GetParam().set();
    // Capturing begins before Start() so that errors logged while the scene loads are caught too.
    engine::LogCapture log;
    AssetCatalogueManager* manager = Start();
    EXPECT_FALSE(Ready(manager->Ready()));
    std::string expected = GetParam().error;
    // The address is known only at run time, so the table holds a placeholder; 5 is the length of
    // "{url}". Cases without it are compared as written.
    if (auto at = expected.find("{url}"); at != std::string::npos)
        expected.replace(at, 5, server.BaseUrl());
    EXPECT_TRUE(manager->Error().starts_with(expected)) << manager->Error();
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, manager->Error()));
}

INSTANTIATE_TEST_SUITE_P(Cases, AssetCatalogueManagerRefused, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
