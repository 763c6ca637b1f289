// The figure catalogue: one handle per request, bulk release, and the empty stand-in
// for numbers without a template.
#include <gtest/gtest.h>

#include "assets/AssetCatalogueManager.h"
#include "engine/assets/CataloguePublisher.h"
#include "engine/core/Log.h"
#include "tests/characters/StageTestWorld.h"

namespace stagetest {
namespace {

// Drives the spine character database and the asset catalogue in a scene that holds the managers
// but no chapter. Each test writes its files, publishes a catalogue over them and then starts the
// managers, in that order, because loads are resolved through the published catalogue. A request
// returns a task; the world is stepped until it is done, and the resulting template is
// instantiated as a figure. The fixture's tests follow the database's handle list from request to
// ReleaseMemory, while the last test follows the loaded picture bytes into what the skeleton
// draws.
class SpineCharacterDatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A background named "3": the number alone is not enough, "spine" must match too.
        world.game.Write("remote/bg/3.png", "not really a picture");
        // Besides the script, this publishes the catalogue, so the picture above must already be
        // on disk to be listed in it.
        world.WriteChapter({Say("narrator", "Waiting.")});
        world.StartManagersOnly();
        catalogue = AssetCatalogueManager::instance->Catalogue();
        ASSERT_NE(catalogue, nullptr);
        // Waits up to 5 seconds of game time. Being a fatal assertion in SetUp, it keeps the test
        // body from running against a catalogue that is not ready.
        ASSERT_TRUE(world.Until([&] { return catalogue->IsInitialized(); }, 5));
        db = SpineCharacterDatabase::instance;
    }
    // On a timeout the failure is recorded and nullptr comes back without Result being read, so
    // callers assert on the pointer before using it.
    engine::GameObject* Make(const engine::Task<engine::Template>& task) {
        EXPECT_TRUE(world.Until([&] { return task.IsDone(); }, 5));
        return task.IsDone() ? world.W().world().Instantiate(task.Result(), nullptr, "figure")
                             : nullptr;
    }

    StageTestWorld world;
    engine::AssetCatalogue* catalogue = nullptr;
    SpineCharacterDatabase* db = nullptr;
};

TEST_F(SpineCharacterDatabaseTest, TwoRequestsKeepTwoHandlesAndOneReleaseGivesBothBack) {
    auto first = db->GetCharacterSpineObject(2);
    auto second = db->GetCharacterSpineObject(2);
    ASSERT_EQ(db->spineAssetHandleList.size(), 2u) << "registered before the loads finish";
    // Copied because ReleaseMemory empties the list; the copies can still be asked afterwards
    // whether their loads were given back.
    const std::vector<engine::LoadHandle> handles = db->spineAssetHandleList;
    for (const auto* task : {&first, &second}) {
        engine::GameObject* figure = Make(*task);
        ASSERT_NE(figure, nullptr);
        auto* skeleton = figure->GetComponent<engine::SkeletonAnimation>();
        ASSERT_NE(skeleton, nullptr);
        EXPECT_EQ(skeleton->FigureName(), "boy");
    }
    EXPECT_EQ(catalogue->LoadedEntryCount(), 1) << "the two loads share the figure's bytes";

    engine::LogCapture logs;
    db->ReleaseMemory();
    EXPECT_TRUE(db->spineAssetHandleList.empty());
    EXPECT_FALSE(handles[0].IsValid());
    EXPECT_FALSE(handles[1].IsValid());
    EXPECT_EQ(catalogue->LoadedEntryCount(), 0);
    db->ReleaseMemory();  // an empty list: nothing to do
    EXPECT_TRUE(logs.Messages(engine::LogLevel::Warning).empty());
}

TEST_F(SpineCharacterDatabaseTest, AFailedLoadGivesTheEmptyStandInAndIsReleasedOnce) {
    // The rules map girl to 1 and boy to 2, so 7, -1 and 0 match no figure and 3 matches just the
    // background. The passes share one database: each must leave the list empty, or the size check
    // of the next pass fails.
    for (int32_t number : {7, -1, 0, 3}) {
        engine::LogCapture logs;
        auto task = db->GetCharacterSpineObject(number);
        engine::GameObject* figure = Make(task);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->Name(), "EmptyFallback");
        EXPECT_EQ(figure->GetComponent<engine::SkeletonAnimation>(), nullptr);
        EXPECT_NE(figure->GetComponent<engine::RectTransform>(), nullptr)
            << "it stands on a stage like a figure";
        EXPECT_TRUE(logs.ContainsAt(
            engine::LogLevel::Error,
            "SpineDatabase Get spine object error, charater id: " + std::to_string(number)));
        // A failed request keeps its place in the list although its handle is already invalid, so
        // ReleaseMemory has to drop it without giving it back again.
        ASSERT_EQ(db->spineAssetHandleList.size(), 1u);
        EXPECT_FALSE(db->spineAssetHandleList[0].IsValid()) << "given back at once";
        db->ReleaseMemory();
        EXPECT_TRUE(db->spineAssetHandleList.empty());
        EXPECT_TRUE(logs.Messages(engine::LogLevel::Warning).empty())
            << "no second release of " << number;
    }
}

// The figure's pictures come with it in the same load and are drawn from those bytes.
TEST(SpineCharacterPictures, AFigureIsDrawnFromThePicturesItsLoadBrought) {
    StageTestWorld world;
    // The bytes differ per name, so the comparison below shows which picture was used. No
    // eyes_open.png is written, which is what leads to the fallback and the warning.
    for (const char* name : {"hair", "short", "outfit", "outfit2"})
        world.game.Write(std::string("Characters/t/") + name + ".png",
                         std::string("png of ") + name);
    world.WriteChapter({Say("narrator", "Waiting.")});
    // The second rule gives the pictures the same keys as the boy, "spine" and "2", so one request
    // for number 2 brings the skeleton and its pictures together.
    auto rules = engine::ParseKeyRules(R"([
      {"match": "Characters/*/*.skel.json", "keys": ["spine", "{number}"], "type": "skeleton",
       "values": {"number": {"girl": "1", "boy": "2"}}},
      {"match": "Characters/t/*.png", "keys": ["spine", "2"], "type": "image"}])",
                                       "rules");
    // Replaces the catalogue.json that WriteChapter has just published with rules that leave these
    // pictures out. It must therefore come after WriteChapter and before the managers start.
    ASSERT_TRUE(engine::PublishCatalogueTo(world.game.folder.Path(), *rules, "",
                                           world.game.folder.Path() / "catalogue.json"));
    world.StartManagersOnly();
    engine::LogCapture logs;
    auto task = SpineCharacterDatabase::instance->GetCharacterSpineObject(2);
    ASSERT_TRUE(world.Until([&] { return task.IsDone(); }, 5));
    engine::GameObject* figure = world.W().world().Instantiate(task.Result(), nullptr, "figure");
    auto* skeleton = figure->GetComponent<engine::SkeletonAnimation>();
    ASSERT_NE(skeleton, nullptr);
    // Keyed by path, so the slots hair and hair_top, which both show hair.png, end up as one
    // entry. The pictures short and outfit2 match the rule too but are attached to no slot, so
    // they are not expected here.
    std::map<std::string, std::string> drawn;  // picture → the bytes it is drawn from
    for (const auto& item : skeleton->DrawItems())
        drawn[item.picturePath] = item.pictureBytes ? *item.pictureBytes : "<content folder>";
    EXPECT_EQ(drawn, (std::map<std::string, std::string>{
                         {"Characters/t/hair.png", "png of hair"},
                         {"Characters/t/outfit.png", "png of outfit"},
                         {"Characters/t/eyes_open.png", "<content folder>"}}));
    // The one picture the catalogue does not bring with the figure is named.
    EXPECT_EQ(logs.Messages(engine::LogLevel::Warning),
              std::vector<std::string>{
                  "SpineCharacterDatabase: Characters/boy/boy.skel.json shows "
                  "Characters/t/eyes_open.png, which the catalogue does not list with the figure; "
                  "it is read from the content folder"});
}

}  // namespace
}  // namespace stagetest
