#pragma once
// The library scene, the game's home: the shelves from the book catalogue (banner
// shelves and titled rows of covers, in catalogue order), the wallet's gems and keys,
// and the navigation bar that switches between the library page and the other main
// screens, plus the mailbox button. On the very first visit it offers the tutorial.
//
// Navigation pages by index: 0 shop, 1 library, 2 gifts, 3 daily missions and
// achievements, 4 profile, 5 settings. The screen behind each page (and the mailbox)
// is given by the scene builder as a LibraryScreen, so a screen joins the library
// without this class knowing it.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class WalletDisplay;

// One screen that the navigation bar or the mailbox button opens over the library.
struct LibraryScreen {
    // Shows or hides the screen. `_option` says how it opens: the shop on its gems (1)
    // or its keys (0); 0 for every other screen.
    std::function<void(bool _stat, int32_t _option)> enable;
    std::function<bool()> isShown;
};

class LibraryManager : public engine::SceneSingleton<LibraryManager> {
  public:
    static constexpr int32_t kShopPage = 0;
    static constexpr int32_t kLibraryPage = 1;
    static constexpr int32_t kGiftPage = 2;
    static constexpr int32_t kMissionPage = 3;
    static constexpr int32_t kProfilePage = 4;
    static constexpr int32_t kSettingsPage = 5;
    static constexpr int32_t kNavPageCount = 6;
    // Stored as 1 the first time the library opens.
    static constexpr std::string_view kFirstVisitKey = "FirstPlayTutoralComplete";
    static constexpr int32_t kTutorialBookID = 99;

    // Editor fields.
    engine::Color navBarEnableColor = engine::Color::White();
    engine::Color navBarDisableableColor = engine::Color::White();
    std::vector<engine::Image*> navBarIcon;  // by page index
    std::vector<engine::Sprite> navSprite;   // 2i: icon i unselected, 2i+1: selected
    engine::Text* playerGemCountText = nullptr;
    engine::Text* playerKeyCountText = nullptr;
    engine::WeakRef<WalletDisplay> walletDisplay;  // keeps the counts current
    engine::Template bannershelfSlotPrefab;        // a LibraryBannerShelfSlot
    engine::Template bookshelfSlotPrefab;          // a LibraryBookshelfSlot
    engine::GameObject* bookshelfSlotSpawnLoc = nullptr;
    engine::GameObject* libraryPage = nullptr;
    engine::GameObject* tutorialConfirmPanel = nullptr;
    // The screens of the pages other than the library (index 1 is unused), and the
    // mailbox.
    std::array<LibraryScreen, kNavPageCount> navScreens;
    LibraryScreen mailboxScreen;

    int32_t currentPageIndex = kLibraryPage;

    // Builds every shelf of the catalogue, in order.
    void InitializeLibrary();
    void RefreshPlayerInventoryDisplay();
    void EnableNavIcon(int32_t _index);
    // Hides the library page and every screen the navigation opens.
    void ResetNavPage();
    void EnableTutorialConfirmPanel(bool _stat);

    // Navigation; a tap on the page already shown does nothing.
    void ButtonShop(bool _isGem);
    void ButtonHome();
    void ButtonGift();
    void ButtonAchievement();
    void ButtonProfile();
    void ButtonSettings();
    // Opens or closes the mailbox over the current page (not a page of its own).
    void ButtonMailbox();
    // Reads the chapter the interpreter was last given.
    void ButtonPlay();
    // The page of book 1.
    void ButtonPlayNew();
    void ButtonPlayTutorial();
    void ButtonCancelTutorial();

    ~LibraryManager() override;

  protected:
    void Awake() override;
    void Start() override;

  private:
    void OpenPage(int32_t page, int32_t option);
    void ShowFirstVisitOffer();

    int languageListener = 0;
};
