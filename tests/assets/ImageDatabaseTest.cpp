// The picture catalogue: built-in folders by path, remote pictures by name and kind,
// handles released in bulk, and names that would leave their folder.
#include <gtest/gtest.h>

#include "assets/AssetCatalogueManager.h"
#include "assets/ImageDatabase.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "tests/characters/StageTestWorld.h"

namespace stagetest {
namespace {

using engine::LogLevel;

// Checks how picture names become sprites, with a few small files as content. Built-in getters
// answer at once with a sprite or nothing, so those tests compare the returned path and the log.
// Remote getters take the image to fill and answer later, so those tests call Settle before
// looking at it. The database's list of load handles ties the remote part together: a request adds
// to it, Settle polls it and ReleaseMemory empties it.
class ImageDatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* file :
             {"Database/BookCover/1.png", "Database/BannerCover/2.png", "Database/BookTitle/4.png",
              "Database/ProfileLover/3/anna.png", "Database/ProfileShopItem/frame_gold.png",
              "remote/bg/beach.png", "remote/vfx/rain.png", "secret.png"})
            world.game.Write(file, "picture bytes");
        world.WriteChapter({Say("narrator", "Waiting.")});
        world.StartManagersOnly();
        db = ImageDatabase::instance;
        catalogue = AssetCatalogueManager::instance->Catalogue();
        // Remote requests need the catalogue, so no test starts before it is ready. A fatal
        // failure in SetUp makes gtest skip the test body, which would otherwise use an image that
        // was never set.
        ASSERT_TRUE(world.Until([&] { return catalogue->IsInitialized(); }, 5));
        image = world.W().world().CreateObject("Target")->AddComponent<engine::Image>();
    }
    std::string Shown() const { return image->sprite ? image->sprite->path : "<none>"; }
    // Until every load asked for has finished and its routine has filled the image.
    void Settle() {
        // An empty list counts as done, so this returns at once when nothing was requested. A
        // timeout ends Settle alone, not the test that called it.
        ASSERT_TRUE(world.Until([&] {
            return std::all_of(db->imageAssetHandleList.begin(), db->imageAssetHandleList.end(),
                               [](const engine::LoadHandle& h) { return h.IsDone(); });
        }));
        // A finished handle is not enough: the routine waiting on it needs one more frame to set
        // the sprite.
        world.W().Step();
    }

    StageTestWorld world;
    ImageDatabase* db = nullptr;
    engine::AssetCatalogue* catalogue = nullptr;
    engine::Image* image = nullptr;
};

// The table also pins the number mapping: cover "0" reads 1.png, and banner "0" is reported under
// the name 1. A missing book picture is an error, a missing profile picture a warning.
TEST_F(ImageDatabaseTest, BuiltInPicturesAreReadByPathAndMissingOnesAreReported) {
    using Get = std::function<std::optional<engine::Sprite>()>;
    struct Case {
        Get get;
        std::string path;  // "" when missing
        LogLevel level;
        std::string message;
    } cases[] = {
        {[&] { return db->GetBookCoverSprite("0"); }, "Database/BookCover/1.png", LogLevel::Info,
         ""},
        {[&] { return db->GetBookBannerSprite("2"); }, "Database/BannerCover/2.png", LogLevel::Info,
         ""},
        {[&] { return db->GetBookTitleSprite("4"); }, "Database/BookTitle/4.png", LogLevel::Info,
         ""},
        {[&] { return db->GetProfileLoverSprite(3, "anna"); }, "Database/ProfileLover/3/anna.png",
         LogLevel::Info, ""},
        {[&] { return db->GetProfileShopItemSprite("frame_gold"); },
         "Database/ProfileShopItem/frame_gold.png", LogLevel::Info, ""},
        {[&] { return db->GetBookCoverSprite("7"); }, "", LogLevel::Error,
         "ImageDatabase Get sprite error, bookcover name: 7"},
        {[&] { return db->GetBookBannerSprite("0"); }, "", LogLevel::Error,
         "ImageDatabase Get sprite error, bookBanner name: 1"},
        {[&] { return db->GetBookTitleSprite("9"); }, "", LogLevel::Error,
         "ImageDatabase Get sprite error, book title name: 9"},
        {[&] { return db->GetProfileLoverSprite(1, "anna"); }, "", LogLevel::Warning,
         "ImageDatabase Get sprite, ProfileLover name: anna"},
        {[&] { return db->GetProfileShopItemSprite("crown"); }, "", LogLevel::Warning,
         "ImageDatabase Get sprite, ProfileShopItem name: crown"},
    };
    for (const auto& c : cases) {
        engine::LogCapture logs;
        auto sprite = c.get();
        EXPECT_EQ(sprite ? sprite->path : "", c.path) << c.message;
        // A found picture must log nothing at any level. A missing one is compared with the whole
        // list at its level, so a repeated message fails too.
        if (c.message.empty())
            EXPECT_TRUE(logs.Entries().empty()) << c.path;
        else
            EXPECT_EQ(logs.Messages(c.level), std::vector<std::string>{c.message});
    }
}

TEST_F(ImageDatabaseTest, NamesThatWouldLeaveTheirFolderLoadNothing) {
    // From Database/BookCover, "../../secret" plus .png would reach the secret.png written in
    // SetUp, and "../BookCover/1" an existing cover. The refusal therefore has to come from the
    // name, not from a file being absent.
    for (std::string name :
         {"../../secret", "../BookCover/1", "sub/1", "/etc/passwd", "..", "", "a\\b"}) {
        engine::LogCapture logs;
        EXPECT_FALSE(db->GetBookCoverSprite(name)) << name;
        EXPECT_FALSE(db->GetProfileLoverSprite(3, name)) << name;
        EXPECT_FALSE(db->GetProfileShopItemSprite(name)) << name;
        const auto warnings = logs.Messages(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 3u) << name;
        EXPECT_NE(warnings[0].find("ImageDatabase: refused the picture name \"" + name + "\""),
                  std::string::npos)
            << warnings[0];
        EXPECT_TRUE(logs.Messages(LogLevel::Error).empty()) << "refused, not looked for: " << name;
    }
}

TEST_F(ImageDatabaseTest, RemotePicturesFillTheImageAndEveryLoadIsHeldUntilReleased) {
    db->GetBackgroundSprite("beach", image);
    db->GetBackgroundSprite("beach", image);
    // Asking twice for one name gives two handles: requests are not merged, so the release has two
    // to give back.
    EXPECT_EQ(db->imageAssetHandleList.size(), 2u);
    EXPECT_EQ(Shown(), "<none>") << "the picture arrives later";
    Settle();
    EXPECT_EQ(Shown(), "remote/bg/beach.png");
    // Drawn from the bytes the load brought, not read again from a file.
    ASSERT_TRUE(image->sprite->bytes);
    EXPECT_EQ(*image->sprite->bytes, "picture bytes");
    // Copied first, as ReleaseMemory empties the list. The copies turn invalid as well, so
    // validity belongs to the load they share.
    const auto handles = db->imageAssetHandleList;
    db->ReleaseMemory();
    EXPECT_TRUE(db->imageAssetHandleList.empty());
    EXPECT_FALSE(handles[0].IsValid());
    EXPECT_FALSE(handles[1].IsValid());
    EXPECT_EQ(Shown(), "remote/bg/beach.png") << "the image keeps its picture";
}

// Names are looked up within their kind: "rain" exists as vfx and "beach" as bg, yet neither is
// found under the other kind.
TEST_F(ImageDatabaseTest, APictureOfAnotherKindIsNotFoundAndTheImageKeepsItsPicture) {
    struct Case {
        std::function<void()> ask;
        std::string message;
    } cases[] = {
        {[&] { db->GetBackgroundSprite("rain", image); }, "Failed to load BG: rain"},
        {[&] { db->GetVfxSprite("beach", image); },
         "ImageDatabase Get sprite error, vfx name: beach"},
        {[&] { db->GetPhoneIconSprite("mom", image); },
         "ImageDatabase Get sprite, phoneIcon name: mom"},
    };
    // Gives the image a picture first, so that a failed load that cleared it would show.
    db->GetVfxSprite("rain", image);
    Settle();
    ASSERT_EQ(Shown(), "remote/vfx/rain.png");
    for (const auto& c : cases) {
        engine::LogCapture logs;
        c.ask();
        Settle();
        EXPECT_TRUE(logs.ContainsAt(LogLevel::Error, c.message)) << c.message;
        EXPECT_EQ(Shown(), "remote/vfx/rain.png");
    }
    // A failed load keeps its handle, valid, until the bulk release.
    ASSERT_EQ(db->imageAssetHandleList.size(), 4u);
    // The list holds the first rain load and then the three failed ones, so the last handle
    // belongs to a failure.
    EXPECT_TRUE(db->imageAssetHandleList.back().IsValid());
    engine::LogCapture logs;
    db->ReleaseMemory();
    EXPECT_TRUE(logs.Messages(LogLevel::Warning).empty());
}

}  // namespace
}  // namespace stagetest
