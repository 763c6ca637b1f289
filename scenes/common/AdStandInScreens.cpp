/*
 * Builds three full-screen overlays, a consent form, an ad and an ad inspector, and drives them
 * through two views. The builders create the objects, connect the buttons, store pointers in the
 * views and leave each screen hidden; the services then receive the views. While an ad or the
 * inspector is open, Update refreshes it from the showing or the row function it was opened with.
 * A button that ends a screen reports through that showing or a callback first, so the owner hears
 * of it, and the close methods drop what was held.
 */
#include "scenes/common/AdStandInScreens.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "scenes/common/Widgets.h"
#include "story/LanguageManager.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kScreenW = 1080;
constexpr float kScreenH = 1920;
constexpr int kInspectorRows = 14;

// The text of `key` with "{0}" replaced by `value`.
std::string ReadTextWith(std::string_view key, const std::string& value) {
    std::string text = LanguageManager::ReadText(key);
    // Only the first placeholder is replaced, and a text without one comes back unchanged. The 3
    // is the length of "{0}": "Reward in {0} s" with "5" becomes "Reward in 5 s".
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

Image* AddPicture(GameObject& parent, std::string name, std::string_view sprite, float x, float y,
                  float w, float h, Color color = Color::White()) {
    Image* image = AddImage(*AddBox(parent, std::move(name), x, y, w, h), sprite, color);
    // Pictures are decoration and must not catch taps; the glyph on the ad's close button lies
    // over the button itself.
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

// ---------------------------------------------------------------- consent form

Toggle* AddConsentOption(GameObject& card, std::string name, float y, std::string titleKey,
                         std::string descriptionKey) {
    // The texts take the left 620 units of the 820 wide row, and the switch starts at 676, so a
    // long description wraps before it reaches the switch.
    GameObject* row = AddBox(card, std::move(name), 70, y, 820, 200);
    AddLocalisedLabel(*AddBox(*row, "Title", 0, 0, 620, 64), "Text", std::move(titleKey),
                      {40, palette::kPlum, TextAnchor::MiddleLeft, FontStyle::Bold});
    Text* description =
        AddLocalisedLabel(*AddBox(*row, "Description", 0, 70, 620, 120), "Text",
                          std::move(descriptionKey), {30, palette::kMuted, TextAnchor::UpperLeft});
    description->lineSpacing = 1.1f;
    return AddSwitch(*row, "Toggle", 676, 0);
}

// Makes two pages in one form: the card with the quick answers and the options with the two
// switches. Both are built active; OpenForm picks the card each time, and only the form root is
// hidden here.
void BuildConsentForm(GameObject& root, ConsentFormView& view) {
    GameObject* form = AddFill(root, "Consent");
    AddImage(*form, "", Color::FromHex(0x120A1C, 0.82f));
    // Gives a card 960 wide and 1240 high: 60 units remain at each side, and (1920 - 1240) / 2
    // puts its top at 340.
    const float w = kScreenW - 120, h = 1240;

    GameObject* card = AddBox(*form, "Card", 60, (kScreenH - h) / 2, w, h);
    AddImage(*card, "UI/panel_light.png");
    AddPicture(*card, "Shield", "UI/Ads/consent_shield.png", (w - 200) / 2, 60, 200, 200);
    AddLocalisedLabel(*AddBox(*card, "Title", 60, 290, w - 120, 90), "Text", "Consent_Title",
                      {58, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    Text* body = AddLocalisedLabel(*AddBox(*card, "Body", 80, 400, w - 160, 420), "Text",
                                   "Consent_Body", {33, palette::kMuted, TextAnchor::UpperCenter});
    body->lineSpacing = 1.15f;
    OnClick(AddLocalisedButton(*card, "Accept", "UI/button_primary.png", "Consent_Accept",
                               palette::kCream, 120, 840, w - 240, 124),
            view, [](ConsentFormView& v) { v.ButtonAccept(); });
    OnClick(AddLocalisedButton(*card, "Decline", "UI/button_secondary.png", "Consent_Decline",
                               palette::kCream, 120, 976, w - 240, 116),
            view, [](ConsentFormView& v) { v.ButtonDecline(); });
    GameObject* manage = AddBox(*card, "Manage", 220, 1104, w - 440, 84);
    // A clear image leaves only the label visible, so this button looks like a text link although
    // its box is 520 by 84.
    AddImage(*manage, "", Color::Clear());
    AddLocalisedLabel(*manage, "Label", "Consent_Manage",
                      {34, palette::kRose, TextAnchor::MiddleCenter, FontStyle::Bold});
    OnClick(manage->AddComponent<Button>(), view, [](ConsentFormView& v) { v.ButtonManage(); });

    // Takes exactly the card's box, so changing pages swaps the contents without moving the panel.
    GameObject* options = AddBox(*form, "Options", 60, (kScreenH - h) / 2, w, h);
    AddImage(*options, "UI/panel_light.png");
    AddLocalisedLabel(*AddBox(*options, "Title", 60, 80, w - 120, 90), "Text",
                      "Consent_Options_Title",
                      {54, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    // The view keeps the switches because OpenForm sets them and ButtonConfirm reads them back.
    view.personalised = AddConsentOption(*options, "Personalised", 260, "Consent_Personalised",
                                         "Consent_Personalised_Desc");
    view.measurement = AddConsentOption(*options, "Measurement", 520, "Consent_Measurement",
                                        "Consent_Measurement_Desc");
    OnClick(AddLocalisedButton(*options, "Confirm", "UI/button_primary.png", "Consent_Confirm",
                               palette::kCream, 120, 900, w - 240, 124),
            view, [](ConsentFormView& v) { v.ButtonConfirm(); });
    OnClick(AddLocalisedButton(*options, "Back", "UI/button_secondary.png", "Common_Back",
                               palette::kCream, 120, 1036, w - 240, 116),
            view, [](ConsentFormView& v) { v.ButtonBack(); });

    view.formRoot = form;
    view.card = card;
    view.options = options;
    form->SetActive(false);
}

// ---------------------------------------------------------------- the ad

void BuildAd(GameObject& root, AdScreenView& view) {
    GameObject* ad = AddFill(root, "Ad");
    AddImage(*ad, "", Color::FromHex(0x05030A));
    // The film: a moonlit valley where a moon rises, stars twinkle and a heart beats.
    GameObject* film = AddBox(*ad, "Film", 0, 160, kScreenW, 1600);
    AddImage(*film, "UI/Ads/ad_sky.png")->raycastTarget = false;
    // Kept as a transform because Animate moves it. The start position 620, 260 is repeated in
    // Animate, which overwrites this one on its first call, so change both together.
    view.moon = &EnsureRectTransform(
        AddPicture(*film, "Moon", "UI/Ads/ad_moon.png", 620, 260, 300, 300)->Object());
    // Each row is x, y and size; the size serves as both width and height.
    const float sparkles[][3] = {{120, 140, 56},  {300, 380, 40}, {470, 120, 48}, {860, 660, 44},
                                 {180, 620, 36},  {960, 180, 52}, {560, 520, 32}, {80, 900, 40},
                                 {1000, 940, 36}, {700, 80, 40}};
    // The name uses the list's size before the push, which numbers them Sparkle0 to Sparkle9.
    // Their index in the list also sets the rhythm of their twinkle in Animate.
    for (const auto& s : sparkles)
        view.sparkles.push_back(AddPicture(*film, "Sparkle" + std::to_string(view.sparkles.size()),
                                           "UI/Ads/ad_sparkle.png", s[0], s[1], s[2], s[2]));
    view.heart = &EnsureRectTransform(
        AddPicture(*film, "Heart", "UI/Ads/ad_heart.png", (kScreenW - 240) / 2, 820, 240, 240)
            ->Object());
    AddLabel(*AddBox(*film, "Logo", 60, 1310, kScreenW - 120, 130), "Text", "Moonlit Stories",
             {92, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    AddLocalisedLabel(*AddBox(*film, "Tagline", 60, 1450, kScreenW - 120, 80), "Text", "Ad_Tagline",
                      {42, palette::kPink, TextAnchor::MiddleCenter});

    GameObject* badge = AddBox(*ad, "Badge", 40, 50, 120, 64);
    AddImage(*badge, "UI/badge.png");
    AddLocalisedLabel(*badge, "Text", "Ad_Label",
                      {32, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Bold});
    GameObject* countdown = AddBox(*ad, "Countdown", 190, 40, kScreenW - 400, 84);
    // Starts empty; Animate writes it as soon as an ad opens.
    view.countdownText =
        AddText(*countdown, "", {40, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Bold});
    // Its left edge is at 1080 - 140 = 940 and it is 100 wide, which leaves 40 units to the right
    // edge of the screen.
    Button* close = AddButton(*ad, "Close", "UI/button_round.png", "", palette::kPlum,
                              kScreenW - 140, 32, 100, 100);
    AddPicture(close->Object(), "Glyph", "UI/Icons/close.png", 26, 22, 48, 48, palette::kPlum);
    OnClick(close, view, [](AdScreenView& v) { v.ButtonCloseAd(); });

    GameObject* track = AddBox(*ad, "Progress", 60, kScreenH - 110, kScreenW - 120, 36);
    AddImage(*track, "UI/progress_track.png")->raycastTarget = false;
    Image* fill = AddImage(*AddFill(*track, "Fill"), "UI/progress_fill.png");
    fill->raycastTarget = false;
    // Filled lets fillAmount, from 0 to 1, uncover the bar horizontally while its rectangle keeps
    // the full width of the track.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0;
    view.progressFill = fill;
    view.adRoot = ad;
    ad->SetActive(false);
}

// ---------------------------------------------------------------- the inspector

void BuildInspector(GameObject& root, AdScreenView& view) {
    GameObject* inspector = AddFill(root, "Inspector");
    AddImage(*inspector, "", Color::FromHex(0x120A1C, 0.82f));
    const float w = kScreenW - 80, h = 1500;
    GameObject* panel = AddBox(*inspector, "Panel", 40, (kScreenH - h) / 2, w, h);
    AddImage(*panel, "UI/panel_light.png");
    AddLabel(*AddBox(*panel, "Title", 60, 50, w - 120, 90), "Text", "Ad inspector",
             {54, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    GameObject* rows = AddBox(*panel, "Rows", 60, 170, w - 120, 1130);
    // The rows are made once and reused for whatever list is shown. Fourteen steps of 80 need 1120
    // of the 1130 units in the box, so a larger row count also needs a taller box.
    for (int i = 0; i < kInspectorRows; ++i) {
        GameObject* row = AddBox(*rows, "Row" + std::to_string(i), 0, i * 80.0f, w - 120, 76);
        Text* name = AddText(*AddBox(*row, "Name", 0, 0, 330, 76), "",
                             {28, palette::kMuted, TextAnchor::MiddleLeft, FontStyle::Bold});
        Text* value = AddText(*AddBox(*row, "Value", 340, 0, w - 460, 76), "",
                              {28, palette::kPlum, TextAnchor::MiddleLeft});
        // The position in this list is the link to the data: entry i of the supplied rows is
        // written into pair i.
        view.inspectorRows.emplace_back(name, value);
    }
    // Starts at 1500 - 170 = 1330 inside the panel, just below the rows box, which ends at 170 +
    // 1130 = 1300.
    OnClick(AddLocalisedButton(*panel, "Close", "UI/button_secondary.png", "Common_Close",
                               palette::kCream, (w - 480) / 2, h - 170, 480, 116),
            view, [](AdScreenView& v) { v.ButtonCloseInspector(); });
    view.inspectorRoot = inspector;
    inspector->SetActive(false);
}

}  // namespace

// ---------------------------------------------------------------- AdScreenView

void AdScreenView::OpenAd(std::shared_ptr<AdShowing> on) {
    showing = std::move(on);
    if (adRoot) adRoot->SetActive(true);
    // Draws the first state at once, so the screen does not show the countdown and bar of the
    // previous ad until the next frame.
    Update();
}

void AdScreenView::CloseAd() {
    // Letting go of the showing is also what stops Update from animating the film.
    showing.reset();
    if (adRoot) adRoot->SetActive(false);
}

// The local copy keeps the showing alive through Close(), since CloseAd resets the member during
// that call. Without a showing nobody has to be told, and the screen just closes.
void AdScreenView::ButtonCloseAd() {
    // Through the showing, so the service hears it (and then calls CloseAd).
    if (auto on = showing)
        on->Close();
    else
        CloseAd();
}

void AdScreenView::OpenInspector(std::function<std::vector<InspectorRow>()> rows,
                                 std::function<void()> close) {
    // The function is kept rather than its result, so the inspector shows current values each time
    // Update runs.
    rowsOf = std::move(rows);
    closeInspector = std::move(close);
    if (inspectorRoot) inspectorRoot->SetActive(true);
    Update();
}

void AdScreenView::CloseInspector() {
    // An empty rowsOf tells Update that the inspector is closed.
    rowsOf = nullptr;
    closeInspector = nullptr;
    if (inspectorRoot) inspectorRoot->SetActive(false);
}

void AdScreenView::ButtonCloseInspector() {
    // Called through a copy, because the callback may lead to CloseInspector, which clears the
    // member while the function is still running. With no callback the view closes itself.
    if (auto close = closeInspector)
        close();
    else
        CloseInspector();
}

void AdScreenView::Update() {
    if (showing) Animate(*showing);
    if (rowsOf) {
        const std::vector<InspectorRow> rows = rowsOf();
        // Runs over the built rows, not the supplied ones, so leftovers are blanked. With 3
        // supplied, rows 3 to 13 become empty; entries past the fourteenth are not shown.
        for (size_t i = 0; i < inspectorRows.size(); ++i) {
            auto [name, value] = inspectorRows[i];
            name->text = i < rows.size() ? rows[i].first : "";
            value->text = i < rows.size() ? rows[i].second : "";
        }
    }
}

void AdScreenView::Animate(const AdShowing& on) {
    const double remaining = on.Remaining();
    // The lower bound keeps the division below valid for an ad of zero length.
    const double length = std::max(on.Seconds(), 0.001);
    // Goes from 0 at the start to 1 at the end: 30 seconds with 12 remaining gives 1 - 12 / 30 =
    // 0.6. The clamp holds it in range if the remaining time drops below zero or exceeds the
    // length.
    const float progress = static_cast<float>(std::clamp(1 - remaining / length, 0.0, 1.0));
    // Seconds are rounded up, so 4.2 shows as 5 and 0.3 still shows as 1. The earned text appears
    // once the showing reports the reward or no time remains.
    if (countdownText)
        countdownText->text =
            on.Rewarded() || remaining <= 0
                ? LanguageManager::ReadText("Ad_RewardEarned")
                : ReadTextWith("Ad_RewardIn",
                               std::to_string(static_cast<int>(std::ceil(remaining))));
    if (progressFill) progressFill->fillAmount = progress;
    // The film runs on real time, like a video does.
    const double t = GetWorld().clock.unscaledTime;
    // Up is positive here, hence the minus sign on a distance measured from the top. The moon goes
    // from (620, -260) at progress 0 to (440, -100) at progress 1, that is 180 to the left and 160
    // up.
    if (moon) moon->anchoredPosition = {620 - 180 * progress, -(260 - 160 * progress)};
    if (heart) {
        // The scale swings between 0.92 and 1.08, and one beat takes 2π / 6, about 1.05 seconds.
        const float beat = 1 + 0.08f * static_cast<float>(std::sin(t * 6.0));
        heart->localScale = {beat, beat};
    }
    for (size_t i = 0; i < sparkles.size(); ++i) {
        // The index changes both speed and starting point so the stars do not blink together: star
        // 0 runs at 1.5 from phase 0, star 9 at 4.83 from phase 9.
        const double phase = t * (1.5 + 0.37 * static_cast<double>(i)) + static_cast<double>(i);
        // Maps the sine from -1..1 to an opacity of 0.35 to 1, so a star dims but never
        // disappears.
        sparkles[i]->color.a = static_cast<float>(0.35 + 0.65 * (0.5 + 0.5 * std::sin(phase)));
    }
}

// ---------------------------------------------------------------- ConsentFormView

void ConsentFormView::OpenForm(const ConsentChoice& initial, bool,
                               std::function<void(const ConsentChoice&)> onAnswer) {
    // The answer function and the switches are set before the form becomes visible. The card is
    // shown and the options hidden each time, because the form may have been closed from the
    // options page.
    answer = std::move(onAnswer);
    if (personalised) personalised->SetIsOn(initial.personalisedAds);
    if (measurement) measurement->SetIsOn(initial.adMeasurement);
    if (card) card->SetActive(true);
    if (options) options->SetActive(false);
    if (formRoot) formRoot->SetActive(true);
}

void ConsentFormView::CloseForm() {
    // With the function gone, a further button press finds nothing to call, so one opening is not
    // answered again after it closes.
    answer = nullptr;
    if (formRoot) formRoot->SetActive(false);
}

void ConsentFormView::Answer(const ConsentChoice& choice) {
    // The answer closes the form (CloseForm), which drops the function: keep a copy.
    if (auto done = answer) done(choice);
}

void ConsentFormView::ButtonAccept() {
    // The quick answers ignore the switches, even if the player changed them on the options page
    // and then went back.
    Answer({true, true});
}

void ConsentFormView::ButtonDecline() {
    Answer({false, false});
}

// Only changes the page; no answer is sent, so the form stays open and its owner keeps waiting.
void ConsentFormView::ButtonManage() {
    if (card) card->SetActive(false);
    if (options) options->SetActive(true);
}

void ConsentFormView::ButtonConfirm() {
    // A switch that was never set counts as a no, so consent is given only by a switch that exists
    // and is on.
    Answer({personalised && personalised->isOn(), measurement && measurement->isOn()});
}

// The switches keep their positions, so opening the options again shows what the player had
// chosen; only OpenForm resets them.
void ConsentFormView::ButtonBack() {
    if (options) options->SetActive(false);
    if (card) card->SetActive(true);
}

// ---------------------------------------------------------------- building

void BuildAdStandInScreens(World& world, AdServiceStandIn* ads, ConsentServiceStandIn* consent) {
    // Hangs under the world's persistent root rather than a scene's own objects, with one canvas
    // and sorting order shared by the three screens.
    GameObject* root = world.PersistentRoot().AddChild("AdStandInScreens");
    root->AddComponent<Canvas>()->sortingOrder = kAdStandInSortingOrder;
    EnsureRectTransform(*root).Stretch();
    // Both views sit on the root, which is not deactivated here, and not on the screens they show
    // and hide.
    auto* consentView = root->AddComponent<ConsentFormView>();
    auto* adView = root->AddComponent<AdScreenView>();
    BuildConsentForm(*root, *consentView);
    BuildAd(*root, *adView);
    BuildInspector(*root, *adView);
    // Handed over last, when the builders have filled in the views' pointers. Either service may
    // be null; its screen is then built but stays unconnected.
    if (ads) ads->SetScreen(adView);
    if (consent) consent->SetScreen(consentView);
}

}  // namespace scenes
