/*
 * Builds the settings screen and its four popups and wires them to a SettingsManager. The screen
 * is stacked from the top: title, volume card, options list, social row and version line, where
 * the height of the list decides how far down the rest goes. Widgets the manager must read or
 * change are stored in its fields, and touches go back to it through weak references, so they do
 * nothing once it is gone. The popups hang from the canvas rather than the screen, and everything
 * is left hidden for the manager to open.
 */
#include "scenes/common/SettingsPanel.h"

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "scenes/common/ReleaseHook.h"
#include "scenes/common/Widgets.h"
#include "services/SettingsManager.h"
#include "story/LanguageSettingsSlot.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kScreenW = 1080;
constexpr float kEdge = 60;
// 1080 - 2 * 60 = 960, the width shared by the volume card, the options list, the social row and
// the footer.
constexpr float kCardW = kScreenW - 2 * kEdge;
// Eight rows over a chapter, seven in the library between its bars.
constexpr float kRowH = 100, kRowPitch = 112;
constexpr float kPanelW = kScreenW - 140;  // AddModal's panel
// 940 - 100 = 840, which leaves 50 units of the popup's panel on each side.
constexpr float kReadingCardW = kPanelW - 100;
// Tall enough for the sample line at the largest size in the readable font (which
// otherwise gets smaller to fit: the box does not grow over the title).
constexpr float kPreviewH = 420;

// A picture that takes no touches, tinted.
void AddGlyph(GameObject& parent, std::string_view icon, float x, float y, float size,
              Color tint = palette::kPink) {
    GameObject* box = AddBox(parent, "Glyph", x, y, size, size);
    Image* image = AddImage(*box, icon, tint);
    image->raycastTarget = false;
    image->preserveAspect = true;
}

// One volume: its name and percentage over a slider.
void AddVolumeRow(GameObject& card, SettingsManager& settings, const char* name, const char* key,
                  std::string_view icon, float y, bool music) {
    // `music` picks which of the manager's two sets of fields and calls this row uses; the layout
    // is the same for both.
    GameObject* row = AddBox(card, name, 0, y, kCardW, 140);
    AddGlyph(*row, icon, 40, 4, 56);
    GameObject* label = AddBox(*row, "Label", 116, 0, 560, 64);
    AddLocalisedLabel(*label, "Text", key,
                      {36, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Bold});
    GameObject* value = AddBox(*row, "Value", kCardW - 40 - 200, 0, 200, 64);
    Text* percent =
        AddText(*value, "100%", {34, palette::kPink, TextAnchor::MiddleRight, FontStyle::Bold});
    Slider* slider = AddSlider(*row, "Slider", 40, 70, kCardW - 80, 64);
    WeakRef<SettingsManager> manager(&settings);
    // Reports every change while the finger drags, so the manager can follow the slider as it
    // moves.
    slider->onValueChanged.AddListener([manager, music](float v) {
        if (!manager) return;
        if (music)
            manager->SliderBGM(v);
        else
            manager->SliderSFX(v);
    });
    // Letting go is reported apart from the changes, once for each press. The hook has to sit on
    // the slider's own object, since that is what the finger pressed.
    slider->Object().AddComponent<ReleaseHook>()->onRelease = [manager] {
        if (manager) manager->SliderReleased();
    };
    (music ? settings.bgmSlider : settings.sfxSlider) = slider;
    (music ? settings.bgmValueText : settings.sfxValueText) = percent;
}

// One row of the options list: a glyph and a text-table label on a dark card.
Button* AddOptionRow(GameObject& list, const char* name, const char* key, std::string_view icon,
                     int index) {
    // Rows are 112 apart and 100 high, which leaves a gap of 12: index 3 covers 336 to 436. The
    // button's own label stays empty because the words need a box that starts to the right of the
    // glyph.
    Button* row = AddButton(list, name, "UI/chapter_slot.png", "", palette::kCream, 0,
                            static_cast<float>(index) * kRowPitch, kCardW, kRowH);
    AddGlyph(row->Object(), icon, 34, (kRowH - 60) / 2, 60);
    GameObject* label = AddBox(row->Object(), "Text", 124, 0, 560, kRowH);
    AddLocalisedLabel(*label, "Text", key,
                      {36, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Bold});
    return row;
}

// Adds the rows from top to bottom, with `index` counting them, so a new row needs only its own
// index++ in the right place. The list's final height is the caller's guide for what goes below
// it.
GameObject* BuildOptions(GameObject& screen, SettingsManager& settings, SettingsPlace place,
                         float y) {
    // Made for eight rows at first; the height is corrected at the end, when the number of rows is
    // known.
    GameObject* list = AddBox(screen, "Options", kEdge, y, kCardW, 8 * kRowPitch);
    int index = 0;
    Button* language =
        AddOptionRow(*list, "Language", "Settings_Language", "UI/Icons/globe.png", index++);
    // Ends 40 units short of the card's right edge, as the gift badge two rows further down does.
    // The text is empty until the manager fills it in.
    GameObject* current = AddBox(language->Object(), "Current", kCardW - 40 - 360, 0, 360, kRowH);
    settings.currentLanguageText =
        AddText(*current, "", {32, palette::kLavender, TextAnchor::MiddleRight});
    OnClick(language, settings, [](SettingsManager& s) { s.ButtonLanguage(); });

    Button* reading =
        AddOptionRow(*list, "Reading", "Settings_Reading", "UI/Icons/reading.png", index++);
    OnClick(reading, settings, [](SettingsManager& s) { s.ButtonReading(); });

    Button* tutorial =
        AddOptionRow(*list, "Tutorial", "Settings_ReplayTutorial", "UI/Icons/replay.png", index++);
    OnClick(tutorial, settings, [](SettingsManager& s) { s.ButtonReplayTutorial(); });

    Button* rate = AddOptionRow(*list, "RateUs", "Settings_RateUs", "UI/Icons/star.png", index++);
    GameObject* gift = AddBox(rate->Object(), "Gift", kCardW - 40 - 170, (kRowH - 64) / 2, 170, 64);
    AddImage(*gift, "UI/rose_badge.png")->raycastTarget = false;
    AddGlyph(*gift, "UI/Icons/ruby.png", 14, 8, 48, Color::White());
    GameObject* amount = AddBox(*gift, "Amount", 66, 0, 90, 64);
    // Taken from the manager's constant, so the badge cannot show a different number from the one
    // kept there.
    AddText(*amount, "+" + std::to_string(SettingsManager::kRateGiftGems),
            {32, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Bold});
    // Handed over as one object, so the badge, ruby and amount can be shown or hidden together.
    settings.rateGiftObj = gift;
    OnClick(rate, settings, [](SettingsManager& s) { s.ButtonRateUs(); });

    Button* support =
        AddOptionRow(*list, "Support", "Settings_Support", "UI/Icons/mail.png", index++);
    OnClick(support, settings, [](SettingsManager& s) { s.ButtonEmail(); });
    Button* terms =
        AddOptionRow(*list, "Terms", "Settings_Terms", "UI/Icons/document.png", index++);
    OnClick(terms, settings, [](SettingsManager& s) { s.ButtonTerms(); });
    Button* verify =
        AddOptionRow(*list, "Verify", "Settings_VerifyFiles", "UI/Icons/shield.png", index++);
    // Passes true to open the question; the popup's Cancel button calls the same method with
    // false. The check itself hangs on the popup's other button.
    OnClick(verify, settings, [](SettingsManager& s) { s.ButtonEnableVerifyFiles(true); });
    // Only a chapter has a library to go back to, so the library's own list stops at seven rows.
    if (place == SettingsPlace::Chapter) {
        Button* library =
            AddOptionRow(*list, "ToLibrary", "Settings_ToLibrary", "UI/Icons/library.png", index++);
        OnClick(library, settings, [](SettingsManager& s) { s.ButtonToLibrary(); });
    }
    // Seven rows give 7 * 112 = 784 and eight give 896. BuildSettingsPanel reads this value to
    // place the social row, so it must be set after the last row is added.
    EnsureRectTransform(*list).sizeDelta.y = static_cast<float>(index) * kRowPitch;
    return list;
}

// Three round page buttons on the left and a wide share button on the right. The round ones stand
// at 0, 140 and 280 and end at 390; the share button starts at 960 - 420 = 540, so there is room
// for one more page between them.
void BuildSocial(GameObject& screen, SettingsManager& settings, float y) {
    GameObject* social = AddBox(screen, "Social", kEdge, y, kCardW, 180);
    GameObject* label = AddBox(*social, "Label", 0, 0, kCardW, 56);
    AddLocalisedLabel(*label, "Text", "Settings_FollowUs",
                      {34, palette::kLavender, TextAnchor::MiddleLeft, FontStyle::Bold});
    // Ties each button to the manager method it calls, so the loop below can build them all alike.
    struct Page {
        const char* name;
        const char* icon;
        void (SettingsManager::*open)();
    };
    const Page pages[] = {
        {"Microblog", "UI/Icons/chat.png", &SettingsManager::ButtonTwitter},
        {"SocialNetwork", "UI/Icons/people.png", &SettingsManager::ButtonFacebook},
        {"PhotoSharing", "UI/Icons/camera.png", &SettingsManager::ButtonInstagram}};
    float x = 0;
    for (const Page& page : pages) {
        Button* b = AddButton(*social, page.name, "UI/button_round.png", "", palette::kPlum, x, 66,
                              110, 110);
        AddGlyph(b->Object(), page.icon, 25, 22, 60, palette::kRose);
        // The method pointer is copied into the callback. `page` refers to a local array that is
        // gone by the time of a click, so capturing it by reference would leave the callback with
        // a dangling reference.
        OnClick(b, settings, [open = page.open](SettingsManager& s) { (s.*open)(); });
        x += 140;
    }
    Button* share = AddLocalisedButton(*social, "Share", "UI/button_primary.png", "Settings_Share",
                                       palette::kCream, kCardW - 420, 64, 420, 114);
    OnClick(share, settings, [](SettingsManager& s) { s.ButtonTwitterShare(); });
}

// A popup's title and its close button at the bottom; returns the panel.
GameObject* AddPopup(GameObject& canvas, const char* name, const char* titleKey, float panelH) {
    // Depends on AddModal naming its inner box "Panel". The callers get that box to fill and reach
    // the modal again through Parent(), which is the object they give the manager to show and
    // hide.
    GameObject* modal = AddModal(canvas, name, panelH);
    GameObject* panel = modal->Find("Panel");
    GameObject* title = AddBox(*panel, "Title", 60, 80, kPanelW - 120, 100);
    AddLocalisedLabel(*title, "Text", titleKey,
                      {58, palette::kPlum, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    // Hidden before the callers add their content, so no popup is seen half built and none of them
    // has to hide itself.
    modal->SetActive(false);
    return panel;
}

// Lays the languages out in two columns, one button each, with a check mark that the button's slot
// holds as its selected image.
void BuildLanguagePopup(GameObject& canvas, SettingsManager& settings) {
    GameObject* panel = AddPopup(canvas, "SettingsLanguage", "Settings_Language", 960);
    // 520 units hold four rows of 130, so up to eight languages fit. A fifth row would start at
    // 210 + 520 = 730 and run into the close button at 770.
    GameObject* grid = AddBox(*panel, "Languages", 60, 210, kPanelW - 120, 520);
    // Two columns with 30 between them: (940 - 120 - 30) / 2 = 395. Language 3 then lands at x =
    // 425, y = 130.
    const float w = (kPanelW - 120 - 30) / 2;
    for (int32_t i = 0; i < SettingsManager::kLanguageCount; ++i) {
        const float x = static_cast<float>(i % 2) * (w + 30);
        const float y = static_cast<float>(i / 2) * 130;
        Button* b =
            AddButton(*grid, "Language" + std::to_string(i), "UI/button_secondary.png",
                      std::string(SettingsManager::LanguageName(i)), palette::kCream, x, y, w, 110);
        b->Object().Find("Label")->GetComponent<Text>()->fontSize = 34;
        GameObject* mark = AddBox(b->Object(), "Mark", w - 76, 26, 48, 48);
        AddImage(*mark, "UI/Icons/check.png", palette::kCream)->raycastTarget = false;
        auto* slot = b->Object().AddComponent<LanguageSettingsSlot>();
        // The same index gives the button its name and its words, so the slot and the label always
        // mean the same language.
        slot->languageIndex = i;
        slot->selectedImage = mark;
        settings.AddLanguageSettingsSlot(slot);
        WeakRef<LanguageSettingsSlot> weak(slot);
        // The slot goes first and the manager second: ChangeLanguage takes no argument, so the
        // choice has to be made before it is called. OnClick guards the manager, and the weak
        // reference guards the slot.
        OnClick(b, settings, [weak](SettingsManager& s) {
            if (!weak) return;
            weak->ButtonChangeLanguageIndex();
            s.ChangeLanguage();
        });
    }
    Button* close = AddLocalisedButton(*panel, "Close", "UI/button_secondary.png", "Common_Close",
                                       palette::kCream, (kPanelW - 420) / 2, 770, 420, 114);
    OnClick(close, settings, [](SettingsManager& s) { s.ButtonCloseLanguage(); });
    settings.languagePanel = panel->Parent();
}

// The text box ends at 210 + 900 = 1110, 40 units above the close button. The text does not
// scroll, so longer terms need a taller box, with the button and the panel height moved to match.
void BuildTermsPopup(GameObject& canvas, SettingsManager& settings) {
    GameObject* panel = AddPopup(canvas, "SettingsTerms", "Settings_Terms", 1360);
    GameObject* body = AddBox(*panel, "Content", 80, 210, kPanelW - 160, 900);
    Text* text = AddLocalisedLabel(*body, "Text", "Settings_Terms_Content",
                                   {30, palette::kMuted, TextAnchor::UpperLeft});
    text->lineSpacing = 1.12f;
    Button* close = AddLocalisedButton(*panel, "Close", "UI/button_secondary.png", "Common_Close",
                                       palette::kCream, (kPanelW - 420) / 2, 1150, 420, 114);
    OnClick(close, settings, [](SettingsManager& s) { s.ButtonCloseTerms(); });
    settings.termsPanel = panel->Parent();
}

// A label on the left of a dark card's row and, on its right, a value (returned).
// A label on the left of a dark card's row, `labelW` wide, and, on its right, a value
// (returned). A long translation gets smaller rather than cut.
Text* AddSettingLabel(GameObject& card, const char* name, const char* key, float y, bool value,
                      float labelW = kReadingCardW - 320) {
    // With the default width the label covers 40 to 560 and the value 560 to 800, so the two meet
    // without overlapping. A wider `labelW` is only for rows that show no value.
    GameObject* row = AddBox(card, name, 0, y, kReadingCardW, 64);
    GameObject* label = AddBox(*row, "Label", 40, 0, labelW, 64);
    Text* text = AddLocalisedLabel(*label, "Text", key,
                                   {36, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Bold});
    // Shrinks the words from 36 down to 24 at the least to keep them inside the box.
    text->bestFit = true;
    text->resizeTextMinSize = 24;
    text->resizeTextMaxSize = 36;
    // Callers that pass false get no text back and must not use the result.
    if (!value) return nullptr;
    GameObject* shown = AddBox(*row, "Value", kReadingCardW - 40 - 240, 0, 240, 64);
    return AddText(*shown, "", {34, palette::kPink, TextAnchor::MiddleRight, FontStyle::Bold});
}

// A stepped slider under a row's label, from `min` to `max` steps.
Slider* AddStepSlider(GameObject& card, const char* name, float y, float min, float max) {
    // The range is set before the caller adds its listener, so fitting the value to it while
    // building does not reach the manager. Whole numbers mean that listener gets a step, not the
    // setting's own unit.
    Slider* slider = AddSlider(card, name, 40, y, kReadingCardW - 80, 64);
    slider->minValue = min;
    slider->maxValue = max;
    slider->wholeNumbers = true;
    return slider;
}

// The three text sizes side by side, the chosen one lit.
void AddTextSizeButtons(GameObject& card, SettingsManager& settings, float y) {
    constexpr float kGap = 24;
    const auto count = static_cast<float>(ReaderLook::kTextSizes.size());
    // The width left after the gaps is shared equally. With three sizes that is (840 - 80 - 48) /
    // 3, about 237 each, and another size in the table makes the buttons narrower without further
    // changes here.
    const float w = (kReadingCardW - 80 - kGap * (count - 1)) / count;
    GameObject* row = AddBox(card, "TextSizes", 40, y, kReadingCardW - 80, 96);
    float x = 0;
    for (int32_t percent : ReaderLook::kTextSizes) {
        const std::string label = std::to_string(percent) + "%";
        Button* b = AddButton(*row, "Size" + std::to_string(percent), "UI/button_secondary.png",
                              label, palette::kCream, x, 0, w, 96);
        // Under the button's label: the chosen size's face turns rose.
        GameObject* lit = AddFill(b->Object(), "Selected");
        AddImage(*lit, "UI/button_primary.png")->raycastTarget = false;
        lit->SetSiblingIndex(0);
        // Added in the order of kTextSizes, so an entry's position here is also its size's
        // position in that table. The list only grows: building the popup twice for one manager
        // would leave two sets in it.
        settings.textSizeSelected.push_back(lit);
        // Passes the percentage itself, not the button's position.
        OnClick(b, settings, [percent](SettingsManager& s) { s.ButtonTextSize(percent); });
        x += w + kGap;
    }
}

// A switch at the right end of a row whose label is on its left.
Toggle* AddSettingSwitch(GameObject& card, const char* name, const char* key, float y) {
    // The label gets 840 - 40 - 144 - 80 = 576 units and ends at 616, 40 short of the switch at
    // 656. The switch has its own name, so a search for `name` finds the label's row.
    AddSettingLabel(card, name, key, y + 8, false, kReadingCardW - 40 - 144 - 80);
    return AddSwitch(card, std::string(name) + "Switch", kReadingCardW - 40 - 144, y);
}

// The sample line over the settings, in a box like the dialogue's.
void BuildReadingPreview(GameObject& panel, SettingsManager& settings, float y) {
    constexpr float kBoxX = (kPanelW - kReadingCardW) / 2;
    GameObject* box = AddBox(panel, "Preview", kBoxX, y, kReadingCardW, kPreviewH);
    AddImage(*box, "UI/dialogue_box.png")->raycastTarget = false;
    // Under the notch of the name tag, as in the dialogue box.
    GameObject* text = AddBox(*box, "Text", 56, 76, kReadingCardW - 112, kPreviewH - 76 - 36);
    Text* sample = AddText(*text, "", {40, palette::kPlum, TextAnchor::MiddleLeft});
    sample->lineSpacing = 1.15f;
    // The box is handed over along with the text, so the manager can change the look of both.
    settings.readingPreviewBox = box;
    settings.readingPreviewText = sample;
}

void BuildReadingPopup(GameObject& canvas, SettingsManager& settings) {
    // Each position follows from the one above: the card starts at 200 + 420 + 24 = 644, the close
    // button at 644 + 866 + 30 = 1540, and the panel is 1540 + 114 + 56 = 1710 high. A change to
    // kPreviewH moves them all, while rows added to the card need kCardH raised by hand.
    constexpr float kCardX = (kPanelW - kReadingCardW) / 2, kPreviewY = 200;
    constexpr float kCardY = kPreviewY + kPreviewH + 24, kCardH = 866;
    constexpr float kCloseY = kCardY + kCardH + 30, kPanelH = kCloseY + 114 + 56;
    GameObject* panel = AddPopup(canvas, "SettingsReading", "Settings_Reading", kPanelH);
    // Heights count upwards here, so -60 is 60 below the panel's top. That lifts the title 20
    // units from where AddPopup put it and leaves more room above the preview.
    EnsureRectTransform(*panel->Find("Title")).anchoredPosition.y = -60;
    BuildReadingPreview(*panel, settings, kPreviewY);
    GameObject* card = AddBox(*panel, "Card", kCardX, kCardY, kReadingCardW, kCardH);
    AddImage(*card, "UI/panel_dark.png")->raycastTarget = false;
    WeakRef<SettingsManager> manager(&settings);

    // How a line is written out: at once on the left, slowly on the right.
    settings.textSpeedValueText =
        AddSettingLabel(*card, "TextSpeed", "Settings_TextSpeed", 30, true);
    // The slider's value is a position in kTextSpeeds, so it ends at the size less one: a table of
    // five speeds would give 0 to 4.
    settings.textSpeedSlider =
        AddStepSlider(*card, "TextSpeedSlider", 96, 0,
                      static_cast<float>(SettingsManager::kTextSpeeds.size() - 1));
    settings.textSpeedSlider->onValueChanged.AddListener([manager](float step) {
        if (manager) manager->SliderTextSpeed(step);
    });

    settings.autoPlayToggle = AddSettingSwitch(*card, "AutoPlay", "Settings_AutoPlay", 196);
    settings.autoPlayToggle->onValueChanged.AddListener([manager](bool on) {
        if (manager) manager->ToggleAutoPlay(on);
    });
    settings.autoPlayPauseValueText =
        AddSettingLabel(*card, "AutoPlayPause", "Settings_AutoPlayPause", 300, true);
    // Counts in steps rather than in the pause's own unit, so both limits are divided by the step.
    // Limits of 2 and 10 with a step of 2, say, would give a slider from 1 to 5. The limits should
    // be multiples of the step, or the ends of the slider will not match them.
    settings.autoPlayPauseSlider =
        AddStepSlider(*card, "AutoPlayPauseSlider", 366,
                      SettingsManager::kAutoPlayPauseMin / SettingsManager::kAutoPlayPauseStep,
                      SettingsManager::kAutoPlayPauseMax / SettingsManager::kAutoPlayPauseStep);
    settings.autoPlayPauseSlider->onValueChanged.AddListener([manager](float steps) {
        if (manager) manager->SliderAutoPlayPause(steps);
    });

    // No value on the right: the lit button below already shows the chosen size.
    AddSettingLabel(*card, "TextSize", "Settings_TextSize", 466, false);
    AddTextSizeButtons(*card, settings, 536);
    settings.highContrastToggle =
        AddSettingSwitch(*card, "HighContrast", "Settings_HighContrast", 664);
    settings.highContrastToggle->onValueChanged.AddListener([manager](bool on) {
        if (manager) manager->ToggleHighContrast(on);
    });
    settings.readableFontToggle =
        AddSettingSwitch(*card, "ReadableFont", "Settings_ReadableFont", 764);
    settings.readableFontToggle->onValueChanged.AddListener([manager](bool on) {
        if (manager) manager->ToggleReadableFont(on);
    });
    // The switch's name is written in the font it turns on.
    if (GameObject* label = card->Find("ReadableFont/Label/Text"))
        label->GetComponent<Text>()->font = std::string(ReaderLook::kReadableFont);

    Button* close = AddLocalisedButton(*panel, "Close", "UI/button_secondary.png", "Common_Close",
                                       palette::kCream, (kPanelW - 420) / 2, kCloseY, 420, 114);
    OnClick(close, settings, [](SettingsManager& s) { s.ButtonCloseReading(); });
    // The modal, not the panel, so that closing it also takes away whatever the modal puts around
    // the panel.
    settings.readingPanel = panel->Parent();
}

// Asks before the files are checked. The two buttons mirror each other, 70 units from either side:
// 70 to 450 and 490 to 870.
void BuildVerifyPopup(GameObject& canvas, SettingsManager& settings) {
    GameObject* panel = AddPopup(canvas, "SettingsVerify", "Settings_VerifyFiles", 720);
    GameObject* body = AddBox(*panel, "Content", 90, 210, kPanelW - 180, 200);
    AddLocalisedLabel(*body, "Text", "Settings_Verify_Content",
                      {36, palette::kMuted, TextAnchor::UpperCenter})
        ->lineSpacing = 1.12f;
    Button* check = AddLocalisedButton(*panel, "Check", "UI/button_primary.png",
                                       "Settings_Verify_Check", palette::kCream, 70, 480, 380, 114);
    OnClick(check, settings, [](SettingsManager& s) { s.ButtonVerifyFiles(); });
    Button* cancel =
        AddLocalisedButton(*panel, "Cancel", "UI/button_secondary.png", "Common_Cancel",
                           palette::kCream, kPanelW - 70 - 380, 480, 380, 114);
    OnClick(cancel, settings, [](SettingsManager& s) { s.ButtonEnableVerifyFiles(false); });
    settings.verifyPanel = panel->Parent();
}

}  // namespace

// The page goes under `parent` and the popups under `canvas`, so hiding the page does not hide a
// popup that is open. `settings` must be the manager that will run this screen, since its widget
// fields are filled in here. Returns the page, hidden.
GameObject* BuildSettingsPanel(GameObject& parent, GameObject& canvas, SettingsManager& settings,
                               SettingsPlace place) {
    const bool chapter = place == SettingsPlace::Chapter;
    GameObject* screen = AddFill(parent, "Settings");
    // Takes the touches the screen below would otherwise get.
    AddImage(*screen, "UI/library_background.png");
    const float top = chapter ? 140 : 40;
    // Leaves 100 units free at each end of the card's width: the title ends at 920 and the
    // chapter's close button starts at 940, while the title stays centred.
    GameObject* title = AddBox(*screen, "Title", kEdge + 100, top, kCardW - 200, 100);
    AddLocalisedLabel(*title, "Text", "Settings_Title",
                      {72, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    if (chapter) {
        Button* close = AddButton(*screen, "Close", "UI/button_round.png", "", palette::kPlum,
                                  kScreenW - 40 - 100, top, 100, 100);
        AddGlyph(close->Object(), "UI/Icons/close.png", 24, 24, 52, palette::kRose);
        OnClick(close, settings, [](SettingsManager& s) { s.ButtonCloseSettings(); });
    }

    // The card's rounded border takes the first units inside it.
    GameObject* volume = AddBox(*screen, "Volume", kEdge, top + 130, kCardW, 320);
    AddImage(*volume, "UI/panel_dark.png")->raycastTarget = false;
    // The rows are 140 high and follow each other directly, from 28 to 168 and from 168 to 308,
    // inside the card's 320.
    AddVolumeRow(*volume, settings, "Music", "Settings_Music", "UI/Icons/music.png", 28, true);
    AddVolumeRow(*volume, settings, "Sound", "Settings_Sound", "UI/Icons/sound_on.png", 168, false);

    GameObject* options = BuildOptions(*screen, settings, place, top + 478);
    // In a chapter the list ends at 140 + 478 + 896 = 1514, in the library at 40 + 478 + 784 =
    // 1302. The social row and the footer are placed from here, so both move with the number of
    // rows.
    const float optionsEnd = top + 478 + EnsureRectTransform(*options).sizeDelta.y;
    BuildSocial(*screen, settings, optionsEnd + 10);
    GameObject* footer = AddBox(*screen, "Footer", kEdge, optionsEnd + 210, kCardW, 50);
    settings.versionText = AddText(*footer, "", {26, palette::kMuted, TextAnchor::MiddleCenter});

    // Built after the page, so that on a shared canvas the popups are drawn over it.
    BuildLanguagePopup(canvas, settings);
    BuildReadingPopup(canvas, settings);
    BuildTermsPopup(canvas, settings);
    BuildVerifyPopup(canvas, settings);

    // Over a chapter it opens as a panel does; in the library it is a page.
    if (chapter) AddPanelEntrance(*screen);
    settings.settingsPanel = screen;
    // Switched off last, with every widget in place and the manager already holding the page it
    // will open.
    screen->SetActive(false);
    return screen;
}

}  // namespace scenes
