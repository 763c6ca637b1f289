/*
 * Builds the missions page as a tree of widgets and ties those widgets to three managers that
 * drive it at run time. BuildMissionPage creates the managers first, then the header and the tabs,
 * then one tab page for each manager, and stores the widgets in the manager and slot fields that
 * need them. Mission and achievement rows are handed over as functions that turn an empty object
 * into a row, while the coin offers are built at once from the content data. Button handlers and
 * the returned callbacks hold weak references, so they do nothing once their target is gone.
 */
#include "scenes/library/MissionPage.h"

#include "engine/core/WeakRef.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "playerdata/WalletDisplay.h"
#include "rewards/AchievementDisplayManager.h"
#include "rewards/AchievementDisplaySlot.h"
#include "rewards/DailyMissionDisplayManager.h"
#include "rewards/DailyMissionSlot.h"
#include "rewards/RewardContent.h"
#include "scenes/library/RewardWidgets.h"
#include "store/CoinExchangeManager.h"
#include "store/CoinExchangeSlot.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kScreenW = 1080;
// This comes to 1598, and the sizes below follow from it: the body starts at 150 + 100 + 24 = 274
// and is 1598 - 274 - 24 = 1300 high, and the list takes the 1300 - 68 = 1232 left under the note.
constexpr float kPageH = 1920 - 132 - 190;
constexpr float kEdge = 60;
constexpr float kInnerW = kScreenW - 2 * kEdge;
constexpr float kTabY = 150, kTabH = 100;
constexpr float kBodyY = kTabY + kTabH + 24;
constexpr float kBodyH = kPageH - kBodyY - 24;
constexpr float kNoteH = 56;
constexpr float kListY = kNoteH + 12, kListH = kBodyH - kListY;

// A tab page under the page: a note on top and a list under it; returns the list content.
GameObject* AddTabPage(GameObject& page, std::string name, std::string noteKey,
                       GameObject*& tabPage) {
    // The caller needs two objects: the tab page, to show or hide as a whole, and the list
    // content, to put rows in. The first goes out through the reference, the second is returned.
    tabPage = AddBox(page, std::move(name), kEdge, kBodyY, kInnerW, kBodyH);
    GameObject* note = AddBox(*tabPage, "Note", 0, 0, kInnerW, kNoteH);
    AddLocalisedLabel(*note, "Text", std::move(noteKey),
                      {32, palette::kLavender, TextAnchor::MiddleCenter, FontStyle::Italic});
    return AddScrollList(*tabPage, "List", 0, kListY, kInnerW, kListH, 18);
}

// The reward's picture and amount at the top of a row's right-hand column.
void AddRowReward(GameObject& parent, float x, float y, Image*& icon, Text*& amount) {
    // The two references are the caller's slot fields, so the slot can reach the picture and the
    // amount later. The pair is 70 + 150 = 220 wide; placed at x = 20 it ends at 240, inside the
    // 260 wide reward box.
    GameObject* picture = AddBox(parent, "Icon", x, y, 60, 60);
    icon = AddImage(*picture, "UI/Icons/lilac.png");
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    GameObject* count = AddBox(parent, "Amount", x + 70, y, 150, 60);
    amount = AddText(*count, "", {40, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Bold});
}

// Shared by the mission and achievement rows. The click handler is left to the caller because the
// two slots have different claim methods. The text is looked up as a child called Label without a
// null check, so that name must stay in step with AddLocalisedButton.
Button* AddClaimButton(GameObject& parent, float x, float y) {
    Button* claim = AddLocalisedButton(parent, "Claim", "UI/button_primary.png", "Rewards_Claim",
                                       palette::kCream, x, y, 240, 84);
    claim->Object().Find("Label")->GetComponent<Text>()->fontSize = 32;
    // Waiting for the goal: faded into the row, so the one to press stands out.
    claim->colors.disabledColor = Color{0.7f, 0.65f, 0.78f, 0.45f};
    return claim;
}

// ------------------------------------------------------------------ missions

constexpr float kMissionH = 190;

// Turns an empty object into one mission row; the manager holds this function as its row prefab.
// Texts start blank and are reached through the slot's fields, so a widget that the slot is to
// update must be stored there.
void BuildMissionRow(GameObject& root) {
    EnsureRectTransform(root).sizeDelta = {kInnerW, kMissionH};
    auto* slot = root.AddComponent<DailyMissionSlot>();
    // Plates and pictures that do not react to touch are taken out of hit testing, so a tap or
    // drag on them passes to what lies behind, such as the scrolling list.
    AddImage(root, "UI/chapter_slot.png")->raycastTarget = false;
    GameObject* title = AddBox(root, "Title", 44, 26, 560, 64);
    slot->missionTitleText =
        AddText(*title, "", {38, Color::White(), TextAnchor::MiddleLeft, FontStyle::Bold});
    slot->missionProgressSlider = AddProgressBar(root, "Bar", 44, 112, 400, 40);
    GameObject* progress = AddBox(root, "Progress", 460, 100, 170, 64);
    slot->progressText =
        AddText(*progress, "", {34, palette::kLavender, TextAnchor::MiddleLeft, FontStyle::Bold});

    // Picture, amount and claim button share this box, which ends 30 short of the row's right edge
    // (960 - 290 + 260 = 930). Hiding the box hides all three at once and frees the place for the
    // Claimed box on the same rectangle.
    GameObject* reward = AddBox(root, "Reward", kInnerW - 290, 0, 260, kMissionH);
    slot->rewardAmountObj = reward;
    AddRowReward(*reward, 20, 16, slot->rewardIcon, slot->rewardText);
    slot->claimButton = AddClaimButton(*reward, 10, 88);
    // A weak reference instead of the raw pointer: if the slot is destroyed before the button, a
    // press does nothing instead of using a dead object.
    WeakRef<DailyMissionSlot> self(slot);
    slot->claimButton->onClick.AddListener([self] {
        if (self) self->ButtonClaimItem();
    });

    GameObject* claimed = AddBox(root, "Claimed", kInnerW - 290, 0, 260, kMissionH);
    GameObject* check = AddBox(*claimed, "Check", 20, (kMissionH - 64) / 2, 64, 64);
    AddImage(*check, "UI/Icons/check.png", palette::kPink)->raycastTarget = false;
    GameObject* word = AddBox(*claimed, "Text", 96, 0, 164, kMissionH);
    AddLocalisedLabel(*word, "Label", "Rewards_Claimed",
                      {34, palette::kPink, TextAnchor::MiddleLeft, FontStyle::Bold});
    slot->rewardClaimedObj = claimed;
    // Starts hidden because it lies on the same rectangle as the reward box, and the two would be
    // drawn over each other.
    claimed->SetActive(false);
}

// ------------------------------------------------------------------ achievements

constexpr float kAchievementH = 210;

// Follows the mission row's scheme on a row 20 units taller, with two differences. There is no
// Claimed box, and the claim button hangs from the row itself, so hiding the reward box would
// leave the button showing. Its x of 960 - 280 = 680 lines up with the mission row's button at 670
// + 10.
void BuildAchievementRow(GameObject& root) {
    EnsureRectTransform(root).sizeDelta = {kInnerW, kAchievementH};
    auto* slot = root.AddComponent<AchievementDisplaySlot>();
    AddImage(root, "UI/chapter_slot.png")->raycastTarget = false;
    GameObject* trophy = AddBox(root, "Trophy", 34, 40, 90, 90);
    AddImage(*trophy, "UI/Icons/trophy.png")->raycastTarget = false;
    GameObject* content = AddBox(root, "Content", 146, 22, 480, 100);
    slot->achievementContent =
        AddText(*content, "", {34, Color::White(), TextAnchor::MiddleLeft, FontStyle::Bold});
    slot->achievementContent->lineSpacing = 1.05f;
    slot->progressSlider = AddProgressBar(root, "Bar", 146, 140, 320, 40);
    GameObject* progress = AddBox(root, "Progress", 482, 128, 160, 64);
    slot->achievementProgress =
        AddText(*progress, "", {34, palette::kLavender, TextAnchor::MiddleLeft, FontStyle::Bold});
    GameObject* reward = AddBox(root, "Reward", kInnerW - 290, 0, 260, kAchievementH);
    AddRowReward(*reward, 20, 22, slot->rewardIcon, slot->rewardAmount);
    slot->claimButton = AddClaimButton(root, kInnerW - 280, 100);
    WeakRef<AchievementDisplaySlot> self(slot);
    slot->claimButton->onClick.AddListener([self] {
        if (self) self->ButtonClaimAchievement();
    });
}

// ------------------------------------------------------------------ coin exchange

constexpr float kOfferH = 240;

// Unlike the other two rows, this one is made straight from its data: picture, description key and
// price are set here, and the two limit lines stay blank for the slot. The object's name comes
// from itemID, so IDs should be unique for a path to lead to one offer.
void BuildOffer(GameObject& list, const CoinExchangeOffer& offer) {
    GameObject* root = AddBox(list, "Offer" + std::to_string(offer.itemID), 0, 0, kInnerW, kOfferH);
    AddImage(*root, "UI/chapter_slot.png")->raycastTarget = false;
    auto* slot = root->AddComponent<CoinExchangeSlot>();
    // The slot's text and button fields are still unset at this point, so AssignOffer must not
    // count on them.
    slot->AssignOffer(offer);
    GameObject* well = AddBox(*root, "Picture", 30, (kOfferH - 170) / 2, 170, 170);
    AddImage(*well, "UI/item_well.png")->raycastTarget = false;
    GameObject* picture = AddBox(*well, "Icon", 25, 25, 120, 120);
    Image* image = AddImage(*picture, offer.itemSprite);
    image->preserveAspect = true;
    image->raycastTarget = false;
    // An offer with a daily or weekly reset has two more lines, at 100 and 154, so its description
    // moves up to 30 and ends at 94. Without a reset the description stands alone in the middle,
    // at (240 - 64) / 2 = 88.
    const bool limited = offer.dailyReset || offer.weeklyReset;
    GameObject* desc = AddBox(*root, "Desc", 230, limited ? 30 : (kOfferH - 64) / 2, 420, 64);
    AddLocalisedLabel(*desc, "Text", offer.itemDesc,
                      {38, Color::White(), TextAnchor::MiddleLeft, FontStyle::Bold});
    GameObject* cycle = AddBox(*root, "Cycle", 230, 100, 420, 50);
    slot->resetTitle =
        AddText(*cycle, "", {30, palette::kPink, TextAnchor::MiddleLeft, FontStyle::Bold});
    GameObject* left = AddBox(*root, "Left", 230, 154, 420, 50);
    slot->purchaseLimitTitle =
        AddText(*left, "", {30, palette::kLavender, TextAnchor::MiddleLeft, FontStyle::Normal});

    Button* buy = AddButton(*root, "Buy", "UI/button_primary.png", "", palette::kCream,
                            kInnerW - 270, (kOfferH - 110) / 2, 240, 110);
    // The button shows no state of its own, so a change of look has to come from outside. For that
    // the slot gets the button's Image as well as the button.
    buy->transition = SelectableTransition::None;
    // The 24 unit margins and this 192 wide box fill the 240 wide button. Inside it the price
    // starts at 70, clear of the 64 wide icon.
    GameObject* cost = AddBox(buy->Object(), "Cost", 24, 14, 192, 72);
    GameObject* lilac = AddBox(*cost, "Icon", 0, 4, 64, 64);
    Image* lilacIcon = AddImage(*lilac, "UI/Icons/lilac.png");
    lilacIcon->preserveAspect = true;
    lilacIcon->raycastTarget = false;
    GameObject* price = AddBox(*cost, "Count", 70, 0, 122, 72);
    AddText(*price, std::to_string(offer.cost),
            {40, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Bold});
    slot->exchangeButton = buy;
    slot->exchangeButton2 = buy->Object().GetComponent<Image>();
    WeakRef<CoinExchangeSlot> self(slot);
    buy->onClick.AddListener([self] {
        if (self) self->ButtonExchangeItem();
    });
}

// Builds the question asked before an exchange. Its picture and text start empty and are kept in
// the manager's fields, so one panel serves all the offers.
void BuildConfirmation(GameObject& exchangePage, CoinExchangeManager& exchange) {
    // The tab page sits at (60, 274) in the page, so these negative offsets bring the box back to
    // the page's corner and the dimming covers the header and tabs too. It must be built after the
    // offer list, because later siblings are drawn on top.
    GameObject* confirm = AddBox(exchangePage, "Confirm", -kEdge, -kBodyY, kScreenW, kPageH);
    // Stays a raycast target, unlike the plates, so a touch beside the panel stops here and does
    // not reach the offers or tabs behind it.
    AddImage(*confirm, "", Color::FromHex(0x120A1C, 0.72f));
    const float w = kScreenW - 160, h = 760;
    GameObject* panel = AddBox(*confirm, "Panel", 80, (kPageH - h) / 2, w, h);
    AddImage(*panel, "UI/panel_dark.png");
    GameObject* title = AddBox(*panel, "Title", 60, 56, w - 120, 90);
    AddLocalisedLabel(*title, "Text", "CoinExchange_Confirm_Title",
                      {56, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    GameObject* well = AddBox(*panel, "Well", (w - 200) / 2, 160, 200, 200);
    AddImage(*well, "UI/item_well.png")->raycastTarget = false;
    GameObject* picture = AddBox(*well, "Picture", 30, 30, 140, 140);
    exchange.confirmationImage = AddImage(*picture, "");
    exchange.confirmationImage->preserveAspect = true;
    exchange.confirmationImage->raycastTarget = false;
    GameObject* text = AddBox(*panel, "Text", 60, 380, w - 120, 140);
    exchange.confirmationText =
        AddText(*text, "", {40, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Bold});
    // Margins of 50 at both sides and between the buttons leave (920 - 150) / 2 = 385 for each:
    // Yes spans 50 to 435 and No 485 to 870.
    const float bw = (w - 3 * 50) / 2;
    Button* yes = AddLocalisedButton(*panel, "Yes", "UI/button_primary.png", "Common_Confirm",
                                     palette::kCream, 50, 560, bw, 120);
    OnClick(yes, exchange, [](CoinExchangeManager& m) { m.ButtonConfirmExchange(); });
    Button* no = AddLocalisedButton(*panel, "No", "UI/button_secondary.png", "Common_Cancel",
                                    palette::kCream, 100 + bw, 560, bw, 120);
    OnClick(no, exchange, [](CoinExchangeManager& m) { m.ButtonCancelExchange(); });
    exchange.coinExchangeConfirmationPanel = confirm;
    confirm->SetActive(false);
}

// ------------------------------------------------------------------ the page

void BuildTabs(GameObject& page, DailyMissionDisplayManager& display) {
    GameObject* tabs = AddBox(page, "Tabs", kEdge, kTabY, kInnerW, kTabH);
    // The index ties these arrays, navText and ButtonMissionNav together: 0 is daily, 1 is
    // exchange, 2 is achievements. Reordering the tabs means changing all of them in the same way.
    const char* names[] = {"Daily", "Exchange", "Achievements"};
    const char* keys[] = {"Missions_Tab_Daily", "Missions_Tab_Exchange",
                          "Missions_Tab_Achievements"};
    Image** images[] = {&display.dailyMissionNav, &display.exchangeNav, &display.achievementNav};
    // Two gaps and three tabs fill the 960 units: (960 - 32) / 3 is about 309.3, so the tabs start
    // at 0, 325.3 and 650.7.
    const float gap = 16, w = (kInnerW - 2 * gap) / 3;
    // All the tabs are built with the off look. Marking the chosen one is left to the display
    // manager, which is why it gets both sprites and both text colours.
    display.navOn = SpriteOf("UI/tab_on.png");
    display.navOff = SpriteOf("UI/tab_off.png");
    display.navOnTextColor = palette::kPlum;
    display.navOffTextColor = palette::kLavender;
    for (int32_t i = 0; i < 3; ++i) {
        GameObject* tab = AddBox(*tabs, names[i], static_cast<float>(i) * (w + gap), 0, w, kTabH);
        Image* look = AddImage(*tab, "UI/tab_off.png");
        auto* button = MakeButton(*tab);
        button->targetGraphic = look;
        *images[i] = look;
        display.navText[static_cast<size_t>(i)] =
            AddLocalisedLabel(*tab, "Label", keys[i],
                              {34, palette::kLavender, TextAnchor::MiddleCenter, FontStyle::Bold});
        // The index is captured by value, since the loop variable is gone by the time a tab is
        // pressed.
        OnClick(button, display, [i](DailyMissionDisplayManager& d) { d.ButtonMissionNav(i); });
    }
}

// The exchange manager and the wallet component are given the same count text, so there is one
// label to keep right. The wallet sits on the page and not beside the managers, which ties its
// work to the page being active.
void BuildHeader(GameObject& page, const LibraryPageEntry& entry, CoinExchangeManager& exchange) {
    GameObject* title = AddBox(page, "Title", kEdge, 36, 560, 96);
    AddLocalisedLabel(*title, "Text", entry.titleKey,
                      {64, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Normal, "title"});
    exchange.coinDisplayText =
        AddCurrencyPill(page, "Coins", "UI/Icons/lilac.png", kScreenW - kEdge - 250, 44);
    // Keeps the count (and the offers' buttons) current while the page is up.
    auto* wallet = page.AddComponent<WalletDisplay>();
    wallet->coinText = exchange.coinDisplayText;
    WeakRef<CoinExchangeManager> manager(&exchange);
    wallet->onRefresh = [manager] {
        if (manager) manager->RefreshAllItemData();
    };
}

}  // namespace

// The managers must exist before the header and tabs are built, because those write into them. Of
// the three tab pages the daily one is left active, so it is the one in view unless the display
// manager picks another. The page itself is hidden at the end, and from then on is shown through
// the returned callback.
LibraryScreen BuildMissionPage(GameObject& parent, const LibraryPageEntry& entry) {
    // The managers stay awake while the page is hidden, so they start with the scene.
    GameObject* managers = parent.AddChild(std::string(entry.name) + "Managers");
    auto* display = managers->AddComponent<DailyMissionDisplayManager>();
    auto* exchange = managers->AddComponent<CoinExchangeManager>();
    auto* achievements = managers->AddComponent<AchievementDisplayManager>();

    GameObject* page = AddFill(parent, entry.name);
    // Takes the touches the shelves below would otherwise get.
    AddImage(*page, "UI/library_background.png");
    display->mainPanel = page;
    BuildHeader(*page, entry, *exchange);
    BuildTabs(*page, *display);

    GameObject* daily = nullptr;
    display->dailyMissionSlotSpawnPos = AddTabPage(*page, "Daily", "Missions_Daily_Content", daily);
    display->dailyMissionPanel = daily;
    display->dailyMissionSlotPrefab = BuildMissionRow;

    GameObject* exchangePage = nullptr;
    GameObject* offers = AddTabPage(*page, "Exchange", "CoinExchange_Content", exchangePage);
    for (const CoinExchangeOffer& offer :
         ReadCoinExchangeOffers(parent.GetWorld().services.content))
        BuildOffer(*offers, offer);
    BuildConfirmation(*exchangePage, *exchange);
    exchange->coinExchangePanel = exchangePage;
    exchangePage->SetActive(false);

    GameObject* achievementPage = nullptr;
    achievements->spawnPos =
        AddTabPage(*page, "Achievements", "Achievements_Content", achievementPage);
    achievements->displaySlotPrefab = BuildAchievementRow;
    achievements->achievementPanel = achievementPage;
    achievementPage->SetActive(false);

    page->SetActive(false);
    WeakRef<DailyMissionDisplayManager> ref(display);
    WeakRef<GameObject> shown(page);
    // The first callback ignores its second argument. The second one reads the page's own active
    // flag, and a page that has been destroyed counts as not shown.
    return {[ref](bool stat, int32_t) {
                if (ref) ref->EnableMainPanel(stat);
            },
            [shown] { return shown && shown->activeSelf(); }};
}

}  // namespace scenes
