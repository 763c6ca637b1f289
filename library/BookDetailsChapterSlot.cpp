/*
 * Shows one chapter's number, reach and saved state, and passes a tap on to the book page.
 * AssignInfoText must come first, because the refresh methods and the tap use the chapterIndex it
 * stores. Each widget is optional and skipped when null.
 */
#include "library/BookDetailsChapterSlot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "library/BookDetailsManager.h"
#include "library/UiText.h"
#include "playerdata/PlayerPrefManager.h"

namespace {
constexpr engine::Color kUnreachedColor{0.5f, 0.5f, 0.5f, 1};
}

void BookDetailsChapterSlot::AssignInfoText(int32_t _chapterIndex) {
    chapterIndex = _chapterIndex;
    if (chapterText) chapterText->text = ReadUiText("BookDetails_Chapter", _chapterIndex);
}

void BookDetailsChapterSlot::EnableSelectedIndicator(bool _stat) {
    if (selectedIndicator) selectedIndicator->SetActive(_stat);
}

void BookDetailsChapterSlot::EnableSelectButton(bool _reachedProgress) {
    if (chapterButton) chapterButton->interactable = _reachedProgress;
    if (chapterText)
        chapterText->color = _reachedProgress ? engine::Color::White() : kUnreachedColor;
}

void BookDetailsChapterSlot::RefreshChapterCompleted(int32_t _bookID) {
    const PlayerPrefManager* prefs = PlayerPrefManager::instance;
    // Without a save store the chapter counts as not completed, so the mark is hidden.
    const bool completed = prefs && prefs->ReadBookChapterCompleted(_bookID, chapterIndex);
    if (chapterCompletedText) chapterCompletedText->SetActive(completed);
}

void BookDetailsChapterSlot::RefreshChapterState(int32_t _bookID) {
    RefreshChapterCompleted(_bookID);
    const PlayerPrefManager* prefs = PlayerPrefManager::instance;
    // Without a store the locked and in-progress marks stay as they were.
    if (!prefs) return;
    const bool completed = prefs->ReadBookChapterCompleted(_bookID, chapterIndex);
    if (lockedObj) lockedObj->SetActive(!prefs->ReadPurchasedBookChapter(_bookID, chapterIndex));
    // A completed chapter with a saved place, such as one being read again, shows only the
    // completed mark.
    if (inProgressObj)
        inProgressObj->SetActive(!completed &&
                                 prefs->ReadBookChapterProgress(_bookID, chapterIndex) != 0);
}

void BookDetailsChapterSlot::ButtonSelectChapter() {
    if (BookDetailsManager::instance) BookDetailsManager::instance->ChapterSelected(chapterIndex);
}
