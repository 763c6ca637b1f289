// The profile page in the library: the name panel and its rule, the user ID made on the
// first visit, the last three books in read order, the equipped items (and what shows
// for ones the player cannot wear), the membership badge and its toast, and the page
// returning to its main view when the library changes page.
#include <gtest/gtest.h>

#include "engine/platform/LocalDateTime.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "library/BookDetailsManager.h"
#include "library/LibraryBookSlot.h"
#include "playerdata/DateTimeManager.h"
#include "playerdata/MembershipManager.h"
#include "tests/profile/ProfileTestWorld.h"

namespace profiletest {
namespace {

using engine::LogLevel;

// The panel sits directly under the canvas, outside the page's own path in kPage, so its paths are
// built from this constant.
constexpr const char* kNamePanel = "Canvas/ProfileName";

// Opens the name panel, types, confirms.
void TypeName(ProfileTestWorld& game, const std::string& name) {
    // A failed ASSERT in here returns from TypeName only. The test that called it runs on, so its
    // own checks still have to catch a name that was never entered.
    ASSERT_TRUE(game.W().Tap(std::string(kPage) + "/EditName")) << game.W().LastInputError();
    ASSERT_TRUE(game.Active(kNamePanel));
    // TypeText takes no path, so the field is tapped first to receive the letters.
    ASSERT_TRUE(game.W().Tap(std::string(kNamePanel) + "/Panel/Field"));
    game.W().TypeText(name);
    ASSERT_TRUE(game.W().Tap(std::string(kNamePanel) + "/Panel/Confirm"))
        << game.W().LastInputError();
}

// The cases share one world, so the stored name carries over from case to case. The five refused
// names come first and must leave "Player"; the last two are taken and replace it in turn. A
// refused case moved below "Mary Ann" would need its stored column changed.
TEST(ProfilePageTest, ANameIsKeptWithoutItsSpacesAndABadOneKeepsThePanelOpenSayingWhy) {
    ProfileTestWorld game;
    game.OpenProfile();
    EXPECT_EQ(game.TextOf(std::string(kPage) + "/Name"), "Player");

    struct Case {
        const char* typed;
        const char* placeholder;  // nullptr: taken
        // What ReadProfileName returns once the case is over, whether the name was taken or
        // refused.
        const char* stored;
    };
    // One message covers every wrong length: 1 letter, only spaces (nothing is left after
    // trimming) and 26 letters where 25 are the limit. Characters outside the rule get the other
    // message.
    const Case cases[] = {
        {"A", "Please enter a valid name", "Player"},
        {"    ", "Please enter a valid name", "Player"},
        {"abcdefghijklmnopqrstuvwxyz", "Please enter a valid name", "Player"},
        {"Luna \xF0\x9F\x8C\x99", "Letters, numbers and spaces only", "Player"},
        {"\xD7\xA9\xD7\xA8\xD7\x94", "Letters, numbers and spaces only", "Player"},
        {"  Mary Ann  ", nullptr, "Mary Ann"},
        {"<b>Zoé</b>", nullptr, "<b>Zoé</b>"},  // shown as typed, not as bold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeName(game, c.typed);
        EXPECT_EQ(game.Store().ReadProfileName(), c.stored);
        if (c.placeholder) {
            EXPECT_TRUE(game.Active(kNamePanel)) << "the panel stays open";
            // The refused text is gone from the field, which leaves the placeholder to carry the
            // reason.
            EXPECT_EQ(game.W()
                          .Widget<engine::InputField>(std::string(kNamePanel) + "/Panel/Field")
                          ->text(),
                      "");
            EXPECT_EQ(game.TextOf(std::string(kNamePanel) + "/Panel/Field/Placeholder"),
                      c.placeholder);
            // Cancelling lets the next case begin at EditName again, as TypeName expects.
            ASSERT_TRUE(game.W().Tap(std::string(kNamePanel) + "/Panel/Cancel"));
        } else {
            EXPECT_FALSE(game.Active(kNamePanel));
            EXPECT_EQ(game.TextOf(std::string(kPage) + "/Name"), c.stored);
        }
    }
    // The text comparison above passes whether or not tags are read as markup, so the flag itself
    // has to be checked for "<b>Zoé</b>" to appear as typed.
    EXPECT_FALSE(game.W().Widget<engine::Text>(std::string(kPage) + "/Name")->richText);
    // The log gives the exact reason the player's message leaves out: the bytes F0 9F 8C 99 in the
    // fourth case are the UTF-8 form of U+1F319.
    EXPECT_TRUE(game.W().Logs().ContainsAt(
        LogLevel::Info,
        "ProfileManager: the profile name is refused: it holds U+1F319, which the profile "
        "cannot show"));

    // The name is the player's from then on.
    game.Quit();
    // A second session over the same prefs, so the name shown here has to come from storage.
    game.OpenProfile();
    EXPECT_EQ(game.TextOf(std::string(kPage) + "/Name"), "<b>Zoé</b>");
}

TEST(ProfilePageTest, AStoredNameThePageCannotShowReadsPlayerAndStaysStored) {
    ProfileTestWorld game;
    // Written straight to the prefs before the page opens, which goes round the panel and its
    // rule.
    game.prefs.SetString("PlayerProfileName", "\xF0\x9F\x8C\x99\xF0\x9F\x8C\x99");
    game.OpenProfile();
    EXPECT_EQ(game.TextOf(std::string(kPage) + "/Name"), "Player");
    EXPECT_TRUE(game.W().Logs().ContainsAt(
        LogLevel::Warning,
        "ProfileManager: the stored profile name is not shown: it holds U+1F319, which the "
        "profile cannot show; \"Player\" instead"));
    EXPECT_EQ(game.Store().ReadProfileName(), "\xF0\x9F\x8C\x99\xF0\x9F\x8C\x99");
}

TEST(ProfilePageTest, TheUserIDIsMadeOnTheFirstVisitShownAndNeverChanges) {
    ProfileTestWorld game;
    EXPECT_EQ(game.prefs.GetString("PlayerUserID", ""), "");
    // The ID begins with the local date, so the expected value uses the device's time zone as well
    // as its clock.
    const engine::LocalDateTime now =
        engine::ToLocal(game.W().Device().TimeZoneId(), game.W().Device().Now());
    game.OpenProfile();
    const std::string id = game.prefs.GetString("PlayerUserID", "");
    ASSERT_EQ(id.size(), 23u);
    // Month and day are padded to two digits, so month 3 and day 7 give 0307 and the date always
    // fills the first 8 of the 23 digits.
    EXPECT_EQ(id.substr(0, 8), fmt::format("{:04}{:02}{:02}", now.year, now.month, now.day))
        << "made on the device's clock";
    EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }));
    EXPECT_EQ(game.TextOf(std::string(kPage) + "/UserID"), "User ID: " + id);

    // The second visit finds an ID in the prefs and must show that one instead of making another.
    game.Quit();
    game.OpenProfile();
    EXPECT_EQ(game.prefs.GetString("PlayerUserID", ""), id);
    EXPECT_EQ(game.TextOf(std::string(kPage) + "/UserID"), "User ID: " + id);
}

TEST(ProfilePageTest, TheLastThreeBooksReadShowMostRecentFirst) {
    struct Case {
        std::vector<int32_t> read;  // in the order the player opened them
        std::vector<int32_t> shown;
    };
    const Case cases[] = {
        {{}, {}},
        {{2}, {2}},
        {{1, 2, 3}, {3, 2, 1}},
        {{1, 2, 3, 1}, {1, 3, 2}},  // reading a book again brings it to the front
    };
    // Each case gets a fresh world, or the books read in one case would show up in the next.
    for (const Case& c : cases) {
        ProfileTestWorld game;
        game.OpenLibrary();
        // Store() goes through the manager's instance, so the library is opened before the history
        // is written. The page is then opened in a new session and has to read it from storage.
        for (int32_t book : c.read) game.Store().UpdateBookReadHistory(book);
        game.Quit();
        game.OpenProfile();
        // All three tiles are checked, including those that must stay hidden. With {2} read, Book1
        // shows book 2 while Book2 and Book3 are inactive. Tile names count from 1, the slot list
        // from 0.
        for (size_t i = 0; i < 3; ++i) {
            const std::string tile = std::string(kPage) + "/History/Book" + std::to_string(i + 1);
            const bool shown = i < c.shown.size();
            EXPECT_EQ(game.Active(tile), shown) << tile;
            if (shown) {
                EXPECT_EQ(game.Profile().bookHistorySlotList[i]->bookID, c.shown[i]) << tile;
            }
        }
        EXPECT_EQ(game.Active(std::string(kPage) + "/NoHistory"), c.shown.empty());
    }
    // A tile opens its book's page.
    ProfileTestWorld game;
    game.OpenLibrary();
    game.Store().UpdateBookReadHistory(2);
    game.Quit();
    game.OpenProfile();
    ASSERT_TRUE(game.W().Tap(std::string(kPage) + "/History/Book1/Cover"));
    EXPECT_TRUE(game.Active("Canvas/BookDetails"));
    EXPECT_EQ(game.Details().BookID(), 2);
}

TEST(ProfilePageTest, ItemsThePlayerCannotWearShowWhatEveryoneOwnsAndStayStored) {
    ProfileTestWorld game;
    game.prefs.SetString("ProfileCurrentAvatar", "avatar5");  // in the shop, not owned
    game.prefs.SetString("ProfileCurrentFrame", "frame99");   // not in the shop
    game.prefs.SetString("ProfileCurrentBanner", "banner15");
    // Ownership is a separate flag for each item, its key ending in the item's name. avatar5 has
    // no such flag, so being equipped is not enough to show it.
    game.prefs.SetInt("ProfileShopItemUnlocked_banner15", 1);  // owned
    game.OpenProfile();
    EXPECT_EQ(game.SpriteOf(std::string(kPage) + "/Avatar"),
              "Database/ProfileShopItem/avatar1.png");
    EXPECT_EQ(game.SpriteOf(std::string(kPage) + "/Avatar/Frame"),
              "Database/ProfileShopItem/frame1.png");
    EXPECT_EQ(game.SpriteOf(std::string(kPage) + "/Banner"),
              "Database/ProfileShopItem/banner15.png");
    // Both fall back to the first item of their kind, but the warnings differ: one item is in the
    // shop and not owned, the other is not in the list at all.
    auto& logs = game.W().Logs();
    EXPECT_TRUE(logs.ContainsAt(LogLevel::Warning,
                                "ProfileShopManager: the equipped avatar \"avatar5\" is not owned; "
                                "\"avatar1\" is shown"));
    EXPECT_TRUE(logs.ContainsAt(LogLevel::Warning,
                                "ProfileShopManager: the equipped frame \"frame99\" is not in the "
                                "shop; \"frame1\" is shown"));
    EXPECT_EQ(game.Store().ReadCurrentProfileFrame(), "frame99") << "a newer list may have it";
}

TEST(ProfilePageTest, TheBadgeShowsOnlyForMembersAndItsToastOnceAtATime) {
    ProfileTestWorld game;
    game.OpenProfile();
    const std::string badge = std::string(kPage) + "/Badge";
    EXPECT_FALSE(game.Active(badge));
    // Called directly, because a hidden badge cannot be tapped. The method has to check the
    // membership itself.
    game.Profile().EnableMembershipExpireToast();
    EXPECT_FALSE(game.Active("Canvas/MembershipToast")) << "no toast without a membership";

    MembershipManager::instance->AddMembershipCharge(30);
    // The membership was added while the page was open; leaving and coming back makes the page
    // look at it again.
    ASSERT_TRUE(game.W().Tap("Canvas/NavBar/Library"));
    ASSERT_TRUE(game.W().Tap("Canvas/NavBar/Profile"));
    ASSERT_TRUE(game.Active(badge));
    ASSERT_TRUE(game.W().Tap(badge));
    EXPECT_TRUE(game.Active("Canvas/MembershipToast"));
    const std::string expiry =
        DateTimeManager::FormatShortDate(game.Store().ReadMembershipExpireTime());
    EXPECT_EQ(game.TextOf("Canvas/MembershipToast/Text"), "Membership active until " + expiry);
    // The times tell one toast from a restarted one. The second tap comes at 1 second and the
    // check at 2.1 seconds: a toast timed from the first tap has ended, while one restarted by the
    // second would last until 3.
    game.W().StepSeconds(1);
    ASSERT_TRUE(game.W().Tap(badge));  // while it shows: nothing new
    game.W().StepSeconds(1.1);
    EXPECT_FALSE(game.Active("Canvas/MembershipToast")) << "two seconds after the first tap";
    EXPECT_FALSE(game.Profile().membershipExpireToastRunning);
}

TEST(ProfilePageTest, LeavingTheProfileReturnsItToItsMainPage) {
    ProfileTestWorld game;
    game.OpenProfile();
    ASSERT_TRUE(game.W().Tap(std::string(kPage) + "/Collections/Items"));
    EXPECT_TRUE(game.Active(std::string(kPage) + "/Items"));
    // State 2 is the items page and 0 the main page, which is what the return through the nav bar
    // has to restore.
    EXPECT_EQ(game.Profile().currentProfileStat, 2);
    ASSERT_TRUE(game.W().Tap("Canvas/NavBar/Library"));
    ASSERT_TRUE(game.W().Tap("Canvas/NavBar/Profile"));
    EXPECT_EQ(game.Profile().currentProfileStat, 0);
    EXPECT_FALSE(game.Active(std::string(kPage) + "/Items"));

    // A number that matches no page is logged and leaves all three sub-pages hidden.
    game.Profile().ChangeProfileState(7);
    EXPECT_TRUE(game.W().Logs().ContainsAt(LogLevel::Warning,
                                           "ProfileManager: nav incorrect stat number: 7"));
    for (const char* page : {"Pictures", "Items", "LoveInterests"})
        EXPECT_FALSE(game.Active(std::string(kPage) + "/" + page));
}

}  // namespace
}  // namespace profiletest
