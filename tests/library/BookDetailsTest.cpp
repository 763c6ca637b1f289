// The book page: what it shows for a book, the chapter list's states, unlocking with
// keys, starting (once), restarting, reopening after a chapter, and books the page
// cannot offer chapters of.
#include <gtest/gtest.h>

#include <map>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "library/BookDetailsChapterSlot.h"
#include "playerdata/PlayerPrefManager.h"
#include "tests/library/LibraryTestWorld.h"

namespace librarytest {
namespace {

using engine::LogLevel;
using Game = LibraryTestWorld;

constexpr const char* kPage = "Canvas/BookDetails";

// Each test gets a fresh game with one shelf of three books: book 1 with two tags, book 7 with
// twelve chapters and book 8 without tags. Tests write the stored values they need first and then
// call Open, so that the page is built from them.
class BookDetailsTest : public ::testing::Test {
  protected:
    BookDetailsTest() {
        game.Catalogue({Book(1, "Moonlit").Tags({"romance", "drama"}),
                        Book(7, "Seven").Chapters(12), Book(8, "Untagged").Tags({})},
                       Game::Shelf(false, {"All"}, {1, 7, 8}));
    }
    // Opens the library with the store as it is, then the page of the book.
    BookDetailsManager& Open(int book) {
        game.OpenLibrary();
        game.Details().EnableBookDetailsPanel(true, book);
        game.W().Step();
        return game.Details();
    }
    std::string PlayLabel() { return game.TextOf("Canvas/BookDetails/Play/Label"); }
    bool KeyCostShown() { return game.Active("Canvas/BookDetails/Play/KeyCost"); }
    std::string KeyCost() { return game.TextOf("Canvas/BookDetails/Play/KeyCost/Count"); }
    // Reads the stored count and falls back to 4 when none is stored. Tests that never set
    // PlayerKey therefore expect 4 as long as nothing is spent.
    int32_t Keys() { return game.prefs.GetInt("PlayerKey", 4); }
    // Chapters count from 1 and the list from 0, so chapter 4 is entry 3. The chapter must be at
    // least 1 and within the list.
    BookDetailsChapterSlot& Slot(int chapter) {
        return *game.Details().bookDetailsChapterSlotList[static_cast<size_t>(chapter - 1)];
    }
    // A failed ASSERT leaves only this helper, and the calling test runs on to its own checks.
    void Start() {
        ASSERT_TRUE(game.W().Tap("Canvas/BookDetails/Play")) << game.W().LastInputError();
    }

    Game game;
};

TEST_F(BookDetailsTest, ANewBookOpensOnChapterOneAndItsFreeUnlockStartsTheChapter) {
    BookDetailsManager& page = Open(1);
    EXPECT_TRUE(game.Active(kPage));
    EXPECT_EQ(game.TextOf("Canvas/BookDetails/Title"), "Moonlit");
    EXPECT_EQ(game.TextOf("Canvas/BookDetails/ChapterIndex"), "Chapter 1");
    EXPECT_EQ(game.TextOf("Canvas/BookDetails/Description/Text"), Game::Description(1));
    EXPECT_TRUE(game.Active("Canvas/BookDetails/Description")) << "opens on the description";
    EXPECT_FALSE(game.Active("Canvas/BookDetails/ChapterList"));
    EXPECT_EQ(PlayLabel(), "Unlock");
    EXPECT_TRUE(KeyCostShown());
    EXPECT_EQ(KeyCost(), "0");
    EXPECT_EQ(page.bookCoverImage->sprite->path, "Database/BookCover/1.png");

    Start();
    EXPECT_EQ(Keys(), 4) << "the first chapter is free";
    EXPECT_TRUE(game.prefs.HasKey("purchasedBookChapter_Book1Ch1"));
    EXPECT_EQ(StoryCommandManager::bookID, 1);
    EXPECT_EQ(StoryCommandManager::bookChapterNumber, 1);
    // Entry 0 now holds book 1, and -1 in entry 1 marks a place with no book.
    EXPECT_EQ(PlayerPrefManager::instance->ReadBookReadHistory(0), 1);
    EXPECT_EQ(PlayerPrefManager::instance->ReadBookReadHistory(1), -1);
    ASSERT_TRUE(game.FinishLoading());
    // Each entry is a book and chapter pair, so this also proves that the chapter started exactly
    // once.
    EXPECT_EQ(game.started, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
}

// Chapter 2 is reached but not bought, so starting it costs one key: 3 keys leave 2, and 1 key
// leaves 0. With 0 keys the count stays at 0, no purchase is stored and no chapter starts.
TEST_F(BookDetailsTest, UnlockingAChapterCostsOneKeyAndWithoutKeysNothingIsSpent) {
    struct Case {
        int32_t keys;
        bool starts;
        int32_t keysAfter;
    };
    for (const Case& c : {Case{3, true, 2}, Case{1, true, 0}, Case{0, false, 0}}) {
        SCOPED_TRACE(c.keys);
        // Every case starts from an emptied store. The wipe also forgets the first visit and the
        // day's login reward, so both are settled again before the library opens; otherwise their
        // panels could lie over the page. The key count is written after that, so the case begins
        // with exactly c.keys.
        game.Quit();
        game.prefs.DeleteAll();
        game.prefs.SetInt(std::string(LibraryManager::kFirstVisitKey), 1);
        game.TakeTodaysLoginReward();
        game.prefs.SetInt("PlayerKey", c.keys);
        game.prefs.SetInt("bookProgress_Book1", 2);
        game.started.clear();
        BookDetailsManager& page = Open(1);
        EXPECT_EQ(page.currentBookChapterIndex, 2) << "the furthest chapter reached";
        EXPECT_EQ(PlayLabel(), "Unlock");
        EXPECT_EQ(KeyCost(), "1");
        Start();
        EXPECT_EQ(Keys(), c.keysAfter);
        EXPECT_EQ(game.prefs.HasKey("purchasedBookChapter_Book1Ch2"), c.starts);
        // Without a key the key shortage popup opens, with its way to the shop.
        EXPECT_EQ(game.Active("Canvas/NotEnoughItem/Card/Keys"), !c.starts);
        if (!c.starts) {
            EXPECT_FALSE(game.Active("Canvas/NotEnoughItem/Card/Gems"));
            EXPECT_FALSE(SceneController::instance->GetLoadingState()) << "nothing loads";
            EXPECT_EQ(PlayerPrefManager::instance->ReadBookReadHistory(0), -1);
            ASSERT_TRUE(game.W().Tap("Canvas/NotEnoughItem/Card/Close"));
            EXPECT_TRUE(game.Active("Canvas/BookDetails")) << "the page is as it was";
        }
        // Finishing succeeds in the case without keys too, where nothing was loading; the number
        // of started chapters tells the cases apart.
        ASSERT_TRUE(game.FinishLoading());
        EXPECT_EQ(game.started.size(), c.starts ? 1u : 0u);
    }
}

// Five keys and one paid unlock must leave 4, however often the start is asked for. The loading
// screen stops a real tap, so the handler is also called directly to show that it refuses by
// itself while a scene loads.
TEST_F(BookDetailsTest, ASecondTapOnStartSpendsNothingMoreAndLoadsOnce) {
    game.prefs.SetInt("PlayerKey", 5);
    game.prefs.SetInt("bookProgress_Book1", 2);
    BookDetailsManager& page = Open(1);
    Start();
    EXPECT_FALSE(game.W().Tap("Canvas/BookDetails/Play")) << "the loading screen is over it";
    page.ButtonStartReading();  // and a tap that still got through
    page.ButtonStartReading();
    EXPECT_EQ(Keys(), 4);
    EXPECT_EQ(SceneController::instance->jobID, 1) << "one scene load";
    // One message for each of the two direct calls; the tap that was stopped by the loading screen
    // never reached the handler.
    EXPECT_EQ(
        game.W().Logs().Count("BookDetailsManager: a scene is already loading; the tap is ignored"),
        2);
    ASSERT_TRUE(game.FinishLoading());
    EXPECT_EQ(game.gameplayLoads, 1);
}

// With chapter 1 already bought, the saved row alone picks the label: row 0 reads "Start" and row
// 57 reads "Continue". Neither start costs a key.
TEST_F(BookDetailsTest, TheButtonReadsStartOrContinueByTheChaptersSavedPlace) {
    struct Case {
        int32_t savedRow;
        const char* label;
    };
    game.prefs.SetInt("purchasedBookChapter_Book1Ch1", 1);
    for (const Case& c : {Case{0, "Start"}, Case{57, "Continue"}}) {
        SCOPED_TRACE(c.savedRow);
        // Written before Open, because the label is checked right after the page opens. The second
        // pass opens the library again after the first one has gone on to the chapter.
        game.prefs.SetInt("chapterProgress_Book1Ch1", c.savedRow);
        Open(1);
        EXPECT_EQ(PlayLabel(), c.label);
        EXPECT_FALSE(KeyCostShown()) << "an unlocked chapter has no price";
        Start();
        EXPECT_EQ(Keys(), 4);
        ASSERT_TRUE(game.FinishLoading());
    }
}

// The stored values overlap on purpose so that each mark can be told apart. Chapters 1 and 2 are
// completed, chapter 3 is bought and has a saved row, and chapter 4 is reached but not bought.
// Chapters 5 to 12 are out of reach.
TEST_F(BookDetailsTest, TwelveChaptersWithProgressFourShowTwelveSlotsOfWhichFourCanBeChosen) {
    game.prefs.SetInt("bookProgress_Book7", 4);
    for (int n : {1, 2, 3})
        game.prefs.SetInt("purchasedBookChapter_Book7Ch" + std::to_string(n), 1);
    for (int n : {1, 2}) game.prefs.SetInt("completeChapter_Book7Ch" + std::to_string(n), 1);
    game.prefs.SetInt("chapterProgress_Book7Ch3", 20);
    BookDetailsManager& page = Open(7);
    EXPECT_EQ(page.ChapterCount(), 12);
    // The list has 30 slots whatever the book's length; a book of twelve chapters leaves slots 13
    // to 30 inactive.
    ASSERT_EQ(page.bookDetailsChapterSlotList.size(), 30u);
    for (int n = 1; n <= 30; ++n) {
        SCOPED_TRACE(n);
        BookDetailsChapterSlot& slot = Slot(n);
        EXPECT_EQ(slot.Object().activeSelf(), n <= 12);
        if (n > 12) continue;
        const bool reached = n <= 4;
        EXPECT_EQ(slot.chapterButton->interactable, reached);
        const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
        EXPECT_EQ(slot.chapterText->color, reached ? engine::Color::White() : grey);
        EXPECT_EQ(slot.chapterText->text, "Chapter " + std::to_string(n));
        EXPECT_EQ(slot.chapterCompletedText->activeSelf(), n <= 2);
        // Locked means not bought, which differs from not reached: chapter 4 shows the lock and
        // can still be chosen, since choosing it is how it gets unlocked.
        EXPECT_EQ(slot.lockedObj->activeSelf(), n > 3);
        EXPECT_EQ(slot.inProgressObj->activeSelf(), n == 3);
        EXPECT_EQ(slot.selectedIndicator->activeSelf(), n == 4) << "the page opens on chapter 4";
    }

    // Choosing a chapter in the list.
    ASSERT_TRUE(game.W().Tap("Canvas/BookDetails/Tabs/Chapters/Off")) << game.W().LastInputError();
    EXPECT_TRUE(game.Active("Canvas/BookDetails/ChapterList"));
    EXPECT_FALSE(game.Active("Canvas/BookDetails/Description"));
    ASSERT_TRUE(game.W().Tap("Canvas/BookDetails/ChapterList/Viewport/Content/Chapter2"))
        << game.W().LastInputError();
    EXPECT_EQ(page.currentBookChapterIndex, 2);
    EXPECT_EQ(game.TextOf("Canvas/BookDetails/ChapterIndex"), "Chapter 2");
    EXPECT_EQ(page.descText->text, Game::Description(2));
    EXPECT_TRUE(Slot(2).selectedIndicator->activeSelf());
    EXPECT_FALSE(Slot(4).selectedIndicator->activeSelf());
    ASSERT_TRUE(game.W().Tap("Canvas/BookDetails/Tabs/About/Off"));
    EXPECT_TRUE(game.Active("Canvas/BookDetails/Description"));

    // A chosen number outside 1..100 is held inside it; past the list, no slot is marked.
    for (auto [asked, held] : {std::pair{0, 1}, {-5, 1}, {250, 100}, {13, 13}}) {
        page.ChapterSelected(asked);
        EXPECT_EQ(page.currentBookChapterIndex, held) << asked;
    }
    EXPECT_EQ(page.descText->text, "");
    page.ButtonStartReading();
    EXPECT_EQ(Keys(), 4) << "no key is spent on a chapter past the book";
    EXPECT_FALSE(SceneController::instance->GetLoadingState());
}

// Fills the store for book 7 with five chapters reached and bought, four completed and a saved row
// in all twelve, then restarts one chapter, cancels a restart, and restarts the whole book. Values
// of another book, a story flag and the key count are there to show what a restart must leave
// alone.
TEST_F(BookDetailsTest, RestartingTheBookResetsPositionsAndProgressAndNothingElse) {
    auto& prefs = game.prefs;
    prefs.SetInt("bookProgress_Book7", 5);
    for (int n = 1; n <= 12; ++n) {
        // The rows differ by chapter, from 11 for chapter 1 to 22 for chapter 12, so a reset of
        // the wrong chapter shows up.
        prefs.SetInt("chapterProgress_Book7Ch" + std::to_string(n), 10 + n);
        if (n <= 5) prefs.SetInt("purchasedBookChapter_Book7Ch" + std::to_string(n), 1);
        if (n <= 4) prefs.SetInt("completeChapter_Book7Ch" + std::to_string(n), 1);
    }
    prefs.SetInt("chapterProgress_Book1Ch1", 33);  // another book
    prefs.SetString("StoryFlag_Book7miaHint", "driftwood");
    prefs.SetInt("PlayerKey", 2);
    BookDetailsManager& page = Open(7);
    std::map<std::string, engine::PrefEntry> before;
    // Taken once the page is open, so that anything stored by opening it is not mistaken for an
    // effect of the restart.
    for (const auto& e : prefs.All()) before[e.key] = e;

    // Restarting one chapter only clears its place.
    page.ChapterSelected(3);
    ASSERT_TRUE(game.W().Tap("Canvas/BookDetails/Restart")) << game.W().LastInputError();
    EXPECT_TRUE(game.Active("Canvas/RestartDialog/Panel/Choose"));
    EXPECT_FALSE(game.Active("Canvas/RestartDialog/Panel/Confirm"));
    ASSERT_TRUE(game.W().Tap("Canvas/RestartDialog/Panel/Choose/Chapter"));
    EXPECT_EQ(game.TextOf("Canvas/RestartDialog/Panel/Confirm/Text"),
              "Restart chapter 3? Your progress in this chapter will be lost.");
    ASSERT_TRUE(game.W().Tap("Canvas/RestartDialog/Panel/Confirm/Yes"));
    EXPECT_FALSE(game.Active("Canvas/RestartDialog"));
    EXPECT_EQ(prefs.GetInt("chapterProgress_Book7Ch3", -1), 0);
    // Chapter 4 keeps its row, 10 + 4.
    EXPECT_EQ(prefs.GetInt("chapterProgress_Book7Ch4", -1), 14);
    EXPECT_EQ(prefs.GetInt("bookProgress_Book7", -1), 5);
    EXPECT_EQ(PlayLabel(), "Start");

    // Cancelling changes nothing.
    ASSERT_TRUE(game.W().Tap("Canvas/BookDetails/Restart"));
    ASSERT_TRUE(game.W().Tap("Canvas/RestartDialog/Panel/Choose/Book"));
    EXPECT_EQ(game.TextOf("Canvas/RestartDialog/Panel/Confirm/Text"),
              "Restart this story from the first chapter?");
    ASSERT_TRUE(game.W().Tap("Canvas/RestartDialog/Panel/Confirm/No"));
    EXPECT_EQ(prefs.GetInt("bookProgress_Book7", -1), 5);

    ASSERT_TRUE(game.W().Tap("Canvas/BookDetails/Restart"));
    EXPECT_TRUE(game.Active("Canvas/RestartDialog/Panel/Choose")) << "back at the choice";
    ASSERT_TRUE(game.W().Tap("Canvas/RestartDialog/Panel/Choose/Book"));
    ASSERT_TRUE(game.W().Tap("Canvas/RestartDialog/Panel/Confirm/Yes"));
    EXPECT_EQ(page.currentBookChapterIndex, 1);
    EXPECT_TRUE(Slot(1).selectedIndicator->activeSelf());
    EXPECT_FALSE(Slot(2).chapterButton->interactable) << "progress is back at 1";
    std::map<std::string, engine::PrefEntry> after;
    for (const auto& e : prefs.All()) after[e.key] = e;
    // Turns the earlier copy into the expected result: progress goes back to 1 and all twelve
    // saved rows to 0. Every other entry keeps its old value, so the comparison below also catches
    // keys that were added or removed.
    for (auto& [key, entry] : before) {
        if (key == "bookProgress_Book7") {
            entry.i = 1;
        } else if (key.starts_with("chapterProgress_Book7Ch")) {
            entry.i = 0;
        }
    }
    EXPECT_EQ(after, before) << "unlocks, completions, flags, wallet and other books stay";
}

TEST_F(BookDetailsTest, HashtagsAreJoinedWithBars) {
    struct Case {
        int book;
        const char* tags;
    };
    // Book 1 has two tags, which need a bar between them. Book 7 was given none and shows the
    // default one, and book 8 has an empty list, which gives an empty text.
    for (const Case& c : {Case{1, "romance | drama"}, Case{7, "Romance"}, Case{8, ""}}) {
        SCOPED_TRACE(c.book);
        Open(c.book);
        EXPECT_EQ(game.TextOf("Canvas/BookDetails/HashTags"), c.tags);
    }
}

// The request is made before the library opens and is used up by that one opening. Book 7 opens
// its page, while 99 and 0 open none.
TEST_F(BookDetailsTest, TheLibraryReopensTheBookOfAChapterThatEndedButNotTheTutorials) {
    struct Case {
        int32_t book;
        bool opens;
    };
    for (const Case& c : {Case{7, true}, Case{99, false}, Case{0, false}}) {
        SCOPED_TRACE(c.book);
        BookDetailsManager::ShowBookDetailsOnLoad(c.book);
        game.OpenLibrary();
        EXPECT_EQ(game.Active(kPage), c.opens);
        if (c.opens) {
            EXPECT_EQ(game.Details().BookID(), c.book);
        }
        // The request is cleared even when no page was opened, so a refused book cannot come up on
        // a later visit.
        EXPECT_FALSE(BookDetailsManager::shouldShowBookDetailsOnLoad) << "asked for once";
        game.OpenLibrary();
        EXPECT_FALSE(game.Active(kPage)) << "the next visit opens on the shelves";
    }
}

// Uses its own catalogue in place of the fixture's: book 3 has no chapters, and book 4 describes
// three but has scripts for two. The stored progress of 3 points book 4 at the chapter that cannot
// be offered.
TEST(BookDetailsCatalogueTest, ABookThePageCannotOfferChaptersOfSpendsNothing) {
    Game game;
    game.Catalogue({Book(3, "Empty").Chapters(0), Book(4, "Short").Chapters(3).Scripts(2)},
                   Game::Shelf(false, {"All"}, {3, 4}));
    game.prefs.SetInt("bookProgress_Book4", 3);
    game.prefs.SetInt("PlayerKey", 2);
    game.OpenLibrary();
    BookDetailsManager& page = game.Details();
    auto& logs = game.W().Logs();

    page.EnableBookDetailsPanel(true, 3);
    EXPECT_TRUE(game.Active(kPage));
    EXPECT_TRUE(
        logs.ContainsAt(LogLevel::Warning, "BookDetailsManager: book 3 has no chapters to read"));
    EXPECT_EQ(game.TextOf("Canvas/BookDetails/Description/Text"),
              "The chapters of this story are coming soon.");
    EXPECT_FALSE(page.playButton->interactable);
    EXPECT_FALSE(game.Active("Canvas/BookDetails/Restart"));
    // Called directly because the button is disabled; the handler has to refuse too.
    page.ButtonStartReading();
    EXPECT_FALSE(SceneController::instance->GetLoadingState());

    // Described chapters without a script are not offered.
    page.EnableBookDetailsPanel(true, 4);
    EXPECT_TRUE(logs.ContainsAt(LogLevel::Warning,
                                "BookDetailsManager: book 4 describes 3 chapters and has 2 "
                                "chapter scripts; the page offers 2"));
    EXPECT_EQ(page.ChapterCount(), 2);
    // Entry 2 is chapter 3, the one without a script.
    EXPECT_FALSE(page.bookDetailsChapterSlotList[2]->Object().activeSelf());
    page.ButtonStartReading();  // chapter 3, the furthest reached
    // Both keys are still there and no purchase is stored, so the refusal comes before any
    // payment.
    EXPECT_EQ(game.prefs.GetInt("PlayerKey", -1), 2);
    EXPECT_FALSE(game.prefs.HasKey("purchasedBookChapter_Book4Ch3"));

    // A book the catalogue does not know leaves the page closed.
    page.EnableBookDetailsPanel(false, 0);
    page.EnableBookDetailsPanel(true, 42);
    EXPECT_FALSE(game.Active(kPage));
    EXPECT_TRUE(logs.ContainsAt(LogLevel::Warning,
                                "BookDetailsManager: book 42 is not in the catalogue; its page "
                                "stays closed"));
}

}  // namespace
}  // namespace librarytest
