/*
 * Assembles the gift page: two ad rewards side by side, a daily login card, four one-time gifts
 * and a toast. Helper functions build each card and return the pieces whose state changes, since
 * the GiftManager that needs them is created only afterwards. That manager lives on its own object
 * beside the page, is filled while inactive and is then switched on. The caller gets back two
 * functions, one to show or hide the page and one to ask whether it is open.
 */
#include "scenes/library/GiftPage.h"

#include <string>

#include "engine/core/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/common/Widgets.h"
#include "store/GiftManager.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kPageW = 1080;
// Two cards with side margins of 50 span x 50 to 520 and 560 to 1030, leaving 40 between them.
constexpr float kCardW = 470, kCardH = 520;
// Rows start at 960, 1110, 1260 and 1410; the step exceeds the height by 14, which is the gap.
constexpr float kRowY = 960, kRowH = 136, kRowStep = 150;

// Gives every picture a square box and keeps its proportions inside it. Icons refuse touches so
// that a tap on one reaches the card underneath.
Image* AddIcon(GameObject& parent, std::string name, std::string_view sprite, float x, float y,
               float size, Color color = Color::White()) {
    Image* image = AddImage(*AddBox(parent, std::move(name), x, y, size, size), sprite, color);
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

// A card that is one big button, tinted grey while it cannot be pressed.
Button* AddCard(GameObject& page, std::string name, float x, float y, float w, float h) {
    GameObject* card = AddBox(page, std::move(name), x, y, w, h);
    // Unlike the decorations laid over it, the face remains a touch target, because the button
    // receives its presses through it.
    Image* face = AddImage(*card, "UI/panel_light.png");
    auto* button = MakeButton(*card);
    button->targetGraphic = face;
    button->colors.disabledColor = Color::FromHex(0xB8ADC4);
    return button;
}

// The parts of an ad card that change later. The pointers are borrowed; the widgets belong to the
// page's object tree.
struct AdGiftCard {
    GameObject* ready;
    GameObject* coolDown;
    Text* time;
    Button* button;
};

// The amount is just a caption. It is not passed on to GiftManager, so changing "+3" here changes
// what the card promises, not what is paid out.
AdGiftCard AddAdGift(GameObject& page, std::string name, float x, std::string_view icon,
                     std::string amount, std::string currencyKey) {
    Button* button = AddCard(page, std::move(name), x, 210, kCardW, kCardH);
    GameObject& card = button->Object();
    AddIcon(card, "Icon", icon, (kCardW - 160) / 2, 40, 160);
    AddLabel(*AddBox(card, "Amount", 0, 210, kCardW, 80), "Text", std::move(amount),
             {64, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    AddLocalisedLabel(*AddBox(card, "Name", 0, 290, kCardW, 50), "Text", std::move(currencyKey),
                      {34, palette::kMuted, TextAnchor::MiddleCenter});

    // "Ready" and "CoolDown" use the same rectangle at the foot of the card, so only one may be
    // active.
    GameObject* ready = AddBox(card, "Ready", 55, 370, kCardW - 110, 110);
    AddImage(*ready, "UI/button_premium.png")->raycastTarget = false;
    AddIcon(*ready, "Video", "UI/Icons/video.png", 34, 24, 56, palette::kGoldText);
    AddLocalisedLabel(*AddBox(*ready, "Label", 96, 0, kCardW - 110 - 120, 100), "Text",
                      "Common_WatchAd",
                      {36, palette::kGoldText, TextAnchor::MiddleCenter, FontStyle::Bold});

    GameObject* coolDown = AddBox(card, "CoolDown", 55, 370, kCardW - 110, 110);
    AddImage(*coolDown, "UI/button_disabled.png")->raycastTarget = false;
    AddIcon(*coolDown, "Clock", "UI/Icons/clock.png", 28, 22, 60, palette::kCream);
    AddLocalisedLabel(*AddBox(*coolDown, "NextIn", 100, 10, kCardW - 110 - 130, 36), "Text",
                      "Gift_NextIn", {26, palette::kCream, TextAnchor::MiddleCenter});
    Text* time = AddText(*AddBox(*coolDown, "Time", 100, 44, kCardW - 110 - 130, 52), "30:00",
                         {44, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Bold});
    // The card starts as ready; the manager swaps the two objects when a waiting time applies.
    coolDown->SetActive(false);
    return {ready, coolDown, time, button};
}

// As with the ad cards, borrowed pointers to the two alternating badges and the button.
struct OneTimeGift {
    GameObject* reward;
    GameObject* complete;
    Button* button;
};

OneTimeGift AddOneTimeGift(GameObject& page, std::string name, int index, std::string_view icon,
                           std::string titleKey, Color iconColor = palette::kRose) {
    // The row is 980 wide, with 50 on either side.
    const float w = kPageW - 100;
    Button* button = AddCard(page, std::move(name), 50, kRowY + kRowStep * index, w, kRowH);
    GameObject& row = button->Object();
    AddIcon(row, "Icon", icon, 36, 22, 92, iconColor);
    // The title gets 980 - 160 - 260 = 560 and ends at x 720, ten short of the badge at 730.
    AddLocalisedLabel(*AddBox(row, "Title", 160, 0, w - 160 - 260, kRowH), "Text",
                      std::move(titleKey),
                      {36, palette::kPlum, TextAnchor::MiddleLeft, FontStyle::Bold});
    GameObject* reward = AddBox(row, "Reward", w - 250, 30, 210, 76);
    AddImage(*reward, "UI/currency_pill.png")->raycastTarget = false;
    AddIcon(*reward, "Ruby", "UI/Icons/ruby.png", 10, 8, 60);
    AddLabel(*AddBox(*reward, "Count", 80, 0, 110, 76), "Text", "+10",
             {38, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Bold});
    // Takes the exact place of the reward badge, so claiming the gift means hiding one and showing
    // the other.
    GameObject* complete = AddBox(row, "Complete", w - 250, 30, 210, 76);
    AddIcon(*complete, "Check", "UI/Icons/check.png", 10, 8, 60, palette::kMuted);
    AddLocalisedLabel(*AddBox(*complete, "Done", 80, 0, 130, 76), "Text", "Gift_Done",
                      {34, palette::kMuted, TextAnchor::MiddleLeft, FontStyle::Bold});
    complete->SetActive(false);
    return {reward, complete, button};
}

// Connects its own click, so it can be called only once the manager exists. The card has no
// changing parts and returns nothing.
void AddDailyLogin(GameObject& page, GiftManager& gifts) {
    const float w = kPageW - 100;
    // Fills the band between the ad cards, which end at 730, and the first row at 960.
    Button* button = AddCard(page, "DailyLogin", 50, 760, w, 170);
    GameObject& card = button->Object();
    AddIcon(card, "Icon", "UI/Icons/calendar.png", 36, 29, 112, palette::kRose);
    AddLocalisedLabel(*AddBox(card, "Title", 180, 30, w - 300, 60), "Text", "Gift_DailyLogin",
                      {40, palette::kPlum, TextAnchor::MiddleLeft, FontStyle::Bold});
    AddLocalisedLabel(*AddBox(card, "Content", 180, 92, w - 300, 50), "Text",
                      "Gift_DailyLogin_Desc", {30, palette::kMuted, TextAnchor::MiddleLeft});
    AddIcon(card, "Arrow", "UI/Icons/play.png", w - 110, 53, 64, palette::kRose);
    OnClick(button, gifts, [](GiftManager& g) { g.ButtonDailyLoginBonus(); });
}

}  // namespace

// Builds the widgets first and the manager second, then returns the functions through which the
// library opens the page.
LibraryScreen BuildGiftPage(GameObject& parent, const LibraryPageEntry& entry) {
    GameObject* page = AddFill(parent, entry.name);
    // Opaque, so the page takes the touches the shelves below would otherwise get.
    AddImage(*page, "UI/library_background.png");
    AddLocalisedLabel(*AddBox(*page, "Title", 60, 36, kPageW - 120, 100), "Text", "Gift_Title",
                      {68, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    AddLocalisedLabel(*AddBox(*page, "Subtitle", 80, 136, kPageW - 160, 56), "Text",
                      "Gift_Subtitle", {32, palette::kLavender, TextAnchor::MiddleCenter});
    const AdGiftCard gem =
        AddAdGift(*page, "GemAd", 50, "UI/Icons/ruby.png", "+3", "Currency_Rubies");
    const AdGiftCard key =
        AddAdGift(*page, "KeyAd", kPageW - 50 - kCardW, "UI/Icons/key.png", "+1", "Currency_Keys");
    const OneTimeGift rate =
        AddOneTimeGift(*page, "RateUs", 0, "UI/Icons/star.png", "Gift_RateUs", Color::White());
    const OneTimeGift twitter =
        AddOneTimeGift(*page, "Twitter", 1, "UI/Icons/megaphone.png", "Gift_Twitter");
    const OneTimeGift facebook =
        AddOneTimeGift(*page, "Facebook", 2, "UI/Icons/people.png", "Gift_Facebook");
    const OneTimeGift instagram =
        AddOneTimeGift(*page, "Instagram", 3, "UI/Icons/camera.png", "Gift_Instagram");
    // Spans y 1290 to 1420 and so overlaps the third and fourth rows; it has to be added after
    // them to be drawn on top.
    GameObject* toast = AddBox(*page, "NoAdToast", 90, 1290, kPageW - 180, 130);
    AddImage(*toast, "UI/panel_dark.png")->raycastTarget = false;
    AddLocalisedLabel(*AddFill(*toast, "Text", 40, 10, 40, 10), "Label", "Ad_NoVideo",
                      {34, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Bold});
    toast->SetActive(false);
    // The page starts closed. The manager's object hangs on the parent instead, so it stays active
    // while the page is hidden.
    page->SetActive(false);

    // The manager comes last: when created it shows each gift's state, so its fields
    // must be set by then.
    GameObject* holder = parent.AddChild("GiftManager");
    // Holds back the component's start-up while its fields are still empty; everything up to the
    // matching SetActive(true) relies on this.
    holder->SetActive(false);
    auto* gifts = holder->AddComponent<GiftManager>();
    gifts->giftPanel = page;
    // The ad buttons are stored as well as wired, so the manager can disable them. For the
    // one-time gifts it receives only the badges.
    gifts->gemADReward = gem.ready;
    gifts->gemADCoolDown = gem.coolDown;
    gifts->gemADCoolDownText = gem.time;
    gifts->gemADButton = gem.button;
    gifts->keyADReward = key.ready;
    gifts->keyADCoolDown = key.coolDown;
    gifts->keyADCoolDownText = key.time;
    gifts->keyADButton = key.button;
    gifts->rateUsReward = rate.reward;
    gifts->rateUsComplete = rate.complete;
    gifts->twitterUsReward = twitter.reward;
    gifts->twitterUsComplete = twitter.complete;
    gifts->facebookUsReward = facebook.reward;
    gifts->facebookUsComplete = facebook.complete;
    gifts->instagramUsReward = instagram.reward;
    gifts->instagramUsComplete = instagram.complete;
    gifts->noADToastObj = toast;
    OnClick(gem.button, *gifts, [](GiftManager& g) { g.ButtonGemAD(); });
    OnClick(key.button, *gifts, [](GiftManager& g) { g.ButtonKeyAD(); });
    OnClick(rate.button, *gifts, [](GiftManager& g) { g.ButtonRateUs(); });
    OnClick(twitter.button, *gifts, [](GiftManager& g) { g.ButtonTwitterUs(); });
    OnClick(facebook.button, *gifts, [](GiftManager& g) { g.ButtonFacebookUs(); });
    OnClick(instagram.button, *gifts, [](GiftManager& g) { g.ButtonInstagramUs(); });
    AddDailyLogin(*page, *gifts);
    // Starts the manager, now that all fields and click handlers are in place.
    holder->SetActive(true);
    // The returned functions may outlive the scene's objects, so they hold weak references:
    // showing then does nothing and the query answers false.
    WeakRef<GiftManager> manager(gifts);
    WeakRef<GameObject> shown(page);
    // The integer argument is ignored, as this page has nothing to choose between when it opens.
    return {[manager](bool stat, int32_t) {
                if (manager) manager->EnableGiftPanel(stat);
            },
            [shown] { return shown && shown->activeSelf(); }};
}

}  // namespace scenes
