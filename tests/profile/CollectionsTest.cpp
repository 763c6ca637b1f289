// The profile's collection pages: a book's row counts what was collected, a complete
// book pays its page's reward once (also across restarts, also when tapped twice or
// when what was collected was taken away since), love interests show the affection
// reached, and the viewer drags at half speed, zooms by pinch and wheel within 0.75
// to 3 times and opens each picture centred at its own size.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "profile/ProfileCollectionBookSlot.h"
#include "profile/ProfileCollectionManager.h"
#include "profile/ProfileCollectionSlots.h"
#include "profile/ProfileObjectDetailsManager.h"
#include "tests/profile/ProfileTestWorld.h"

namespace profiletest {
namespace {

using engine::LogLevel;
using engine::PointerPhase;
using engine::Vec2;

// Paths of the pages in the scene's object tree; the rows and tiles below are addressed from here.
const std::string kPictures = std::string(kPage) + "/Pictures";
const std::string kLovers = std::string(kPage) + "/LoveInterests";

// A row's object is named after its book's ID, not after its place in the list.
std::string Row(const std::string& page, int book) {
    return page + "/List/Viewport/Content/Book" + std::to_string(book);
}

// Four pictures for book 1, so a row can be three quarters full.
class CollectionsTest : public ::testing::Test {
  protected:
    // Written before any scene opens, so the pages are built from these lists. Book 2's single
    // picture brings the page's total to 5, and the picture reward has two parts, gems and a
    // frame, so that a claim must pay both.
    CollectionsTest() {
        game.Write(std::string(kCollectionsFile), R"({
            "pictures": [{"bookID": 1, "names": ["a", "b", "c", "d"]},
                         {"bookID": 2, "names": ["palace_garden"]}],
            "items": [{"bookID": 1, "names": ["letter"]}],
            "loveInterests": [{"bookID": 1, "names": ["Ethan", "Leo"]}],
            "rewards": {"pictures": [{"itemType": "Gem", "itemCount": 20},
                                     {"itemType": "ProfileFrame", "itemName": "frame7"}],
                        "loveInterests": [{"itemType": "Gem", "itemCount": 30}]}})");
    }
    // Unlocks the pictures in the store and quits again, so that a page opened afterwards is built
    // with them already collected. Callers have to open the profile themselves.
    void Collect(std::initializer_list<const char*> names, int book = 1) {
        game.OpenLibrary();
        for (const char* n : names) game.Store().UnlockStoryCG(book, n);
        game.Quit();
    }
    void OpenPictures() {
        game.OpenProfile();
        // A failed assertion leaves only this helper: the failure is recorded, but the calling
        // test goes on.
        ASSERT_TRUE(game.W().Tap(std::string(kPage) + "/Collections/Pictures"));
    }
    // The page must be open and the row must exist, because the result of the lookup is used
    // without a check. Fetch the row again after a restart.
    ProfileCollectionBookSlot& RowOf(const std::string& page, int book) {
        return *game.Find(Row(page, book))->GetComponent<ProfileCollectionBookSlot>();
    }
    ProfileTestWorld game;
};

TEST_F(CollectionsTest, ARowCountsItsBookAndClaimsOnlyWhenComplete) {
    Collect({"a", "b", "c"});
    OpenPictures();
    ProfileCollectionBookSlot& row = RowOf(kPictures, 1);
    EXPECT_EQ(game.TextOf(Row(kPictures, 1) + "/Count"), "3 / 4");
    // 3 of 4 fills the bar to 0.75.
    EXPECT_FLOAT_EQ(row.progressSlider->value(), 0.75f);
    EXPECT_FALSE(game.Interactable(Row(kPictures, 1) + "/Claim"));
    // The page's own count adds up its rows: 3 + 0 collected out of 4 + 1.
    EXPECT_EQ(game.TextOf(kPictures + "/Count/Text"), "3/5") << "over every book of the page";
    EXPECT_EQ(game.TextOf(Row(kPictures, 1) + "/Reward/Gems/Count"), "+20");
    // Tiles: collected ones open, the rest are locked.
    const std::string tiles = Row(kPictures, 1) + "/Tiles/Viewport/Content/";
    EXPECT_TRUE(game.Interactable(tiles + "a"));
    EXPECT_FALSE(game.Interactable(tiles + "d"));
    EXPECT_TRUE(game.Active(tiles + "d/Lock"));
    EXPECT_FALSE(game.Active(tiles + "a/Lock"));

    // The fourth picture shows the next time the library opens.
    game.Store().UnlockStoryCG(1, "d");
    // The store knows the fourth picture by now, but the row keeps the count it was built with.
    EXPECT_FALSE(game.Interactable(Row(kPictures, 1) + "/Claim")) << "built once per scene";
    game.Quit();
    OpenPictures();
    EXPECT_EQ(game.TextOf(Row(kPictures, 1) + "/Count"), "4 / 4");
    EXPECT_TRUE(game.Interactable(Row(kPictures, 1) + "/Claim"));
}

TEST_F(CollectionsTest, ACompleteBookPaysItsRewardOnceEvenAcrossRestarts) {
    Collect({"a", "b", "c", "d"});
    OpenPictures();
    // Taken before the tap, so the checks measure the gain and do not depend on how many gems a
    // new player starts with.
    const int32_t gems = game.Gems();
    ASSERT_TRUE(game.W().Tap(Row(kPictures, 1) + "/Claim")) << game.W().LastInputError();
    EXPECT_EQ(game.Gems(), gems + 20);
    // The second part of the reward, the frame, arrives as an unlocked shop item.
    EXPECT_TRUE(game.Store().ReadProfileShopItemUnlocked("frame7"));
    EXPECT_TRUE(game.Store().ReadProfileCGRewardClaimed(1));
    EXPECT_FALSE(game.Interactable(Row(kPictures, 1) + "/Claim"));
    EXPECT_TRUE(game.Active(Row(kPictures, 1) + "/Claimed"));
    EXPECT_FALSE(game.Active(Row(kPictures, 1) + "/Reward"));

    // A second claim in the same frame, before the button could grey out, pays nothing.
    RowOf(kPictures, 1).ButtonClaimReward();
    // The call above goes straight to the handler, past the greyed-out button, so the handler
    // itself must find the stored claim and stop.
    EXPECT_EQ(game.Gems(), gems + 20);
    EXPECT_TRUE(game.W().Logs().ContainsAt(
        LogLevel::Info,
        "ProfileCollectionBookSlot: the picture reward of book 1 is claimed already"));

    game.Quit();
    OpenPictures();
    // After the restart the row is built anew, so its claimed state can only come from what was
    // saved.
    EXPECT_FALSE(game.Interactable(Row(kPictures, 1) + "/Claim"));
    EXPECT_TRUE(game.Active(Row(kPictures, 1) + "/Claimed"));
    EXPECT_EQ(game.Gems(), gems + 20);
}

TEST_F(CollectionsTest, APictureTakenAwayAfterThePageWasBuiltPaysNoReward) {
    Collect({"a", "b", "c", "d"});
    OpenPictures();
    // The row was built complete and its button stays enabled after the records are removed, so
    // the tap below does go through.
    ASSERT_TRUE(game.Interactable(Row(kPictures, 1) + "/Claim"));
    // The debug tools forget the pictures while the page shows.
    game.Find(kPictures)->GetComponent<ProfileCGManager>()->DebugRemoveAllCGRecord();
    // Read after the removal, so that only the claim itself could change the number.
    const int32_t gems = game.Gems();
    ASSERT_TRUE(game.W().Tap(Row(kPictures, 1) + "/Claim"));
    // The claim counts the collection again instead of relying on the button. It also leaves the
    // reward unclaimed, so the book can still pay once it is complete again.
    EXPECT_EQ(game.Gems(), gems);
    EXPECT_FALSE(game.Store().ReadProfileCGRewardClaimed(1));
    EXPECT_TRUE(game.W().Logs().ContainsAt(
        LogLevel::Warning,
        "ProfileCollectionBookSlot: book 1's picture collection is not complete; no reward"));
}

TEST_F(CollectionsTest, LoveInterestsShowTheAffectionReachedUpToAHundred) {
    game.OpenLibrary();
    // 150 lies above the top of the scale and must show as 100% with a full bar; 40 shows as 40%
    // with the bar at 0.4.
    game.Store().SetHighestAffection(1, "Ethan", 150);
    game.Store().SetHighestAffection(1, "Leo", 40);
    game.Quit();
    game.OpenProfile();
    ASSERT_TRUE(game.W().Tap(std::string(kPage) + "/Collections/LoveInterests"));
    const std::string tiles = Row(kLovers, 1) + "/Tiles/Viewport/Content/";
    struct Case {
        const char* name;
        const char* percent;
        float bar;
        bool won;
    };
    for (const Case& c : {Case{"Ethan", "100%", 1, true}, Case{"Leo", "40%", 0.4f, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(game.TextOf(tiles + c.name + "/Percent"), c.percent);
        EXPECT_EQ(game.TextOf(tiles + c.name + "/Name"), c.name);
        EXPECT_FLOAT_EQ(game.W().Widget<engine::Slider>(tiles + c.name + "/Bar")->value(), c.bar);
        // The tile opens only for a love interest who is won, which 40 does not reach.
        EXPECT_EQ(game.Interactable(tiles + c.name), c.won);
        EXPECT_EQ(game.SpriteOf(tiles + c.name + "/Portrait"),
                  std::string("Database/ProfileLover/1/") + c.name + ".png");
    }
    // Only those won count towards the row: Ethan does, Leo does not, so the reward stays closed.
    EXPECT_EQ(game.TextOf(Row(kLovers, 1) + "/Count"), "1 / 2");
    EXPECT_FALSE(game.Interactable(Row(kLovers, 1) + "/Claim"));
}

class ViewerTest : public CollectionsTest {
  protected:
    // Works only on a collected picture of book 1 with the pictures page showing, since a locked
    // tile takes no tap.
    void Open(const char* picture) {
        ASSERT_TRUE(game.W().Tap(Row(kPictures, 1) + "/Tiles/Viewport/Content/" + picture))
            << game.W().LastInputError();
        ASSERT_TRUE(game.Active("Canvas/ProfileViewer"));
    }
    engine::RectTransform& Picture() {
        return *engine::RectOf(*game.Find("Canvas/ProfileViewer/Picture"));
    }
    // Places the fingers evenly around x = 540: a spread of 100 puts them at 490 and 590. Both are
    // queued before the one step, so the viewer sees them move in the same frame and the middle
    // stays still.
    void TwoFingers(PointerPhase phase, float apart) {
        auto& input = game.W().GetInput();
        input.QueuePointer({0, phase, {540 - apart / 2, 900}, {}});
        input.QueuePointer({1, phase, {540 + apart / 2, 900}, {}});
        game.W().Step();
    }
    // Moves in equal steps, one per frame: from 100 to 300 in 4 steps gives 150, 200, 250 and 300.
    // The fingers lift at the last spread, so letting go adds no change of its own.
    void Pinch(float from, float to, int steps) {
        TwoFingers(PointerPhase::Down, from);
        for (int i = 1; i <= steps; ++i)
            TwoFingers(PointerPhase::Move, from + (to - from) * static_cast<float>(i) / steps);
        TwoFingers(PointerPhase::Up, to);
    }
    void Wheel(float steps) {
        game.W().GetInput().QueuePointer({0, PointerPhase::Scroll, {540, 900}, {0, steps}});
        game.W().Step();
    }
};

TEST_F(ViewerTest, TheFingerDragsThePictureAtHalfItsSpeed) {
    Collect({"a", "b"});
    OpenPictures();
    Open("a");
    // The finger goes 100 right and 100 down from here, and the picture follows by 50 each way.
    game.Finger(PointerPhase::Down, {300, 800});
    game.Finger(PointerPhase::Move, {400, 700});
    EXPECT_EQ(Picture().anchoredPosition, Vec2(50, -50));
    // Now 200 right and 200 up from where the finger first came down, so half of that is (100,
    // 100).
    game.Finger(PointerPhase::Move, {500, 1000});
    EXPECT_EQ(Picture().anchoredPosition, Vec2(100, 100));
    game.Finger(PointerPhase::Up, {500, 1000});
    game.Finger(PointerPhase::Down, {100, 100});
    // 20 more to the right adds 10 to the 100 already there. Where the new drag begins does not
    // matter.
    game.Finger(PointerPhase::Move, {120, 100});
    EXPECT_EQ(Picture().anchoredPosition, Vec2(110, 100)) << "a new drag goes on from there";
    game.Finger(PointerPhase::Up, {120, 100});
}

TEST_F(ViewerTest, PinchAndWheelZoomWithinLimitsAndANewPictureOpensCentredAtItsSize) {
    Collect({"a", "b"});
    OpenPictures();
    Open("a");
    // Each frame the spread grows by 50 units: a quarter more each time.
    Pinch(100, 300, 4);
    // Four steps of a quarter make about 2.44. The zoom follows the change in spread and not its
    // ratio, which would give 300 / 100 = 3.
    EXPECT_NEAR(Picture().localScale.x, 1.25 * 1.25 * 1.25 * 1.25, 0.001);
    EXPECT_NEAR(Picture().localScale.y, 1.25 * 1.25 * 1.25 * 1.25, 0.001);
    Pinch(100, 900, 8);
    EXPECT_FLOAT_EQ(Picture().localScale.x, ProfileObjectDetailsManager::kMaxScale);
    Pinch(900, 100, 8);
    Pinch(900, 100, 8);
    EXPECT_FLOAT_EQ(Picture().localScale.x, ProfileObjectDetailsManager::kMinScale);
    // Five steps of the wheel make the picture half as large again, here from the lower limit:
    // 0.75 * 1.5 = 1.125.
    Wheel(5);
    EXPECT_NEAR(Picture().localScale.x, 0.75 * 1.5, 0.001);
    // Counted at the same straight rate, 40 steps back would take away more than the whole scale
    // and turn it negative, which would mirror the picture.
    Wheel(-40);
    EXPECT_FLOAT_EQ(Picture().localScale.y, ProfileObjectDetailsManager::kMinScale)
        << "never below, never flipped";
    game.Finger(PointerPhase::Down, {300, 800});
    game.Finger(PointerPhase::Move, {500, 800});
    game.Finger(PointerPhase::Up, {500, 800});
    // Makes sure the picture really is off centre, and it is also scaled down, before the next one
    // opens; otherwise the checks on "b" would prove nothing.
    EXPECT_NE(Picture().anchoredPosition, Vec2(0, 0));

    ASSERT_TRUE(game.W().Tap("Canvas/ProfileViewer/Close"));
    EXPECT_FALSE(game.Active("Canvas/ProfileViewer"));
    Open("b");
    // One viewer serves all the pictures, so opening one has to undo the position and scale left
    // by the last.
    EXPECT_EQ(Picture().anchoredPosition, Vec2(0, 0));
    EXPECT_EQ(Picture().localScale, Vec2(1, 1));
    EXPECT_EQ(game.W().Widget<engine::Image>("Canvas/ProfileViewer/Picture")->sprite->pixelSize,
              ProfileCGSlot::kPictureSize)
        << "the picture keeps its shape";
}

TEST_F(ViewerTest, APictureThatCannotBeLoadedShowsItsStandIn) {
    Collect({"a"});
    OpenPictures();
    // Gives the loads time to fail before the tile is looked at.
    game.W().FastForward(1);
    // The test content has no remote pictures at all.
    EXPECT_EQ(game.SpriteOf(Row(kPictures, 1) + "/Tiles/Viewport/Content/a/Window/Picture"),
              "Database/Collection/missing.png");
    EXPECT_TRUE(game.W().Logs().ContainsAt(LogLevel::Error, "Failed to load BG: a"));
    Open("a");
    EXPECT_EQ(game.SpriteOf("Canvas/ProfileViewer/Picture"), "Database/Collection/missing.png");
    // A locked tile does not open.
    ASSERT_TRUE(game.W().Tap("Canvas/ProfileViewer/Close"));
    // Calls the handler directly, because a locked tile's button takes no tap; the handler has to
    // refuse by itself.
    game.Find(Row(kPictures, 1) + "/Tiles/Viewport/Content/b")
        ->GetComponent<ProfileCGSlot>()
        ->ButtonViewCG();
    EXPECT_FALSE(game.Active("Canvas/ProfileViewer"));
}

}  // namespace
}  // namespace profiletest
