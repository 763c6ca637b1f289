#pragma once
// The library's book page: cover, title, hashtags, the selected chapter's description
// or the chapter list, and the button that unlocks (one key; the first chapter is
// free), starts or continues the selected chapter. It also restarts the selected
// chapter or the whole book.
//
// Starting a chapter is the road into the gameplay scene: the book joins the read
// history, the interpreter is told the book and chapter, and "Gameplay" loads. The
// chapter-end panel asks (ShowBookDetailsOnLoad) for the book's page to open when the
// library comes back.
//
// Chapter rules: a book has one chapter per description, as far as it has chapter
// scripts; a chapter can be chosen once the book's progress reaches it; it must be
// unlocked once before it is read; its saved place decides between start and continue.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Sprite.h"
#include "story/BookDatabase.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class BookDetailsChapterSlot;

class BookDetailsManager : public engine::SceneSingleton<BookDetailsManager> {
  public:
    // The page makes this many chapter slots, for chapters 1 to 30.
    static constexpr int32_t kChapterSlotCount = 30;
    // Any chapter number chosen is held inside 1..100.
    static constexpr int32_t kHighestChapter = 100;
    static constexpr int32_t kTutorialBookID = 99;
    // Seconds the message about a missing key stays.
    static inline double messageSeconds = 3;

    // Editor fields.
    engine::GameObject* bookDetailsPanel = nullptr;
    engine::Image* bookCoverImage = nullptr;
    engine::Text* chapterTitleText = nullptr;  // the book's name
    engine::Text* chapterIndexText = nullptr;  // "Chapter N"
    engine::Text* hashTagText = nullptr;
    engine::Text* descText = nullptr;
    engine::Text* playButtonText = nullptr;
    engine::Button* playButton = nullptr;                     // refused for a book without chapters
    std::vector<engine::GameObject*> descTextObjGrpA;         // the description view
    std::vector<engine::GameObject*> chapterSelectPanelGrpB;  // the chapter-list view
    engine::GameObject* keyCostObj = nullptr;
    engine::Text* keyCostText = nullptr;
    engine::Template bookChapterSlotPrefab;  // a BookDetailsChapterSlot
    engine::GameObject* bookChapterSlotSpawnLoc = nullptr;
    engine::GameObject* restartProgressPanel = nullptr;
    engine::GameObject* restartProgressSelectPanel = nullptr;
    engine::GameObject* restartProgressConfirmPanel = nullptr;
    engine::Text* restartInfoText = nullptr;
    engine::GameObject* restartButton = nullptr;  // hidden for a book without chapters
    engine::Text* messageText = nullptr;          // says why a tap did nothing
    // Shown in place of a cover picture that is missing.
    std::optional<engine::Sprite> missingCoverSprite;

    std::vector<BookDetailsChapterSlot*> bookDetailsChapterSlotList;
    std::optional<BookDataSO> tempBookData;  // the book shown
    int32_t currentBookChapterIndex = 1;
    bool restartProgressChapterFlag = false;  // the pending restart: chapter (or book)

    // The next library start opens this book's page (set by the chapter end).
    static inline bool shouldShowBookDetailsOnLoad = false;
    static inline int32_t bookDetailsOnLoadChapterIndex = 1;  // the book ID

    // Shows the page of a book (on its furthest chapter, description view), or hides
    // it. A book the catalogue does not know leaves the page hidden.
    void EnableBookDetailsPanel(bool _stat, int32_t _bookID);
    void RefreshBookDetailInfo();
    void ChapterSelected(int32_t _chapterIndex);
    void EnableChapterSlot(int32_t _chapterCount);
    void RefreshChapterSlotInfo(int32_t _chapterCount);
    void EnableTargetChapterSlotIndicator(int32_t _chapterIndex);
    void ButtonCloseDetailsPage();
    void ButtonToggleInfoPage();
    // Unlocks the selected chapter when needed (one key, or free for chapter 1), then
    // starts it. Without a key nothing is spent and the page says so. Ignored while a
    // scene is loading, so a second tap spends nothing and loads nothing.
    void ButtonStartReading();
    void ButtonShowRestartProgressPanel(bool _stat);
    void ButtonRestartProgress(bool _isResetChapter);
    void ButtonConfirmRestartProgress();

    // Starts a chapter without unlocking it (the tutorial).
    static void OverrideStartStory(int32_t _bookID, int32_t _chapterID);
    // The next library start opens the book's page (not for 0 or the tutorial book).
    static void ShowBookDetailsOnLoad(int32_t _bookIndex);

    int32_t BookID() const { return tempBookData ? tempBookData->bookID : 0; }
    // Chapters the page offers for the book shown.
    int32_t ChapterCount() const { return chapterCount; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    static void StartStory(int32_t bookID, int32_t chapter);
    bool ChapterUnlocked(int32_t chapter) const;
    int32_t CountChapters(const BookDataSO& book) const;
    void ShowMessage(std::string_view key);
    engine::Routine IEHideMessage();

    int32_t chapterCount = 0;
    engine::RoutineHandle messageRoutine;
};
