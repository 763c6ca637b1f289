/*
 * Builds the library's shelves and switches between its main screens. Awake subscribes to language
 * changes and the destructor unsubscribes; Start makes the shelves, refreshes the wallet display,
 * lights the library icon, asks for the music and may offer the tutorial. The navigation buttons
 * all go through OpenPage, which keeps currentPageIndex, the visible screen and the lit icon in
 * step, while the mailbox is toggled apart from that index. Reading starts either in ButtonPlay,
 * which loads the gameplay scene itself, or through BookDetailsManager.
 */
#include "library/LibraryManager.h"

#include "assets/AudioManager.h"
#include "assets/ImageDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "library/BookDetailsManager.h"
#include "library/LibraryBannerShelfSlot.h"
#include "library/LibraryBannerSlot.h"
#include "library/LibraryBookSlot.h"
#include "library/LibraryBookshelfSlot.h"
#include "library/SceneController.h"
#include "playerdata/WalletDisplay.h"
#include "story/BookDatabase.h"
#include "story/LanguageManager.h"

namespace {
constexpr std::string_view kLibraryMusic = "foreplay";
constexpr std::string_view kGameplayScene = "Gameplay";
constexpr int32_t kFirstBookID = 1;
}  // namespace

// ------------------------------------------------------------------ life

void LibraryManager::Awake() {
    if (LanguageManager::instance)
        languageListener = LanguageManager::instance->AddLanguageChangedListener([] {
            // The listener captures nothing, since each class walks its own static list. A shelf
            // refreshes only its title, so the covers need their own call.
            LibraryBannerSlot::RefreshLanguage();
            LibraryBookshelfSlot::RefreshLanguage();
            LibraryBookSlot::RefreshLanguage();
        });
}

LibraryManager::~LibraryManager() {
    // A handle of 0 means Awake found no language manager and nothing was registered; the manager
    // may also be gone by now.
    if (languageListener && LanguageManager::instance)
        LanguageManager::instance->RemoveLanguageChangedListener(languageListener);
}

void LibraryManager::Start() {
    InitializeLibrary();
    RefreshPlayerInventoryDisplay();
    // The icon is lit directly because currentPageIndex already starts at the library page, so
    // OpenPage would return at once.
    EnableNavIcon(kLibraryPage);
    if (AudioManager::instance) AudioManager::instance->FadeBGM(true, kLibraryMusic);
    ShowFirstVisitOffer();
}

void LibraryManager::ShowFirstVisitOffer() {
    engine::PreferenceStore* prefs = GetWorld().services.prefs;
    // Only the key's presence counts, not its value. Without a preference store there is no offer,
    // as it could not be remembered.
    if (!prefs || prefs->HasKey(kFirstVisitKey)) return;
    // Stored now, whether or not the player takes the tutorial: it is offered once.
    prefs->SetInt(kFirstVisitKey, 1);
    EnableTutorialConfirmPanel(true);
}

// Adds shelves without removing earlier ones, so a second call would build a second set.
void LibraryManager::InitializeLibrary() {
    if (!BookDatabase::instance) {
        engine::LogError("LibraryManager: no book catalogue; the library has no shelves");
        return;
    }
    int shelfNumber = 0;
    for (const bookshelfDataStruct& shelf : BookDatabase::instance->ReadBookshelfData()) {
        // Counted before any shelf can be skipped, so names follow the catalogue position: if the
        // second of three is left out, the third is still "Shelf3".
        ++shelfNumber;
        const engine::Template& prefab =
            shelf.isBanner ? bannershelfSlotPrefab : bookshelfSlotPrefab;
        if (!prefab) {
            engine::LogError("LibraryManager: no {} template; a shelf is left out",
                             shelf.isBanner ? "banner shelf" : "book shelf");
            continue;
        }
        engine::GameObject* object = GetWorld().Instantiate(prefab, bookshelfSlotSpawnLoc,
                                                            "Shelf" + std::to_string(shelfNumber));
        if (!object) continue;
        if (shelf.isBanner) {
            if (auto* slot = object->GetComponent<LibraryBannerShelfSlot>())
                slot->AssignBookshelfData(shelf.bookIDList);
        } else if (auto* slot = object->GetComponent<LibraryBookshelfSlot>()) {
            slot->AssignBookshelfData(shelf.bookshelfName, shelf.bookIDList);
        }
    }
}

void LibraryManager::RefreshPlayerInventoryDisplay() {
    if (WalletDisplay* display = walletDisplay.Get()) display->Refresh();
}

// ------------------------------------------------------------------ navigation

void LibraryManager::EnableNavIcon(int32_t _index) {
    for (size_t i = 0; i < navBarIcon.size(); ++i) {
        engine::Image* icon = navBarIcon[i];
        if (!icon) continue;
        const bool selected = static_cast<int32_t>(i) == _index;
        // Sprites are stored in pairs. With page 1 selected, icon 0 takes sprite 0, icon 1 takes
        // sprite 3 and icon 2 takes sprite 4. An icon whose sprite is past the end of the list
        // keeps its picture but still gets its colour.
        const size_t sprite = 2 * i + (selected ? 1 : 0);
        if (sprite < navSprite.size()) icon->sprite = navSprite[sprite];
        icon->color = selected ? navBarEnableColor : navBarDisableableColor;
    }
}

void LibraryManager::ResetNavPage() {
    if (libraryPage) libraryPage->SetActive(false);
    for (const LibraryScreen& screen : navScreens)
        if (screen.enable) screen.enable(false, 0);
    if (mailboxScreen.enable) mailboxScreen.enable(false, 0);
}

// The page must be within 0 to kNavPageCount - 1, because it indexes navScreens unchecked; the
// buttons pass only the constants.
void LibraryManager::OpenPage(int32_t page, int32_t option) {
    if (currentPageIndex == page) return;
    currentPageIndex = page;
    // Everything is hidden first, the mailbox included, so at most the new page is shown
    // afterwards.
    ResetNavPage();
    if (page == kLibraryPage) {
        if (libraryPage) libraryPage->SetActive(true);
    } else if (const LibraryScreen& screen = navScreens[static_cast<size_t>(page)]; screen.enable) {
        screen.enable(true, option);
    } else {
        engine::LogWarning("LibraryManager: page {} has no screen", page);
    }
    EnableNavIcon(page);
}

void LibraryManager::ButtonShop(bool _isGem) {
    OpenPage(kShopPage, _isGem ? 1 : 0);
}
void LibraryManager::ButtonHome() {
    OpenPage(kLibraryPage, 0);
}
void LibraryManager::ButtonGift() {
    OpenPage(kGiftPage, 0);
}
void LibraryManager::ButtonAchievement() {
    OpenPage(kMissionPage, 0);
}
void LibraryManager::ButtonProfile() {
    OpenPage(kProfilePage, 0);
}
void LibraryManager::ButtonSettings() {
    OpenPage(kSettingsPage, 0);
}

void LibraryManager::ButtonMailbox() {
    if (!mailboxScreen.enable) {
        engine::LogWarning("LibraryManager: the library has no mailbox screen");
        return;
    }
    // A mailbox screen without an isShown function counts as hidden, so a tap then asks it to
    // open.
    const bool shown = mailboxScreen.isShown && mailboxScreen.isShown();
    mailboxScreen.enable(!shown, 0);
}

void LibraryManager::EnableTutorialConfirmPanel(bool _stat) {
    if (tutorialConfirmPanel) tutorialConfirmPanel->SetActive(_stat);
}

// ------------------------------------------------------------------ reading

void LibraryManager::ButtonPlay() {
    // Checked before the pictures are released, so a tap during loading neither frees memory nor
    // asks for a second load.
    if (!SceneController::instance || SceneController::instance->GetLoadingState()) return;
    if (ImageDatabase::instance) ImageDatabase::instance->ReleaseMemory();
    SceneController::instance->LoadScene(kGameplayScene);
}

void LibraryManager::ButtonPlayNew() {
    if (BookDetailsManager::instance)
        BookDetailsManager::instance->EnableBookDetailsPanel(true, kFirstBookID);
}

void LibraryManager::ButtonPlayTutorial() {
    // Goes around the book's page and its unlocking step, so the tutorial chapter costs no key.
    BookDetailsManager::OverrideStartStory(kTutorialBookID, 1);
}

void LibraryManager::ButtonCancelTutorial() {
    EnableTutorialConfirmPanel(false);
}
