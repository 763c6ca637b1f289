/*
 * Runs the book page: opening it, choosing a chapter, paying a key, starting the story and
 * restarting progress. Opening stores the book's data, the current chapter and the chapter count;
 * the slots, texts and buttons are then filled from these and the save store. A chosen slot comes
 * back through ChapterSelected, and the reading and restart buttons act on that chapter. Starting
 * hands the book and chapter to StoryCommandManager before the gameplay scene is loaded.
 */
#include "library/BookDetailsManager.h"

#include <algorithm>
#include <string>

#include "assets/ImageDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "library/BookDetailsChapterSlot.h"
#include "library/LibraryArt.h"
#include "library/SceneController.h"
#include "library/UiText.h"
#include "playerdata/DataInventory.h"
#include "playerdata/PlayerPrefManager.h"
#include "services/AnalyticsManager.h"
#include "store/PopupNotEnoughItem.h"
#include "story/StoryCommandManager.h"

using engine::LogInfo;
using engine::LogWarning;

namespace {

constexpr std::string_view kGameplayScene = "Gameplay";

void ShowAll(const std::vector<engine::GameObject*>& objects, bool stat) {
    for (engine::GameObject* o : objects)
        if (o) o->SetActive(stat);
}

// Each object flips its own flag, so two groups trade places only if they begin in opposite
// states, as EnableBookDetailsPanel leaves them.
void FlipAll(const std::vector<engine::GameObject*>& objects) {
    for (engine::GameObject* o : objects)
        if (o) o->SetActive(!o->activeSelf());
}

// A chapter start or a scene change is already on its way (a second tap).
bool SceneLoading() {
    return SceneController::instance && SceneController::instance->GetLoadingState();
}

}  // namespace

// ------------------------------------------------------------------ life

void BookDetailsManager::Awake() {
    if (!bookChapterSlotPrefab) {
        engine::LogError("BookDetailsManager: no chapter slot template; the chapter list is empty");
    } else {
        for (int32_t n = 1; n <= kChapterSlotCount; ++n) {
            engine::GameObject* object = GetWorld().Instantiate(
                bookChapterSlotPrefab, bookChapterSlotSpawnLoc, "Chapter" + std::to_string(n));
            auto* slot = object ? object->GetComponent<BookDetailsChapterSlot>() : nullptr;
            // A copy without the slot component is left out, so the list holds no null and the
            // loops over it need no check.
            if (!slot) continue;
            slot->AssignInfoText(n);
            bookDetailsChapterSlotList.push_back(slot);
        }
    }
    if (bookDetailsPanel) bookDetailsPanel->SetActive(false);
    if (restartProgressPanel) restartProgressPanel->SetActive(false);
    if (messageText) messageText->Object().SetActive(false);
}

void BookDetailsManager::Start() {
    if (!shouldShowBookDetailsOnLoad) return;
    // Cleared before opening, so one request opens the page once.
    shouldShowBookDetailsOnLoad = false;
    EnableBookDetailsPanel(true, bookDetailsOnLoadChapterIndex);
}

void BookDetailsManager::ShowBookDetailsOnLoad(int32_t _bookIndex) {
    // These IDs are ignored, and an earlier request stays in force.
    if (_bookIndex == 0 || _bookIndex == kTutorialBookID) return;
    shouldShowBookDetailsOnLoad = true;
    // Holds a book ID in spite of its name: Start passes it on as the book to open.
    bookDetailsOnLoadChapterIndex = _bookIndex;
}

// ------------------------------------------------------------------ the page

int32_t BookDetailsManager::CountChapters(const BookDataSO& book) const {
    const int32_t described = static_cast<int32_t>(book.bookDesc.size());
    const int32_t scripts =
        BookDatabase::instance ? BookDatabase::instance->ReadBookChapterLength(book.bookID) : 0;
    // With 12 descriptions and 10 scripts the page offers 10 chapters. Without a book database the
    // script count is 0, so nothing is offered.
    if (described == scripts) return described;
    // A chapter without a script could be unlocked but never read: the key would be lost.
    const int32_t offered = std::min(described, scripts);
    LogWarning(
        "BookDetailsManager: book {} describes {} chapters and has {} chapter scripts; "
        "the page offers {}",
        book.bookID, described, scripts, offered);
    return offered;
}

void BookDetailsManager::EnableBookDetailsPanel(bool _stat, int32_t _bookID) {
    // Closing ignores the book ID and keeps the stored book data.
    if (!_stat) {
        if (bookDetailsPanel) bookDetailsPanel->SetActive(false);
        return;
    }
    std::optional<BookDataSO> book =
        BookDatabase::instance ? BookDatabase::instance->ReadBookData(_bookID) : std::nullopt;
    // Checked before any field or widget changes, so an unknown book leaves the page as it was.
    if (!book) {
        LogWarning("BookDetailsManager: book {} is not in the catalogue; its page stays closed",
                   _bookID);
        return;
    }
    if (bookDetailsPanel) bookDetailsPanel->SetActive(true);
    // Stored before the refresh calls below, since RefreshBookDetailInfo does nothing while it is
    // empty. The reference taken next stays good until another book is opened.
    tempBookData = std::move(book);
    const BookDataSO& data = *tempBookData;
    const PlayerPrefManager* prefs = PlayerPrefManager::instance;
    // An edited store may hold any number; the page opens on a chapter that exists.
    currentBookChapterIndex =
        std::clamp(prefs ? prefs->ReadBookProgress(_bookID) : 1, 1, kHighestChapter);
    chapterCount = CountChapters(data);
    if (chapterCount == 0)
        LogWarning("BookDetailsManager: book {} has no chapters to read", _bookID);

    if (chapterTitleText) chapterTitleText->text = data.bookName;
    std::optional<engine::Sprite> cover =
        ImageDatabase::instance
            ? ImageDatabase::instance->GetBookCoverSprite(std::to_string(_bookID))
            : std::nullopt;
    ShowBookPicture(bookCoverImage, cover, missingCoverSprite);
    if (hashTagText) {
        std::string tags;
        // The separator goes in front of a tag once the string holds something, so "a" and "b"
        // give "a | b".
        for (const std::string& tag : data.bookHashTags) tags += (tags.empty() ? "" : " | ") + tag;
        hashTagText->text = tags;
    }
    EnableChapterSlot(chapterCount);
    // Each opening begins on the description side; ButtonToggleInfoPage flips both groups from
    // here.
    ShowAll(descTextObjGrpA, true);
    ShowAll(chapterSelectPanelGrpB, false);
    if (restartProgressPanel) restartProgressPanel->SetActive(false);
    if (messageText) messageText->Object().SetActive(false);
    // Comes last because it reads the current chapter and the chapter count set above.
    RefreshBookDetailInfo();
}

void BookDetailsManager::EnableChapterSlot(int32_t _chapterCount) {
    // The refresh only switches slots on, so all go off first. Otherwise a book with 5 chapters
    // opened after one with 8 would still show slots 6 to 8.
    for (BookDetailsChapterSlot* slot : bookDetailsChapterSlotList) slot->Object().SetActive(false);
    RefreshChapterSlotInfo(_chapterCount);
}

void BookDetailsManager::RefreshChapterSlotInfo(int32_t _chapterCount) {
    const PlayerPrefManager* prefs = PlayerPrefManager::instance;
    const int32_t progress = prefs ? prefs->ReadBookProgress(BookID()) : 1;
    // The count may exceed the slots that were created, so it is capped before indexing.
    const int32_t shown =
        std::min(_chapterCount, static_cast<int32_t>(bookDetailsChapterSlotList.size()));
    for (int32_t i = 0; i < shown; ++i) {
        BookDetailsChapterSlot* slot = bookDetailsChapterSlotList[static_cast<size_t>(i)];
        slot->Object().SetActive(true);
        // In the language of now: the player may have changed it since the last book.
        slot->AssignInfoText(i + 1);
        // The index starts at 0 and progress at 1: with progress 3, indexes 0 to 2 are enabled,
        // which are chapters 1 to 3.
        slot->EnableSelectButton(i < progress);
        slot->RefreshChapterState(BookID());
    }
}

void BookDetailsManager::EnableTargetChapterSlotIndicator(int32_t _chapterIndex) {
    // Every slot is set, not just the match, so the previous selection loses its frame.
    for (BookDetailsChapterSlot* slot : bookDetailsChapterSlotList)
        slot->EnableSelectedIndicator(slot->chapterIndex == _chapterIndex);
}

void BookDetailsManager::ChapterSelected(int32_t _chapterIndex) {
    // Limited only to the numbers a chapter can have; ButtonStartReading checks that the chapter
    // is offered and reached.
    currentBookChapterIndex = std::clamp(_chapterIndex, 1, kHighestChapter);
    RefreshBookDetailInfo();
}

bool BookDetailsManager::ChapterUnlocked(int32_t chapter) const {
    const PlayerPrefManager* prefs = PlayerPrefManager::instance;
    // Without a save store every chapter counts as locked.
    return prefs && prefs->ReadPurchasedBookChapter(BookID(), chapter);
}

void BookDetailsManager::RefreshBookDetailInfo() {
    if (!tempBookData) return;
    const int32_t c = currentBookChapterIndex;
    const std::vector<std::string>& descriptions = tempBookData->bookDesc;
    if (chapterIndexText) chapterIndexText->text = ReadUiText("BookDetails_Chapter", c);
    // Chapters count from 1 and descriptions from 0, so chapter 3 shows descriptions[2]. A chapter
    // beyond the list gets an empty text, and a book with nothing to read gets its own message.
    if (descText)
        descText->text = chapterCount == 0 ? ReadUiText("BookDetails_NoChapters")
                         : c >= 1 && c <= static_cast<int32_t>(descriptions.size())
                             ? descriptions[static_cast<size_t>(c - 1)]
                             : "";
    EnableTargetChapterSlotIndicator(c);
    const bool unlocked = ChapterUnlocked(c);
    if (unlocked) {
        const PlayerPrefManager* prefs = PlayerPrefManager::instance;
        // A saved place of 0 means not started, which is also what a restart writes.
        const bool started = prefs && prefs->ReadBookChapterProgress(BookID(), c) != 0;
        if (playButtonText)
            playButtonText->text =
                ReadUiText(started ? "BookDetails_Continue" : "BookDetails_Start");
    } else {
        if (playButtonText) playButtonText->text = ReadUiText("BookDetails_Unlock");
        // Must match ButtonStartReading, which unlocks chapter 1 without a key and takes one key
        // for any other.
        if (keyCostText) keyCostText->text = c == 1 ? "0" : "1";
    }
    if (keyCostObj) keyCostObj->SetActive(!unlocked);
    // A book without chapters still has its page, but can be neither played nor restarted.
    const bool readable = chapterCount > 0;
    if (playButton) playButton->interactable = readable;
    if (restartButton) restartButton->SetActive(readable);
}

void BookDetailsManager::ButtonCloseDetailsPage() {
    EnableBookDetailsPanel(false, 0);
}

void BookDetailsManager::ButtonToggleInfoPage() {
    FlipAll(descTextObjGrpA);
    FlipAll(chapterSelectPanelGrpB);
}

// ------------------------------------------------------------------ reading

void BookDetailsManager::ButtonStartReading() {
    if (!tempBookData) return;
    // Tested before any key is spent, so a second tap during loading cannot pay again.
    if (SceneLoading()) {
        LogInfo("BookDetailsManager: a scene is already loading; the tap is ignored");
        return;
    }
    const int32_t book = BookID();
    const int32_t c = currentBookChapterIndex;
    const PlayerPrefManager* prefs = PlayerPrefManager::instance;
    const int32_t progress = prefs ? prefs->ReadBookProgress(book) : 1;
    // Both limits apply: with 10 chapters offered and progress 3, chapter 4 is refused. The
    // opening chapter comes from saved progress and may lie past the offered count, so that is
    // tested here too.
    if (c > chapterCount || c > progress) {
        // Only reachable chapters can be chosen on the page; nothing to spend a key on.
        LogWarning("BookDetailsManager: chapter {} of book {} cannot be read yet", c, book);
        return;
    }
    if (!ChapterUnlocked(c)) {
        DataInventory* wallet = DataInventory::instance;
        if (c != 1) {
            // The order matters: AddKey runs only when a key is there, and the unlock below is
            // recorded only after it succeeds. A refusal shows the popup, or the page's own
            // message when there is no popup.
            if (!wallet || wallet->ReadKeyCount() <= 0 || !wallet->AddKey(-1)) {
                LogInfo("BookDetailsManager: no key to unlock chapter {} of book {}", c, book);
                if (PopupNotEnoughItem::instance)
                    PopupNotEnoughItem::instance->EnableNotEnoughItemPanel(true, false);
                else
                    ShowMessage("BookDetails_NotEnoughKeys");
                return;
            }
        }
        PlayerPrefManager::instance->SavePurchasedBookChapter(book, c);
    }
    StartStory(book, c);
}

// Starts the given chapter without the progress and key checks of ButtonStartReading; only a scene
// already loading stops it here.
void BookDetailsManager::OverrideStartStory(int32_t _bookID, int32_t _chapterID) {
    if (SceneLoading()) {
        LogInfo("BookDetailsManager: a scene is already loading; the tap is ignored");
        return;
    }
    StartStory(_bookID, _chapterID);
}

void BookDetailsManager::StartStory(int32_t bookID, int32_t chapter) {
    if (PlayerPrefManager::instance) PlayerPrefManager::instance->UpdateBookReadHistory(bookID);
    // LoadScene is given only the scene's name, so the book and chapter travel in these two static
    // fields and must be set first.
    StoryCommandManager::bookID = bookID;
    StoryCommandManager::bookChapterNumber = chapter;
    if (AnalyticsManager::instance) AnalyticsManager::instance->AnalyticsReadBook(bookID, chapter);
    if (!SceneController::instance) {
        engine::LogError("BookDetailsManager: no SceneController; the chapter cannot load");
        return;
    }
    SceneController::instance->LoadScene(kGameplayScene);
}

void BookDetailsManager::ShowMessage(std::string_view key) {
    if (!messageText) return;
    messageText->text = ReadUiText(key);
    messageText->Object().SetActive(true);
    // Ends the previous message's timer so the new one gets its full time. With a wait of 2
    // seconds, a message shown 1.5 seconds after another would otherwise vanish after half a
    // second.
    StopRoutine(messageRoutine);
    messageRoutine = StartRoutine(IEHideMessage());
}

engine::Routine BookDetailsManager::IEHideMessage() {
    co_await engine::WaitSeconds(messageSeconds);
    if (messageText) messageText->Object().SetActive(false);
}

// ------------------------------------------------------------------ restart

void BookDetailsManager::ButtonShowRestartProgressPanel(bool _stat) {
    if (restartProgressPanel) restartProgressPanel->SetActive(_stat);
    // Opening and closing both go back to the choice step, so a confirmation left halfway does not
    // reappear.
    if (restartProgressSelectPanel) restartProgressSelectPanel->SetActive(true);
    if (restartProgressConfirmPanel) restartProgressConfirmPanel->SetActive(false);
}

void BookDetailsManager::ButtonRestartProgress(bool _isResetChapter) {
    // Remembered for ButtonConfirmRestartProgress, which receives no argument telling chapter from
    // book.
    restartProgressChapterFlag = _isResetChapter;
    if (restartInfoText)
        restartInfoText->text = _isResetChapter ? ReadUiText("BookDetails_RestartConfirm_Chapter",
                                                             currentBookChapterIndex)
                                                : ReadUiText("BookDetails_RestartConfirm_Book");
    if (restartProgressSelectPanel) restartProgressSelectPanel->SetActive(false);
    if (restartProgressConfirmPanel) restartProgressConfirmPanel->SetActive(true);
}

void BookDetailsManager::ButtonConfirmRestartProgress() {
    PlayerPrefManager* prefs = PlayerPrefManager::instance;
    if (!tempBookData || !prefs) return;
    const int32_t book = BookID();
    if (restartProgressChapterFlag) {
        // Clears only this chapter's saved place; the book's progress is left alone, so later
        // chapters stay reachable.
        prefs->SaveBookChapterProgress(book, currentBookChapterIndex, 0);
    } else {
        prefs->SaveBookProgress(book, 1);
        // Counts the described chapters rather than the offered ones: with 12 described and 10
        // offered, all 12 saved places are cleared.
        const auto described = static_cast<int32_t>(tempBookData->bookDesc.size());
        for (int32_t n = 1; n <= described; ++n) prefs->SaveBookChapterProgress(book, n, 0);
        // Progress is back at 1, so a later chapter left selected could no longer be started.
        currentBookChapterIndex = 1;
    }
    // The list's marks (the chapter's saved place, the reachable chapters) change too.
    RefreshChapterSlotInfo(chapterCount);
    // Runs after the store is written, so the play button's text follows the cleared places.
    RefreshBookDetailInfo();
    ButtonShowRestartProgressPanel(false);
}
