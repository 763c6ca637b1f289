// The library scene: shelves from the catalogue, covers of books that are coming soon,
// shelf names per language, the wallet, the navigation pages and the mailbox, the
// first-visit tutorial offer, and bad catalogue entries.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "library/LibraryArt.h"
#include "library/LibraryBannerShelfSlot.h"
#include "library/LibraryBannerSlot.h"
#include "library/LibraryBookSlot.h"
#include "library/LibraryBookshelfSlot.h"
#include "playerdata/DataInventory.h"
#include "playerdata/PlayerPrefManager.h"
#include "services/ScrollRectSnapper.h"
#include "story/LanguageManager.h"
#include "tests/library/LibraryTestWorld.h"

namespace librarytest {
namespace {

using engine::LogLevel;
using Game = LibraryTestWorld;

constexpr const char* kShelves = "Canvas/LibraryPage/Viewport/Content";

// Books 2 and 5 are the ones marked as not available, and book 4 is the only one with a cover
// message. Tests build their shelves from these by number.
std::vector<TestBook> FiveBooks() {
    return {Book(1, "Moonlit"), Book(2, "Royal", false), Book(3, "Campus"),
            Book(4, "Paris").Message("New"), Book(5, "Winter", false)};
}

// Three shelves are built from the catalogue: one banner shelf of four books and two ordinary ones
// of two and five. Their order, their slot types and the order of books in a row must match the
// data.
TEST(LibraryShelvesTest, ShelvesFollowTheCatalogueInOrder) {
    Game game;
    game.Catalogue(FiveBooks(), Game::Shelf(true, {"Top"}, {1, 3, 4, 2}) + ", " +
                                    Game::Shelf(false, {"Featured"}, {4, 1}) + ", " +
                                    Game::Shelf(false, {"All"}, {1, 2, 3, 4, 5}));
    game.OpenLibrary();
    engine::GameObject* shelves = game.Find(kShelves);
    ASSERT_EQ(shelves->ChildCount(), 3u);
    EXPECT_NE(shelves->Child(0)->GetComponent<LibraryBannerShelfSlot>(), nullptr);
    EXPECT_NE(shelves->Child(1)->GetComponent<LibraryBookshelfSlot>(), nullptr);

    auto* snap =
        game.Find("Canvas/LibraryPage/Viewport/Content/Shelf1")->GetComponent<ScrollRectSnapper>();
    EXPECT_EQ(snap->contentElementCount, 4) << "a banner shelf with 4 books has 4 pages";
    EXPECT_EQ(game.Find("Canvas/LibraryPage/Viewport/Content/Shelf1/Dots")->ChildCount(), 4u);
    EXPECT_EQ(LibraryBannerSlot::libraryBannerSlots.size(), 4u);
    // Two covers on the Featured shelf and five on the All shelf. Books 1 and 4 are on both and
    // have a slot on each, so slots are counted, not books.
    EXPECT_EQ(LibraryBookSlot::libraryBookSlots.size(), 7u);
    // Holds the two ordinary shelves; the banner shelf is not counted here.
    EXPECT_EQ(LibraryBookshelfSlot::libraryBannerShelfSlotList.size(), 2u);

    EXPECT_EQ(game.TextOf("Canvas/LibraryPage/Viewport/Content/Shelf2/Name"), "Featured");
    engine::GameObject* row =
        game.Find("Canvas/LibraryPage/Viewport/Content/Shelf2/Row/Viewport/Content");
    ASSERT_EQ(row->ChildCount(), 2u);
    EXPECT_EQ(row->Child(0)->GetComponent<LibraryBookSlot>()->bookID, 4) << "in the shelf's order";
    auto* paris = row->Child(0)->GetComponent<LibraryBookSlot>();
    EXPECT_EQ(paris->bookNameText->text, "Paris");
    EXPECT_EQ(paris->bookTag->text, "Romance");
    EXPECT_TRUE(paris->bookCoverMessage->activeSelf());
    EXPECT_EQ(paris->bookCoverMessageText->text, "New");
    auto* moonlit = row->Child(1)->GetComponent<LibraryBookSlot>();
    EXPECT_FALSE(moonlit->bookCoverMessage->activeSelf()) << "no message, no badge";

    // The slot lists hold exactly the live slots.
    game.W().LoadScene("Gameplay");
    EXPECT_TRUE(LibraryBookSlot::libraryBookSlots.empty());
    EXPECT_TRUE(LibraryBannerSlot::libraryBannerSlots.empty());
    EXPECT_TRUE(LibraryBookshelfSlot::libraryBannerShelfSlotList.empty());
}

// Book 2 is coming soon and book 1 is available, and both appear on a banner shelf and on an
// ordinary one. That lets the same test compare the two states for covers and for banners.
TEST(LibraryShelvesTest, ABookThatIsComingSoonIsDimmedMarkedAndIgnoresTaps) {
    Game game;
    game.Catalogue(FiveBooks(),
                   Game::Shelf(true, {"Top"}, {2, 1}) + ", " + Game::Shelf(false, {"All"}, {1, 2}));
    game.OpenLibrary();
    const std::string royal = CoverPath(2, 2);
    // The path leads to the cover picture, and the slot component sits on its parent.
    auto* slot = game.Find(royal)->Parent()->GetComponent<LibraryBookSlot>();
    EXPECT_FALSE(slot->bookAvaliable);
    EXPECT_TRUE(slot->comingSoonObj->activeSelf());
    EXPECT_FALSE(slot->bookCoverMessageObj->activeSelf());
    const engine::Color dim{kComingSoonShade, kComingSoonShade, kComingSoonShade, 1};
    EXPECT_EQ(slot->bookCoverImage->color, dim);
    EXPECT_EQ(slot->bookTitleImage->color, dim);
    EXPECT_FALSE(slot->bookSlotButton->interactable);
    // The result of the tap is left unchecked; what counts is that the page stays closed.
    game.W().Tap(royal);
    EXPECT_FALSE(game.Active("Canvas/BookDetails")) << "the cover takes no tap";
    // Calls the handler past the disabled button, since the slot itself must also refuse a book
    // that is not available.
    slot->ButtonSelectBook();
    EXPECT_FALSE(game.Active("Canvas/BookDetails"));

    auto* banner = game.Find("Canvas/LibraryPage/Viewport/Content/Shelf1/Viewport/Content/Banner2")
                       ->GetComponent<LibraryBannerSlot>();
    EXPECT_FALSE(banner->bannerSlotButton->interactable);
    EXPECT_TRUE(banner->comingSoonObj->activeSelf());
    banner->ButtonSelectBook();
    EXPECT_FALSE(game.Active("Canvas/BookDetails"));

    // An available book opens its page, from a cover and from a banner.
    auto* moonlit = game.Find(CoverPath(2, 1))->Parent()->GetComponent<LibraryBookSlot>();
    EXPECT_EQ(moonlit->bookCoverImage->color, engine::Color::White());
    EXPECT_FALSE(moonlit->comingSoonObj->activeSelf());
    ASSERT_TRUE(game.W().Tap(CoverPath(2, 1))) << game.W().LastInputError();
    EXPECT_TRUE(game.Active("Canvas/BookDetails"));
    EXPECT_EQ(game.Details().BookID(), 1);
}

// The shelf has names for languages 0, 1 and 2, and the book has records for 0 and 2 only, so
// every way of falling back is met.
TEST(LibraryShelvesTest, ShelfAndBookNamesFollowTheLanguage) {
    Game game;
    game.Catalogue({TestBook{}},
                   Game::Shelf(false, {"Featured", "Em destaque", "Destacados"}, {1}));
    // A Spanish record beside the language-0 one.
    game.Write("Books/books.json",
               R"({"books": [{"bookID": 1, "chapters": ["Books/1/chapter1.json"], "records": [
                  {"langID": 0, "bookName": "Moonlit", "bookAvailable": true, "bookDesc": ["a"]},
                  {"langID": 2, "bookName": "Luna", "bookAvailable": true, "bookDesc": ["a"]}]}]})");
    game.OpenLibrary();
    const std::string name = "Canvas/LibraryPage/Viewport/Content/Shelf1/Name";
    const std::string book =
        "Canvas/LibraryPage/Viewport/Content/Shelf1/Row/Viewport/Content/Book1/Name";
    struct Case {
        int32_t language;
        const char* shelf;
        const char* book;
        const char* chapter;  // the book page's first chapter
    };
    // Language 2 has everything. Language 5 lies past the three shelf names and has no book
    // record, so both fall back to the first, yet the chapter label is still translated. Language
    // 1 has a shelf name but no record, so only the title falls back. The last case returns to
    // language 0.
    const Case cases[] = {{2, "Destacados", "Luna", "Capítulo 1"},
                          {5, "Featured", "Moonlit", "Kapitel 1"},
                          {1, "Em destaque", "Moonlit", "Capítulo 1"},
                          {0, "Featured", "Moonlit", "Chapter 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The library stays open during the change, so labels already on screen have to update
        // without a reload.
        LanguageManager::instance->ChangeLangIndex(c.language);
        EXPECT_EQ(game.TextOf(name), c.shelf) << "past the end of the list: the first name";
        EXPECT_EQ(game.TextOf(book), c.book);
        // The book page opened after the change speaks the new language too.
        game.Details().EnableBookDetailsPanel(true, 1);
        EXPECT_EQ(game.TextOf("Canvas/BookDetails/Title"), c.book);
        EXPECT_EQ(game.TextOf("Canvas/BookDetails/ChapterList/Viewport/Content/Chapter1/Text"),
                  c.chapter);
        // Closed so that the next pass opens the page anew in its own language.
        game.Details().EnableBookDetailsPanel(false, 0);
    }
}

// Two faults are handled differently. Book 42 is not in the catalogue and gets no slot, so three
// listed books give two children. Book 3 exists without pictures, so it keeps its slot, shows the
// placeholder cover and can still be opened.
TEST(LibraryShelvesTest, BadCatalogueEntriesAreLoggedAndLeftOutAndAMissingCoverShowsAStandIn) {
    Game game;
    std::vector<TestBook> books = {Book(1), Book(3).NoPictures()};
    game.Catalogue(books, Game::Shelf(false, {"All"}, {1, 42, 3}));
    game.OpenLibrary();
    auto& logs = game.W().Logs();
    EXPECT_TRUE(logs.ContainsAt(LogLevel::Warning,
                                "BookDatabase: Books/bookshelves.json: bookshelves[0] (All): book "
                                "42 is not in the catalogue; left out"))
        << "logged by the catalogue";
    engine::GameObject* row =
        game.Find("Canvas/LibraryPage/Viewport/Content/Shelf1/Row/Viewport/Content");
    EXPECT_EQ(row->ChildCount(), 2u);
    EXPECT_TRUE(
        logs.ContainsAt(LogLevel::Error, "ImageDatabase Get sprite error, bookcover name: 3"));
    auto* missing = game.Find(CoverPath(1, 3))->Parent()->GetComponent<LibraryBookSlot>();
    ASSERT_TRUE(missing->bookCoverImage->sprite);
    EXPECT_EQ(missing->bookCoverImage->sprite->path, "UI/cover_placeholder.png");
    EXPECT_TRUE(missing->bookAvaliable) << "the book still opens";

    // A shelf list changed after the catalogue was read: the unknown book's slot hides.
    BookDatabase::instance->bookshelfDataList = {{{"Late"}, false, {42}}};
    // Builds the shelves again from the changed list, so Shelf1 is now the one named "Late".
    game.Library().InitializeLibrary();
    EXPECT_TRUE(
        logs.ContainsAt(LogLevel::Warning, "Story database: cannot read book data: ID = 42"));
    EXPECT_FALSE(
        game.Active("Canvas/LibraryPage/Viewport/Content/Shelf1/Row/Viewport/Content/Book42"));
}

TEST(LibraryShelvesTest, TheTopBarShowsTheWalletAndFollowsIt) {
    Game game;
    game.prefs.SetInt("PlayerGem", 12);
    game.prefs.SetInt("PlayerKey", 3);
    game.OpenLibrary();
    EXPECT_EQ(game.TextOf("Canvas/TopBar/Gems/Count"), "12");
    EXPECT_EQ(game.TextOf("Canvas/TopBar/Keys/Count"), "3");
    // The counts are changed after the bar was drawn and read back with no step in between: 3 + 2
    // gives 5 keys, and 12 - 2 gives 10 gems.
    DataInventory::instance->AddKey(2);
    DataInventory::instance->AddGem(-2);
    EXPECT_EQ(game.TextOf("Canvas/TopBar/Keys/Count"), "5");
    EXPECT_EQ(game.TextOf("Canvas/TopBar/Gems/Count"), "10");
}

// Opens the library before each test. Its tests move between pages through the navigation bar, the
// top bar and the manager's own button handlers.
class LibraryNavigationTest : public ::testing::Test {
  protected:
    LibraryNavigationTest() { game.OpenLibrary(); }
    bool Shown(const char* page) { return game.Active(std::string("Canvas/Pages/") + page); }
    // The page number is also the index into the icon list, so it must be from 0 to kNavPageCount
    // - 1.
    const engine::Sprite& Icon(int page) {
        return *game.Library().navBarIcon[static_cast<size_t>(page)]->sprite;
    }
    Game game;
};

TEST_F(LibraryNavigationTest, EachPageShowsItsScreenAndItsIconAlone) {
    struct Case {
        const char* button;
        int32_t page;
        const char* screen;                          // nullptr: the shelves
        const char* label = "Card/ComingSoon/Text";  // a label of the screen (or none)...
        const char* text = "Coming soon";            // ...and its text
    };
    // Library comes last because its page is already the current one on opening; a tap on it first
    // would change nothing and prove nothing.
    const Case cases[] = {{"Shop", 0, "Shop", nullptr, nullptr},  // a screen of its own
                          {"Gifts", 2, "Gifts", "Title/Text", "Free gifts"},
                          {"Missions", 3, "Missions", "Title/Text", "Missions"},
                          {"Profile", 4, "Profile", "Name", "Player"},
                          {"Settings", 5, "Settings", "Title/Text", "Settings"},
                          {"Library", 1, nullptr}};
    LibraryManager& library = game.Library();
    EXPECT_EQ(library.currentPageIndex, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(game.W().Tap(std::string("Canvas/NavBar/") + c.button))
            << game.W().LastInputError();
        EXPECT_EQ(library.currentPageIndex, c.page);
        EXPECT_EQ(game.Active("Canvas/LibraryPage"), c.screen == nullptr);
        // The null test has to come first, since a std::string must not be built from a null
        // pointer. For the Library case it makes every other screen expected hidden.
        for (const char* other : {"Shop", "Gifts", "Missions", "Profile", "Settings"})
            EXPECT_EQ(Shown(other), c.screen && std::string(other) == c.screen) << other;
        // The pages still to come say so; the gift and mission pages have their titles,
        // the profile the player's name.
        if (c.screen && c.label) {
            EXPECT_EQ(game.TextOf(std::string("Canvas/Pages/") + c.screen + "/" + c.label), c.text);
        }
        for (int32_t i = 0; i < LibraryManager::kNavPageCount; ++i) {
            const bool selected = i == c.page;
            // The sprites lie in pairs, the plain one at 2 * i and the selected one right after
            // it. With page 3 shown, icon 3 uses sprite 7 and icon 4 uses sprite 8.
            EXPECT_EQ(Icon(i), library.navSprite[static_cast<size_t>(2 * i + (selected ? 1 : 0))]);
            EXPECT_EQ(library.navBarIcon[static_cast<size_t>(i)]->color,
                      selected ? library.navBarEnableColor : library.navBarDisableableColor);
        }
    }
}

TEST_F(LibraryNavigationTest, TheShownPageIgnoresItsOwnButtonAndTheMailboxKeepsThePage) {
    LibraryManager& library = game.Library();
    // The library's own icon while the library shows: nothing at all happens.
    game.Find("Canvas/Pages/Shop")->SetActive(true);  // would be hidden by a page change
    ASSERT_TRUE(game.W().Tap("Canvas/NavBar/Library"));
    EXPECT_TRUE(Shown("Shop"));
    game.Find("Canvas/Pages/Shop")->SetActive(false);

    ASSERT_TRUE(game.W().Tap("Canvas/NavBar/Gifts"));
    // Each tap on the mailbox button flips it, so it opens, closes and opens again. It ends open,
    // which the page change below needs.
    for (bool open : {true, false, true}) {
        SCOPED_TRACE(open);
        ASSERT_TRUE(game.W().Tap("Canvas/TopBar/Mailbox")) << game.W().LastInputError();
        EXPECT_EQ(game.Active("Canvas/Mailbox"), open);
        EXPECT_EQ(game.TextOf("Canvas/Mailbox/Title/Text"), "Mailbox");
        EXPECT_EQ(library.currentPageIndex, LibraryManager::kGiftPage);
        EXPECT_TRUE(Shown("Gifts"));
    }
    // A page change closes the mailbox with every other screen.
    ASSERT_TRUE(game.W().Tap("Canvas/NavBar/Library"));
    EXPECT_FALSE(game.Active("Canvas/Mailbox"));
    EXPECT_TRUE(game.Active("Canvas/LibraryPage"));
}

TEST_F(LibraryNavigationTest, TheWalletPillsOpenTheShop) {
    ASSERT_TRUE(game.W().Tap("Canvas/TopBar/Keys")) << game.W().LastInputError();
    EXPECT_EQ(game.Library().currentPageIndex, LibraryManager::kShopPage);
    EXPECT_TRUE(Shown("Shop"));
}

// Play uses the static book and chapter numbers as they stand at the tap, so the test sets them to
// book 1, chapter 3. Play New ignores them and only opens the page of book 1.
TEST_F(LibraryNavigationTest, PlayReadsTheChapterLastGivenAndPlayNewOpensBookOne) {
    game.Library().ButtonPlayNew();
    EXPECT_TRUE(game.Active("Canvas/BookDetails"));
    EXPECT_EQ(game.Details().BookID(), 1);
    StoryCommandManager::bookID = 1;
    StoryCommandManager::bookChapterNumber = 3;
    game.Library().ButtonPlay();
    game.Library().ButtonPlay();  // a second tap while the scene loads
    ASSERT_TRUE(game.FinishLoading());
    // One entry for two calls: the second one, made while the scene was loading, started nothing.
    EXPECT_EQ(game.started, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}}));
}

TEST(LibraryTutorialTest, TheTutorialIsOfferedOnceAndPlaysTheTutorialBook) {
    Game game;
    game.Catalogue({Book(1), Book(99).Chapters(1)}, Game::Shelf(false, {"All"}, {1}));
    // Without this key the library takes the visit for the player's first.
    game.prefs.DeleteKey(LibraryManager::kFirstVisitKey);
    game.OpenLibrary();
    EXPECT_TRUE(game.Active("Canvas/TutorialOffer"));
    // The key is written when the offer appears, not when it is answered, so quitting with the
    // offer still open would not bring it back.
    EXPECT_EQ(game.prefs.GetInt("FirstPlayTutoralComplete", 0), 1) << "stored at once";
    ASSERT_TRUE(game.W().Tap("Canvas/TutorialOffer/Panel/Later"));
    EXPECT_FALSE(game.Active("Canvas/TutorialOffer"));

    // Each visit follows a full quit, so only the stored key can hold the offer back.
    for (int visit = 2; visit <= 3; ++visit) {
        SCOPED_TRACE(visit);
        game.Quit();
        game.OpenLibrary();
        EXPECT_FALSE(game.Active("Canvas/TutorialOffer"));
    }

    // A new player takes the offer: chapter 1 of book 99, without unlocking, and the
    // tutorial stays out of the read history.
    game.Quit();
    // Wiping the store makes the next visit a first one again and also brings back the day's login
    // reward.
    game.prefs.DeleteAll();
    game.OpenLibrary();
    // The day's login reward comes first, over the offer.
    ASSERT_TRUE(game.W().Tap("Canvas/DailyLogin/Panel/Claim")) << game.W().LastInputError();
    ASSERT_TRUE(game.W().Tap("Canvas/TutorialOffer/Panel/Play")) << game.W().LastInputError();
    // Calls the handler directly after the real tap; the single entry in the started list shows
    // that the second call was ignored.
    LibraryManager::instance->ButtonPlayTutorial();  // a second tap
    ASSERT_TRUE(game.FinishLoading());
    ASSERT_EQ(game.started, (std::vector<std::pair<int32_t, int32_t>>{{99, 1}}));
    // The tutorial starts through its own handler and not through the book page, so no purchase is
    // stored for book 99 and the first history entry still reads -1.
    EXPECT_FALSE(game.prefs.HasKey("purchasedBookChapter_Book99Ch1"));
    EXPECT_EQ(PlayerPrefManager::instance->ReadBookReadHistory(0), -1);
}

}  // namespace
}  // namespace librarytest
