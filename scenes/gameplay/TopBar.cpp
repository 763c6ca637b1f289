/*
 * Lays out the currency counters and four round buttons, and connects each button to the manager
 * that handles it. The shop and skip buttons act on managers passed in; settings and history look
 * theirs up through a static instance at the moment of the click. The counter texts are shared:
 * both the bar's manager and the WalletDisplay added at the end point to the same two.
 */
#include "scenes/gameplay/TopBar.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "playerdata/WalletDisplay.h"
#include "scenes/common/Widgets.h"
#include "services/SettingsManager.h"
#include "story/ChapterHistoryManager.h"
#include "story/GameplaySystemCanvasManager.h"
#include "story/ReadSkipManager.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kScreenW = 1080;
constexpr float kBarH = 132;
constexpr float kPillW = 250;
constexpr float kPillH = 80;

}  // namespace

void BuildTopBar(GameObject& canvas, GameplaySystemCanvasManager& bar, ReadSkipManager& skip) {
    GameObject* root = AddBox(canvas, "TopBar", 0, 0, kScreenW, kBarH);
    AddImage(*root, "UI/top_bar.png")->raycastTarget = false;
    // The pills start at y 20 and the buttons at y 10, so both are centred on y 60, six above the
    // bar's middle.
    const float pillY = (kBarH - kPillH) / 2 - 6;
    // kPillW is not passed to AddCurrencyPill; it only spaces the pair, putting the second at x
    // 302. A change of the pill's width has to be made in both places.
    bar.playerGemCountText = AddCurrencyPill(*root, "Gems", "UI/Icons/ruby.png", 28, pillY);
    bar.playerKeyCountText =
        AddCurrencyPill(*root, "Keys", "UI/Icons/key.png", 28 + kPillW + 24, pillY);

    // The buttons are placed from the right edge in steps of 124 (100 wide plus a gap of 24): shop
    // at x 952, settings at 828, history at 704 and skip at 580.
    Button* shop = AddButton(*root, "Shop", "UI/button_round.png", "", palette::kPlum,
                             kScreenW - 28 - 100, (kBarH - 100) / 2 - 6, 100, 100);
    GameObject* glyph = AddBox(shop->Object(), "Glyph", 22, 18, 56, 56);
    // Glyphs lie over their buttons, so they are taken out of touch handling and the round face
    // gets the tap.
    AddImage(*glyph, "UI/Icons/shop.png", palette::kRose)->raycastTarget = false;
    // Held weakly, so a click after the manager is gone does nothing.
    WeakRef<GameplaySystemCanvasManager> manager(&bar);
    shop->onClick.AddListener([manager] {
        if (manager) manager->ButtonShop();
    });

    // The settings over the chapter (the scene's SettingsManager, built after the bar).
    Button* settings = AddButton(*root, "Settings", "UI/button_round.png", "", palette::kPlum,
                                 kScreenW - 28 - 100 - 24 - 100, (kBarH - 100) / 2 - 6, 100, 100);
    GameObject* gear = AddBox(settings->Object(), "Glyph", 22, 18, 56, 56);
    AddImage(*gear, "UI/Icons/settings.png", palette::kRose)->raycastTarget = false;
    // The instance is read on the click, not now, because the manager does not exist yet while the
    // bar is being built.
    settings->onClick.AddListener([] {
        if (SettingsManager::instance) SettingsManager::instance->ButtonEnableSettings();
    });

    // The chapter's history (the scene's ChapterHistoryManager).
    Button* history = AddButton(*root, "History", "UI/button_round.png", "", palette::kPlum,
                                kScreenW - 28 - 3 * 100 - 2 * 24, (kBarH - 100) / 2 - 6, 100, 100);
    GameObject* page = AddBox(history->Object(), "Glyph", 22, 18, 56, 56);
    AddImage(*page, "UI/Icons/history.png", palette::kRose)->raycastTarget = false;
    history->onClick.AddListener([] {
        if (ChapterHistoryManager::instance) ChapterHistoryManager::instance->ButtonHistory();
    });

    // Skipping what was read: lit while it is on.
    Button* skipSwitch =
        AddButton(*root, "Skip", "UI/button_round.png", "", palette::kPlum,
                  kScreenW - 28 - 4 * 100 - 3 * 24, (kBarH - 100) / 2 - 6, 100, 100);
    GameObject* arrows = AddBox(skipSwitch->Object(), "Glyph", 22, 22, 56, 56);
    AddImage(*arrows, "UI/Icons/skip.png", palette::kRose)->raycastTarget = false;
    // A second full face with its own arrows, added last so that it covers the plain one.
    // Switching this one object on or off changes the whole look.
    GameObject* lit = AddFill(skipSwitch->Object(), "On");
    AddImage(*lit, "UI/button_round.png", palette::kRose)->raycastTarget = false;
    GameObject* litArrows = AddBox(*lit, "Glyph", 22, 22, 56, 56);
    AddImage(*litArrows, "UI/Icons/skip.png", palette::kCream)->raycastTarget = false;
    OnClick(skipSwitch, skip, [](ReadSkipManager& s) { s.ButtonSkip(); });
    skip.skipOnObj = lit;

    // Needs the two counter texts made above, so it comes after the pills.
    auto* wallet = root->AddComponent<WalletDisplay>();
    wallet->gemText = bar.playerGemCountText;
    wallet->keyText = bar.playerKeyCountText;
    bar.walletDisplay = wallet;
}

}  // namespace scenes
