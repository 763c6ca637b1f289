// The start-up asset step on the real title screen, with remote content served over
// HTTP: measuring, the size prompt, the download on the loading screen, the data
// object, the version reminder, the panels for what goes wrong and the file check.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "library/SceneController.h"
#include "tests/assets/RemoteStartupWorld.h"

namespace remotetest {
namespace {

using engine::LogLevel;

// One total download size with the two texts made from it. A megabyte is 1,048,576 bytes here, so
// 3,145,728 bytes are 3 MB.
struct SizeCase {
    int64_t bytes;       // missing on the device, in all
    const char* shown;   // in the prompt
    const char* logged;  // "Addressable: PackageSize is ...MB"
};

class AddressablePromptSizes : public ::testing::TestWithParam<SizeCase> {};

// The prompt rounds to one decimal and the log does not. The middle row shows the small end:
// 20,000 / 1,048,576 is 0.019073, which would round to 0.0, yet the prompt says 0.1 and so never
// offers a download of nothing.
const SizeCase kSizes[] = {
    {3'145'728, "3.0", "Addressable: PackageSize is 3MB"},
    {20'000, "0.1", "Addressable: PackageSize is 0.019073MB"},
    {1'572'864, "1.5", "Addressable: PackageSize is 1.5MB"},
};

// Follows one start all the way: measuring, the tap that raises the prompt, the download behind
// the loading screen, the data object, the library. The waits between the steps matter, as each
// step begins only when the one before has left its mark in the manager's state.
TEST_P(AddressablePromptSizes, ThePromptShowsTheMissingMegabytesAndTheDownloadLeadsToTheLibrary) {
    RemoteStartupWorld game;
    // The data object is downloaded too, so its size is taken off the picture's and the two add up
    // to exactly the row's bytes. It has to stay smaller than the smallest row, 20,000.
    game.Picture("beach", GetParam().bytes - game.DataObjectBytes());
    engine::HeadlessWorld& w = game.Start();
    // packageSize means something only once the measuring is done, so the flag is awaited before
    // the size is compared.
    ASSERT_TRUE(game.Until([&] { return game.Manager().checkedDownloadSize; }));
    EXPECT_EQ(game.Manager().packageSize, GetParam().bytes);
    EXPECT_FALSE(game.Active(kPrompt)) << "nothing is asked before the tap";

    ASSERT_TRUE(w.Tap("Canvas/TapToStart")) << w.LastInputError();
    w.StepSeconds(0.2);
    EXPECT_TRUE(game.Active(kPrompt));
    EXPECT_EQ(game.PromptText(), std::string("New story content is ready to download (") +
                                     GetParam().shown + " MB). Download now?");
    ASSERT_TRUE(w.Tap(kDownload)) << w.LastInputError();
    EXPECT_FALSE(game.Active(kPrompt));
    EXPECT_TRUE(game.Active("SceneController/LoadingScreen")) << "the download's own job";
    ASSERT_TRUE(game.Until([] { return AddressableManager::isDataReady; }));
    EXPECT_EQ(game.Manager().downloadProgress, 1.0f);
    ASSERT_TRUE(game.UntilLibrary());
    EXPECT_FALSE(game.Manager().unstableConnection);
    // The order is part of the check: loading starts before the download is reported as completed.
    EXPECT_EQ(game.StepLog(), (std::vector<std::string>{
                                  "Addressable: Detection start", GetParam().logged,
                                  "Addressable: Detection completed", "Addressable: Download start",
                                  "Addressable: Loading start", "Addressable: Download completed",
                                  "Addressable: Loading completed"}));
    // Fatal, because the lines below read through the pointer.
    ASSERT_NE(AddressableManager::assetData, nullptr);
    EXPECT_EQ(AddressableManager::assetData->ReadVersionCode(), "1.0");
    EXPECT_EQ(AddressableManager::assetData->ReadBG("beach"), "beach");
    // Picture names are matched with their case: "beach" is found, "Beach" is not.
    EXPECT_EQ(AddressableManager::assetData->ReadBG("Beach"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddressablePromptSizes, ::testing::ValuesIn(kSizes));

// Two starts on the same device: the first fills the cache, and the second must find nothing
// missing and ask nothing.
TEST(AddressableManagerTest, WithEverythingOnTheDeviceTheTapGoesStraightToTheLibrary) {
    RemoteStartupWorld game;
    game.Picture("beach", 5000);
    game.Start();
    ASSERT_TRUE(game.Until([&] { return game.Manager().checkedDownloadSize; }));
    // Called directly, without the title tap and the prompt, since this start is only there to
    // fill the cache.
    game.Manager().ButtonDownloadAssets();
    ASSERT_TRUE(game.Until([] { return AddressableManager::isDataReady; }));
    game.Quit();

    // The next start: nothing to download, the data object loads while measuring.
    AddressableManager::isDataReady = false;
    // Static flags belong to the process and not to a start, so they are put back by hand as a new
    // process would have them. With isDataReady still true, the wait below would end before the
    // second start had loaded anything.
    LoginScene::loginInitiate = false;
    engine::HeadlessWorld& w = game.Start();
    ASSERT_TRUE(game.Until([] { return AddressableManager::isDataReady; }));
    EXPECT_EQ(game.Manager().packageSize, 0);
    EXPECT_NE(AddressableManager::assetData, nullptr) << "before the tap";
    ASSERT_TRUE(w.Tap("Canvas/TapToStart")) << w.LastInputError();
    ASSERT_TRUE(game.UntilLibrary());
    // The first start did download, so this zero relies on the log holding the second start alone.
    EXPECT_EQ(w.Logs().Count("Addressable: Download start"), 0);
    EXPECT_FALSE(game.Manager().downloadContentButton->interactable);
}

// No frame is stepped between the two calls, so the first has to mark the download as running
// before it returns; a mark set a frame later would let the second through.
TEST(AddressableManagerTest, TwoTapsOnDownloadStartOneDownload) {
    RemoteStartupWorld game;
    game.Picture("beach", 50'000);
    engine::HeadlessWorld& w = game.Start();
    ASSERT_TRUE(game.Until([&] { return game.Manager().checkedDownloadSize; }));
    LoginScene::instance->ButtonLogin();
    w.StepSeconds(0.2);
    game.Manager().ButtonDownloadAssets();
    game.Manager().ButtonDownloadAssets();
    ASSERT_TRUE(game.UntilLibrary());
    EXPECT_EQ(w.Logs().Count("Addressable: Download start"), 1);
    EXPECT_EQ(w.Logs().Count("Addressable: Loading completed"), 1);
    EXPECT_EQ(SceneController::instance->jobID, 2) << "the download's job and the library's";
}

// The answer has three values: true when the remote version is newer, false when it is equal or
// older, and none when either text is not a version. Parts are compared as numbers, so 1.10 is
// newer than 1.9, which a comparison of texts would turn round. The two may differ in their count
// of parts, as "3" and "3.1" do.
TEST(AddressableManagerTest, VersionPairs) {
    struct Case {
        const char* application;
        const char* remote;
        std::optional<bool> newer;
    } cases[] = {
        {"1.4", "1.5", true},         {"2.0", "1.9", false},     {"1.4", "1.4", false},
        {"1.4", "2.0", true},         {"1.0.0", "1.1", true},    {"1.9", "1.10", true},
        {"3", "3.1", true},           {"1.4", "", std::nullopt}, {"1.x", "1.5", std::nullopt},
        {"1.4", "one", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddressableManager::IsNewerVersion(c.application, c.remote), c.newer)
            << c.application << " / " << c.remote;
}

TEST(AddressableManagerTest, ANewerContentVersionShowsTheReminderWithTheStoreLink) {
    RemoteStartupWorld game;
    game.DataObject("1.1", {});
    engine::HeadlessWorld& w = game.Start();
    ASSERT_TRUE(game.Until([&] { return game.Manager().checkedDownloadSize; }));
    game.Manager().ButtonDownloadAssets();
    ASSERT_TRUE(game.Until([] { return AddressableManager::isDataReady; }));
    EXPECT_TRUE(game.Active(kNewVersion)) << "1.1 is newer than the application's 1.0.0";
    ASSERT_TRUE(w.Tap(std::string(kNewVersion) + "/Panel/Update")) << w.LastInputError();
    // The link is built from the device's own application identifier, so the test holds whatever
    // identifier the device reports.
    EXPECT_EQ(w.Device().openedUrls, std::vector<std::string>{"market://details?id=" +
                                                              w.Device().ApplicationIdentifier()});
    ASSERT_TRUE(w.Tap(std::string(kNewVersion) + "/Panel/Later")) << w.LastInputError();
    EXPECT_FALSE(game.Active(kNewVersion));

    // The reminder never holds the start-up up.
    game.Manager().CheckNewVersionAvaliable();
    LoginScene::instance->ButtonLogin();
    ASSERT_TRUE(game.UntilLibrary());
    EXPECT_TRUE(game.Active(kNewVersion)) << "it stays over the library until closed";
}

// The reachability is set before the start, because the start itself decides between measuring and
// the panel. The count of "Detection start" lines shows that nothing was tried while offline,
// neither at the start nor on the first retry.
TEST(AddressableManagerTest, WithoutInternetThePanelWaitsForTheConnection) {
    RemoteStartupWorld game;
    game.W().Device().SetReachability(engine::Reachability::NotReachable);
    engine::HeadlessWorld& w = game.Start();
    EXPECT_TRUE(game.Active(kNoInternet));
    EXPECT_EQ(w.Logs().Count("Addressable: Detection start"), 0);
    ASSERT_TRUE(w.Tap(std::string(kNoInternet) + "/Panel/Retry"));
    EXPECT_TRUE(game.Active(kNoInternet)) << "still offline: nothing happens";
    EXPECT_EQ(w.Logs().Count("Addressable: Detection start"), 0);

    // A mobile connection is enough for the measuring to begin.
    w.Device().SetReachability(engine::Reachability::ViaCarrier);
    ASSERT_TRUE(w.Tap(std::string(kNoInternet) + "/Panel/Retry"));
    EXPECT_FALSE(game.Active(kNoInternet));
    ASSERT_TRUE(game.Until([&] { return game.Manager().checkedDownloadSize; }));
    EXPECT_GT(game.Manager().packageSize, 0);
}

TEST(AddressableManagerTest, ContentTheGameServesItselfNeedsNoNetwork) {
    RemoteStartupWorld game;
    AssetCatalogueManager::servedOnThisDevice = true;
    game.W().Device().SetReachability(engine::Reachability::NotReachable);
    game.Start();
    EXPECT_FALSE(game.Active(kNoInternet));
    // EXPECT where the other tests assert: a fatal failure would return here and skip the line
    // below.
    EXPECT_TRUE(game.Until([&] { return game.Manager().checkedDownloadSize; }));
    // The flag is static and outlives this test; left on, it would let later tests start without a
    // connection.
    AssetCatalogueManager::servedOnThisDevice = false;
}

// Where the start-up fails, and what the player then sees: the unstable-connection
// panel, never an endless wait.
struct FailCase {
    // Becomes part of the test's name, so it has to be unique and made of characters gtest allows
    // there.
    const char* name;
    // Runs on a world that is set up but not started, so the fault is in place before the first
    // request.
    std::function<void(RemoteStartupWorld&)> spoil;  // before the start
    std::string logged;                              // the start of the failure's line
    LogLevel level;
};

class AddressableFailures : public ::testing::TestWithParam<FailCase> {};

const FailCase kFailures[] = {
    {"ServerDown", [](RemoteStartupWorld& g) { g.server.Stop(); },
     "Addressable: Detection error: AssetCatalogue: cannot read catalogue.json: cannot reach ",
     LogLevel::Error},
    {"TamperedCatalogue",
     [](RemoteStartupWorld& g) {
         auto text = enginetest::ReadFileBytes(g.site / "catalogue.json");
         // A space at the end leaves valid JSON valid, so it is the changed bytes that are refused
         // and not the syntax.
         enginetest::WriteFileBytes(g.site / "catalogue.json", text + " ");
     },
     "Addressable: Detection error: AssetCatalogue: catalogue.json from ", LogLevel::Error},
    // A catalogue without the data object: the load brings nothing.
    {"NoDataObject",
     [](RemoteStartupWorld& g) {
         std::filesystem::remove(g.remote / "remote/data/AssetsPrefab.json");
         g.Picture("beach", 100);
     },
     "Addressable: Loading error: AssetCatalogue: no location found for keys [AssetsPrefabKey]",
     LogLevel::Warning},
    {"DataObjectNotJson",
     [](RemoteStartupWorld& g) { g.WriteRemote("remote/data/AssetsPrefab.json", "{not json"); },
     "Addressable: Loading error: remote/data/AssetsPrefab.json is not valid JSON: ",
     LogLevel::Warning},
    {"DownloadRefused",
     [](RemoteStartupWorld& g) {
         g.Picture("beach", 100);
         // Removed from the served folder after the picture was added: the catalogue still lists
         // it, so measuring succeeds and only the download meets the 404.
         std::filesystem::remove(g.site / "remote/bg/beach.png");
     },
     "Addressable: Downloading error: AssetCatalogue: download failed: 'beach' "
     "(remote/bg/beach.png): the server answered HTTP 404 for ",
     LogLevel::Error},
};

// The rows break the start-up at three stages, detection, loading and downloading, and all must
// end at the same panel with the title scene still active.
TEST_P(AddressableFailures, TheStartUpEndsAtTheUnstableConnectionPanel) {
    RemoteStartupWorld game;
    GetParam().spoil(game);
    engine::HeadlessWorld& w = game.Start();
    ASSERT_TRUE(w.Tap("Canvas/TapToStart")) << w.LastInputError();
    w.StepSeconds(0.5);
    // A failed detection never offers a download, so the button is pressed only in the rows where
    // it is up and usable.
    if (game.Active(kDownload) && game.Manager().downloadContentButton->interactable) {
        ASSERT_TRUE(w.Tap(kDownload));
    }
    ASSERT_TRUE(game.Until([&] { return game.Active(kUnstable); })) << "no endless wait";
    EXPECT_FALSE(game.Active(kPrompt));
    EXPECT_TRUE(game.Manager().unstableConnection);
    EXPECT_EQ(w.world().ActiveSceneName(), "Startup");
    bool logged = false;
    // Level and beginning have to match in the same entry. Only the beginning is compared, because
    // some messages go on with details such as an address.
    for (const auto& e : w.Logs().Entries())
        logged =
            logged || (e.level == GetParam().level && e.message.starts_with(GetParam().logged));
    EXPECT_TRUE(logged) << GetParam().logged;
    // A second tap on the title starts nothing.
    LoginScene::instance->ButtonLogin();
    // Gives a wrongly started scene change time to happen before the scene is checked.
    w.StepSeconds(1);
    EXPECT_EQ(w.world().ActiveSceneName(), "Startup");
}

INSTANTIATE_TEST_SUITE_P(Cases, AddressableFailures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// The cut, the panel and the retry are played through once, and the ranges the server was asked
// for then prove that the second download did not begin at zero.
TEST(AddressableManagerTest, TheUnstablePanelsRetryResumesTheDownloadWhereItStopped) {
    RemoteStartupWorld game;
    game.Picture("beach", 400'000);
    // The server goes away after sending part of the picture.
    game.server.SetPolicy([&](const engine::StaticHttpServer::Request& r, int) {
        engine::StaticHttpServer::Reply reply;
        // Only a request without a range is cut, so the resumed one, which carries a range, gets
        // its whole answer.
        if (r.path == "/remote/bg/beach.png" && r.range.empty()) reply.cutAfter = 150'000;
        return reply;
    });
    // With retries of its own the downloader could mend the cut unseen, and the panel this test
    // needs would not come up.
    AssetCatalogueManager::httpOptions.retries = 0;
    engine::HeadlessWorld& w = game.Start();
    ASSERT_TRUE(w.Tap("Canvas/TapToStart"));
    w.StepSeconds(0.3);
    ASSERT_TRUE(w.Tap(kDownload)) << w.LastInputError();
    ASSERT_TRUE(game.Until([&] { return game.Active(kUnstable); }));
    EXPECT_FALSE(game.Active("SceneController/LoadingScreen")) << "the download's job closed";

    // Retry: measured again, and the download goes on without a second question.
    ASSERT_TRUE(w.Tap(std::string(kUnstable) + "/Panel/Retry")) << w.LastInputError();
    EXPECT_FALSE(game.Active(kUnstable));
    ASSERT_TRUE(game.UntilLibrary());
    EXPECT_EQ(w.Logs().Count("Addressable: Download start"), 2);
    std::vector<std::string> ranges;
    for (const auto& r : game.server.Requests())
        if (r.path == "/remote/bg/beach.png") ranges.push_back(r.range);
    // The second request starts at 145,904, which is 4,096 bytes before the cut at 150,000, so the
    // last stretch is fetched again.
    EXPECT_EQ(ranges, (std::vector<std::string>{"", "bytes=145904-"}));
    EXPECT_NE(AddressableManager::assetData, nullptr);
}

TEST(AddressableManagerTest, TheFileCheckEmptiesTheCacheAndQuitsAndTheNextStartMeasuresAgain) {
    RemoteStartupWorld game;
    game.Picture("beach", 70'000);
    engine::HeadlessWorld& w = game.Start();
    ASSERT_TRUE(game.Until([&] { return game.Manager().checkedDownloadSize; }));
    // Kept for the end of the test: the size of a download with nothing yet on the device.
    const int64_t everything = game.Manager().packageSize;
    game.Manager().ButtonDownloadAssets();
    ASSERT_TRUE(game.Until([] { return AddressableManager::isDataReady; }));
    ASSERT_NE(AddressableManager::assetData, nullptr);
    // Drops the lines of the start and the download, so that the log below holds the file check
    // alone.
    w.Logs().Clear();

    game.Manager().CheckGameFileIntegrity();
    ASSERT_TRUE(game.Until([&] { return w.Device().QuitRequested(); }, 5));
    EXPECT_EQ(AddressableManager::assetData, nullptr);
    // The order counts: the data object is let go before the cache it was loaded from is emptied.
    EXPECT_EQ(game.StepLog(),
              (std::vector<std::string>{"release asset data", "clear cache: True"}));
    game.Quit();

    AddressableManager::isDataReady = false;
    game.Start();
    ASSERT_TRUE(game.Until([&] { return game.Manager().checkedDownloadSize; }));
    // Equal to the first measurement only if nothing survived in the cache; a file left behind
    // would make it smaller.
    EXPECT_EQ(game.Manager().packageSize, everything);
}

}  // namespace
}  // namespace remotetest
