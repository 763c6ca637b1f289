#pragma once
// The real start-up and library scenes (LibraryTestWorld) with remote content served
// over HTTP on 127.0.0.1: a catalogue signed for the test, a data object and pictures
// of chosen sizes, downloaded into a data folder of the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/AddressableAssetData.h"
#include "assets/AddressableManager.h"
#include "assets/AssetCatalogueManager.h"
#include "assets/CataloguePublicKey.h"
#include "engine/assets/CataloguePublisher.h"
#include "engine/net/StaticHttpServer.h"
#include "engine/storage/DataFolder.h"
#include "library/SceneController.h"
#include "tests/engine/assets/HttpCatalogueFixture.h"
#include "tests/library/LibraryTestWorld.h"

namespace remotetest {

inline const char* kRules = R"([
  {"match": "remote/bg/*.png", "keys": ["bg", "{name}"], "type": "image"},
  {"match": "remote/data/AssetsPrefab.json", "name": "AssetsPrefab", "keys": ["AssetsPrefabKey"],
   "type": "data"}])";

// A mail of the data object, as JSON.
struct TestMail {
    int id = 1;
    std::string target = "all";
    std::string title = "Hello";
    std::string content = "Dear reader";
    std::string rewards;  // JSON items, comma-separated
    int year = 2030, month = 12, day = 31;
};

inline std::string MailJson(const TestMail& m) {
    return fmt::format(
        R"({{"mailID": {}, "mailTarget": "{}", "mailTitle": "{}", "mailContent": "{}", )"
        R"("mailRewardList": [{}], "yearLimit": {}, "monthLimit": {}, "dayLimit": {}}})",
        m.id, m.target, m.title, m.content, m.rewards, m.year, m.month, m.day);
}

class RemoteStartupWorld : public librarytest::LibraryTestWorld {
  public:
    RemoteStartupWorld() {
        AddressableManager::isDataReady = false;
        enginetest::WriteFileBytes(site / "key.pem", enginetest::TestSigningKeys().privatePem);
        AssetCatalogueManager::cataloguePublicKey = enginetest::TestSigningKeys().publicPem;
        AssetCatalogueManager::httpOptions = enginetest::TestHttpOptions();
        EXPECT_TRUE(server.Start()) << server.Error();
        AssetCatalogueManager::contentUrl = server.BaseUrl();
        DataObject("1.0", {});
    }
    ~RemoteStartupWorld() {
        Quit();
        server.Stop();
        AssetCatalogueManager::contentUrl.clear();
        AssetCatalogueManager::cataloguePublicKey = std::string(BuiltInCataloguePublicKey());
        AssetCatalogueManager::httpOptions = engine::HttpOptions{};
        AssetCatalogueManager::servedOnThisDevice = false;
        AddressableManager::isDataReady = false;
    }

    // The remote data object with this version and these mails (published at once).
    void DataObject(const std::string& version, const std::vector<TestMail>& mails) {
        std::string list;
        for (const TestMail& m : mails) list += (list.empty() ? "" : ", ") + MailJson(m);
        WriteRemote("remote/data/AssetsPrefab.json", R"({"versionCode": ")" + version +
                                                         R"(", "mailList": [)" + list +
                                                         R"(], "bgList": ["beach"]})");
    }
    // A remote picture of exactly `bytes` bytes (published at once).
    void Picture(const std::string& name, int64_t bytes) {
        WriteRemote("remote/bg/" + name + ".png", std::string(static_cast<size_t>(bytes), 'p'));
    }
    // How many bytes the data object takes, so a picture can make up a total.
    int64_t DataObjectBytes() const {
        return static_cast<int64_t>(
            std::filesystem::file_size(remote / "remote/data/AssetsPrefab.json"));
    }
    void WriteRemote(const std::string& rel, const std::string& bytes) {
        enginetest::WriteFileBytes(remote / rel, bytes);
        Publish();
    }
    void Publish() {
        engine::PublishOptions options;
        options.signingKey = site / "key.pem";
        options.copyFiles = true;
        auto rules = engine::ParseKeyRules(kRules, "rules");
        ASSERT_TRUE(rules);
        ASSERT_TRUE(engine::PublishSite(remote, *rules, options, site / "catalogue.json"));
    }

    // The game's data folder: the download cache lives in it.
    engine::HeadlessWorld& Start() {
        engine::HeadlessWorld& w = W();
        w.world().services.data = &data;
        w.LoadScene(scenes::kStartupSceneName);
        return w;
    }
    AddressableManager& Manager() { return *AddressableManager::instance; }
    std::string PromptText() {
        return TextOf("AddressableManager/Panels/DownloadPrompt/Panel/Content/Text");
    }
    bool Until(const std::function<bool()>& done, double seconds = 20) {
        return W().RunUntil(done, seconds);
    }
    // Until the library is up and the loading screen gone.
    bool UntilLibrary() {
        return Until([&] {
            return W().world().ActiveSceneName() == "Library" && SceneController::instance &&
                   !SceneController::instance->isLoading;
        });
    }
    // The Addressable lines of the log, in order.
    std::vector<std::string> StepLog() {
        std::vector<std::string> lines;
        for (const auto& e : W().Logs().Entries())
            if (e.message.starts_with("Addressable") || e.message.starts_with("clear cache") ||
                e.message == "release asset data")
                lines.push_back(e.message);
        return lines;
    }

    std::filesystem::path remote = folder.Path() / "remote-source";
    std::filesystem::path site = folder.Path() / "site";
    engine::DataFolder data{folder.Path() / "data"};
    engine::StaticHttpServer server{site};
};

inline constexpr const char* kPrompt = "AddressableManager/Panels/DownloadPrompt";
inline constexpr const char* kDownload = "AddressableManager/Panels/DownloadPrompt/Panel/Download";
inline constexpr const char* kUnstable = "AddressableManager/Panels/Unstable";
inline constexpr const char* kNoInternet = "AddressableManager/Panels/NoInternet";
inline constexpr const char* kNewVersion = "AddressableManager/Panels/NewVersion";

}  // namespace remotetest
