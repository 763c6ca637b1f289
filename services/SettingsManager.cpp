/*
 * Fills the settings controls from what PlayerPrefManager, AudioManager and LanguageManager hold,
 * and writes the player's changes back to them. A reading setting goes through the store: its
 * handler saves it, then the screen is drawn again from the stored value. Volumes take another
 * path, waiting in pendingBGM and pendingSFX until SliderReleased hands them to AudioManager.
 * RefreshTexts is the common end of most changes and redraws the texts that code has to compose.
 * Managers and widgets may be missing in a scene, so they are checked before use.
 */
#include "services/SettingsManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "assets/AddressableManager.h"
#include "assets/AudioManager.h"
#include "assets/ImageDatabase.h"
#include "characters/SpineCharacterDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceServices.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "library/BookDetailsManager.h"
#include "library/SceneController.h"
#include "playerdata/DataInventory.h"
#include "playerdata/ParticlePlayer.h"
#include "playerdata/PlayerPrefManager.h"
#include "story/DialogueManager.h"
#include "story/LanguageManager.h"
#include "story/LanguageSettingsSlot.h"

namespace {

// The mixer's parameters (and the stored keys) of the two volumes.
constexpr std::string_view kMusicParameter = "BGMVolume";
constexpr std::string_view kSoundParameter = "SFXVolume";

// The position is the language index that LanguageManager reports, so a new name must go in at its
// own index. An entry left out would be an empty view, which RefreshTexts takes as a language
// without a name.
constexpr std::string_view kLanguageNames[SettingsManager::kLanguageCount] = {
    "English",  "Português", "Español", "Français",
    "Italiano", "Deutsch",   "Русский", "Bahasa Indonesia"};

// Rounds to the nearest whole percent: 0.456 becomes 45.6 and shows as "46%", where a plain cast
// would cut it to 45.
std::string Percent(float value) {
    return fmt::format("{}%", static_cast<int>(std::lround(value * 100)));
}

void ShowPercent(engine::Text* text, float value) {
    if (text) text->text = Percent(value);
}

}  // namespace

std::string_view SettingsManager::LanguageName(int32_t _index) {
    if (_index < 0 || _index >= kLanguageCount) return {};
    return kLanguageNames[_index];
}

// The sample's text box is built first because ShowReadingSettings already draws the sample
// through RefreshTexts. The sliders are set without notification, so loading a stored volume does
// not count as a move by the player and leaves nothing pending.
void SettingsManager::Awake() {
    if (readingPreviewBox) {
        readingPreview =
            ReaderTextBox(engine::RectOf(*readingPreviewBox),
                          readingPreviewBox->GetComponent<engine::Image>(), readingPreviewText);
        // Room over the sample is the popup's title: the sample gets smaller instead.
        readingPreview.maxGrowth = 0;
    }
    if (AudioManager* audio = AudioManager::instance) {
        if (bgmSlider) bgmSlider->SetValueWithoutNotify(audio->ReadBGMVolumeFloat());
        if (sfxSlider) sfxSlider->SetValueWithoutNotify(audio->ReadSFXVolumeFloat());
    }
    // Read back from the slider rather than from AudioManager, so the label agrees with the slider
    // even when there is no AudioManager.
    if (bgmSlider) ShowPercent(bgmValueText, bgmSlider->value());
    if (sfxSlider) ShowPercent(sfxValueText, sfxSlider->value());
    ShowReadingSettings();
    if (LanguageManager* languages = LanguageManager::instance) {
        // LanguageManager holds the callback, so it gets a weak reference: a call that comes after
        // this screen is gone does nothing.
        engine::WeakRef<SettingsManager> self(this);
        languageListener = languages->AddLanguageChangedListener([self] {
            if (self) self->ChangeLanguage();
        });
    }
    // ShowReadingSettings ends in the same call, but returns early without a PlayerPrefManager;
    // this one fills the texts in that case too.
    RefreshTexts();
}

// A volume still pending is stored first. The listener id 0 means that none was registered, as
// when Awake found no LanguageManager.
void SettingsManager::OnDestroy() {
    SliderReleased();
    if (languageListener != 0 && LanguageManager::instance)
        LanguageManager::instance->RemoveLanguageChangedListener(languageListener);
    languageListener = 0;
}

void SettingsManager::RefreshTexts() {
    const LanguageManager* languages = LanguageManager::instance;
    if (currentLanguageText)
        // A language without a name of its own shows its texts in language 0.
        currentLanguageText->text =
            std::string(LanguageName(languages && !LanguageName(languages->ReadLangIndex()).empty()
                                         ? languages->ReadLangIndex()
                                         : 0));
    // The badge shows only while the store says the gift has not been taken; without a
    // PlayerPrefManager it is hidden.
    if (rateGiftObj) {
        const PlayerPrefManager* prefs = PlayerPrefManager::instance;
        rateGiftObj->SetActive(prefs && !prefs->ReadGiftRateUsDone());
    }
    const PlayerPrefManager* reader = PlayerPrefManager::instance;
    // The label names the nearest offered step, not the exact stored speed: 0.03 seconds per
    // character shows the name of the 0.025 step.
    if (textSpeedValueText) {
        const float speed =
            reader ? reader->ReadTextSpeed(kTextSpeeds[kDefaultTextSpeed].secondsPerCharacter)
                   : kTextSpeeds[kDefaultTextSpeed].secondsPerCharacter;
        textSpeedValueText->text = LanguageManager::ReadText(kTextSpeeds[TextSpeedStep(speed)].key);
    }
    if (autoPlayPauseValueText)
        autoPlayPauseValueText->text =
            fmt::format("{:.1f} s", reader ? reader->ReadAutoPlayPause() : kAutoPlayPauseMin);
    ShowReadingPreview();
    if (versionText) {
        const engine::DeviceServices* device = GetWorld().services.device;
        std::string line = "v" + (device ? device->ApplicationVersion() : std::string());
        const PlayerPrefManager* prefs = PlayerPrefManager::instance;
        // An empty user ID leaves the line at the version alone, without a label that has nothing
        // after it.
        const std::string userID = prefs ? prefs->ReadUserID() : std::string();
        if (!userID.empty())
            line += "   " + LanguageManager::ReadText("Mail_UserID") + ": " + userID;
        versionText->text = line;
    }
}

// ---------------------------------------------------------------- panels

void SettingsManager::EnableSettingsPanel(bool _stat) {
    if (settingsPanel) settingsPanel->SetActive(_stat);
    // Read again at each opening, since the gift, the language or the user ID may have changed
    // while the panel was hidden.
    if (_stat) RefreshTexts();
    EnableSubPanel(termsPanel, false);
    EnableSubPanel(languagePanel, false);
    EnableSubPanel(verifyPanel, false);
    EnableSubPanel(readingPanel, false);
    // A finger may still be on a slider when the screen goes.
    if (!_stat) SliderReleased();
}

// Later siblings are drawn over earlier ones, so becoming the last one brings the popup to the
// front. A sub-panel missing from the scene is passed over, which lets callers skip the check.
void SettingsManager::EnableSubPanel(engine::GameObject* panel, bool stat) {
    if (!panel) return;
    // A popup opens over everything, the bars the scene built after it included.
    if (stat) panel->SetAsLastSibling();
    panel->SetActive(stat);
}

// ---------------------------------------------------------------- reading

size_t SettingsManager::TextSpeedStep(float _secondsPerCharacter) {
    // The distance of -1 makes the first step win at once; after that only a strictly smaller
    // distance replaces it, so a tie keeps the earlier, faster step. For 0.03 the distances are
    // 0.03, 0.025, 0.005 and 0.02, which gives step 2.
    size_t best = kDefaultTextSpeed;
    float distance = -1;
    for (size_t i = 0; i < kTextSpeeds.size(); ++i) {
        const float d = std::abs(kTextSpeeds[i].secondsPerCharacter - _secondsPerCharacter);
        if (distance < 0 || d < distance) {
            best = i;
            distance = d;
        }
    }
    return best;
}

// The controls are set before the popup shows, so it opens with the stored values already in
// place.
void SettingsManager::ButtonReading() {
    ShowReadingSettings();
    EnableSubPanel(readingPanel, true);
}

// LookChanged calls this from inside the toggles' own handlers. Setting the controls without
// notification keeps that from running the handlers again, which would save and redraw in a
// circle.
void SettingsManager::ShowReadingSettings() {
    const PlayerPrefManager* prefs = PlayerPrefManager::instance;
    if (!prefs) return;
    if (textSpeedSlider) {
        const float speed =
            prefs->ReadTextSpeed(kTextSpeeds[kDefaultTextSpeed].secondsPerCharacter);
        textSpeedSlider->SetValueWithoutNotify(static_cast<float>(TextSpeedStep(speed)));
    }
    if (autoPlayToggle) autoPlayToggle->SetIsOnWithoutNotify(prefs->ReadAutoPlay());
    // The slider counts steps, not seconds: a stored pause of 2.5 s divided by 0.5 puts it at 5.
    // SliderAutoPlayPause does the reverse.
    if (autoPlayPauseSlider)
        autoPlayPauseSlider->SetValueWithoutNotify(prefs->ReadAutoPlayPause() / kAutoPlayPauseStep);
    const ReaderLook look = ReaderLook::Stored();
    // Stops at the shorter of the two lists, so a scene may have fewer marks than there are sizes.
    // A stored size that is not in kTextSizes leaves every mark off.
    for (size_t i = 0; i < textSizeSelected.size() && i < ReaderLook::kTextSizes.size(); ++i)
        if (textSizeSelected[i])
            textSizeSelected[i]->SetActive(ReaderLook::kTextSizes[i] == look.textSize);
    if (highContrastToggle) highContrastToggle->SetIsOnWithoutNotify(look.highContrast);
    if (readableFontToggle) readableFontToggle->SetIsOnWithoutNotify(look.readableFont);
    RefreshTexts();
}

void SettingsManager::ShowReadingPreview() {
    if (!readingPreviewText) return;
    const std::string sample = LanguageManager::ReadText("Settings_Reading_Preview");
    // The look goes on before the fit, because text size and font decide how much room the sample
    // needs.
    readingPreview.Apply(ReaderLook::Stored());
    readingPreview.Fit(sample);
    readingPreviewText->text = sample;
}

// Takes no value, since the screen is drawn from the store; the handlers must therefore save
// before they call it.
void SettingsManager::LookChanged() {
    ShowReadingSettings();
    ApplyReaderLookToScene();
}

void SettingsManager::ButtonTextSize(int32_t _percent) {
    if (PlayerPrefManager* prefs = PlayerPrefManager::instance) prefs->SaveTextSize(_percent);
    LookChanged();
}

void SettingsManager::ToggleHighContrast(bool _on) {
    if (PlayerPrefManager* prefs = PlayerPrefManager::instance) prefs->SaveHighContrastText(_on);
    LookChanged();
}

void SettingsManager::ToggleReadableFont(bool _on) {
    if (PlayerPrefManager* prefs = PlayerPrefManager::instance) prefs->SaveReadableFont(_on);
    LookChanged();
}

// Rounds to a whole step and clamps while the number is still signed, because a negative one cast
// to size_t would become a huge index. So 2.4 gives step 2 (0.025 s), and 7 gives the last step, 3
// (0.05 s).
void SettingsManager::SliderTextSpeed(float _step) {
    const auto step = static_cast<size_t>(
        std::clamp(std::lround(_step), 0L, static_cast<long>(kTextSpeeds.size() - 1)));
    if (PlayerPrefManager* prefs = PlayerPrefManager::instance)
        prefs->SaveTextSpeed(kTextSpeeds[step].secondsPerCharacter);
    // The line on screen goes on at the new speed.
    if (DialogueManager::instance) DialogueManager::instance->ReaderSpeedChanged();
    RefreshTexts();
}

// No RefreshTexts here, as none of the texts it draws depends on the auto-play switch.
void SettingsManager::ToggleAutoPlay(bool _on) {
    if (PlayerPrefManager* prefs = PlayerPrefManager::instance) prefs->SaveAutoPlay(_on);
    // Over a chapter it starts (or stops) with the line on screen.
    if (DialogueManager::instance) DialogueManager::instance->EnableReaderAutoPlay(_on);
}

void SettingsManager::SliderAutoPlayPause(float _steps) {
    // Position 3 gives 1.5 s; position 0 is raised to the minimum of 0.5 s, and 12, which would be
    // 6 s, is held at 5 s.
    const float seconds =
        std::clamp(std::round(_steps) * kAutoPlayPauseStep, kAutoPlayPauseMin, kAutoPlayPauseMax);
    if (PlayerPrefManager* prefs = PlayerPrefManager::instance) prefs->SaveAutoPlayPause(seconds);
    RefreshTexts();
}

// ---------------------------------------------------------------- volumes

void SettingsManager::SliderBGM(float _value) {
    // The clamp also keeps the value apart from the negative mark for "nothing pending": a slider
    // pulled down to 0 is a real volume and gets stored.
    pendingBGM = std::clamp(_value, 0.0f, 1.0f);
    PreviewVolume(kMusicParameter, pendingBGM);
    ShowPercent(bgmValueText, pendingBGM);
}

void SettingsManager::SliderSFX(float _value) {
    pendingSFX = std::clamp(_value, 0.0f, 1.0f);
    PreviewVolume(kSoundParameter, pendingSFX);
    ShowPercent(sfxValueText, pendingSFX);
}

// The slider's 0..1 is converted because the mixer parameter is in decibels. Only the mixer
// changes here, not the stored volume.
void SettingsManager::PreviewVolume(std::string_view parameter, float value) {
    if (AudioManager* audio = AudioManager::instance)
        audio->masterMixer->SetFloat(parameter, AudioManager::VolumeToDecibels(value));
}

// Reached from the slider's release, the closing of the panel and OnDestroy. Resetting both values
// to -1 makes a repeated call harmless, and a volume that was not moved is not written. Without an
// AudioManager the pending values are kept.
void SettingsManager::SliderReleased() {
    AudioManager* audio = AudioManager::instance;
    if (!audio) return;
    if (pendingBGM >= 0) {
        audio->ChangeBGMVolume(pendingBGM);
        LogStored("music", kMusicParameter, pendingBGM);
    }
    if (pendingSFX >= 0) {
        audio->ChangeSFXVolume(pendingSFX);
        LogStored("sound", kSoundParameter, pendingSFX);
    }
    pendingBGM = pendingSFX = -1;
}

// The level is read back from the mixer after the change, so the log sets the stored percentage
// beside what the mixer really holds.
void SettingsManager::LogStored(std::string_view what, std::string_view parameter, float value) {
    float level = 0;
    if (AudioManager::instance) AudioManager::instance->masterMixer->GetFloat(parameter, level);
    engine::LogInfo("SettingsManager: {} volume {} stored, the mixer at {:.2f} dB", what,
                    Percent(value), level);
}

// ---------------------------------------------------------------- language

void SettingsManager::AddLanguageSettingsSlot(LanguageSettingsSlot* _lst) {
    languageSettingsSlotList.emplace_back(_lst);
}

// Runs through the listener registered in Awake. The slots are weak references, so a button
// destroyed since it was added is skipped. RefreshTexts then fetches the speed's name and the
// sample line in the new language.
void SettingsManager::ChangeLanguage() {
    for (const auto& slot : languageSettingsSlotList)
        if (slot) slot->RefreshSelected();
    RefreshTexts();
}

// ---------------------------------------------------------------- files, chapters

void SettingsManager::ButtonVerifyFiles() {
    if (AddressableManager::instance)
        AddressableManager::instance->CheckGameFileIntegrity();
    else
        engine::LogError("SettingsManager: no AddressableManager; the files cannot be checked");
    // The prompt closes in both cases, also when the check could not be started.
    EnableVerifyPanel(false);
}

void SettingsManager::ButtonReplayTutorial() {
    BookDetailsManager::OverrideStartStory(kTutorialBookID, 1);
}

void SettingsManager::ButtonToLibrary() {
    if (SpineCharacterDatabase::instance) SpineCharacterDatabase::instance->ReleaseMemory();
    if (ImageDatabase::instance) ImageDatabase::instance->ReleaseMemory();
    if (!SceneController::instance) {
        engine::LogError("SettingsManager: no SceneController; cannot return to the library");
        return;
    }
    SceneController::instance->LoadScene("Library");
}

// ---------------------------------------------------------------- links

void SettingsManager::OpenURL(std::string_view url) {
    if (engine::DeviceServices* device = GetWorld().services.device) device->OpenURL(url);
}

void SettingsManager::ButtonRateUs() {
    // The gift is checked and given before GiftRateUsDone marks it as taken; the other way round
    // the check would always fail. Without a PlayerPrefManager no gift is given, but the store
    // page is still asked for.
    PlayerPrefManager* prefs = engine::Required<PlayerPrefManager>(
        "SettingsManager: no PlayerPrefManager, the rating gift is not known");
    if (prefs && !prefs->ReadGiftRateUsDone()) {
        if (DataInventory::instance) DataInventory::instance->AddGem(kRateGiftGems);
        if (ParticlePlayer::instance) ParticlePlayer::instance->PlayGemEffect(kRateGiftGems);
    }
    if (prefs) prefs->GiftRateUsDone();
    RefreshTexts();
    const engine::DeviceServices* device = GetWorld().services.device;
    // The market scheme opens the store app on Android, at the page of the given application
    // identifier.
    OpenURL("market://details?id=" + (device ? device->ApplicationIdentifier() : std::string()));
}

void SettingsManager::ButtonTwitter() {
    OpenURL(kMicroblogPage);
}

void SettingsManager::ButtonFacebook() {
    OpenURL(kSocialNetworkPage);
}

void SettingsManager::ButtonInstagram() {
    OpenURL(kPhotoSharingPage);
}

void SettingsManager::ButtonTwitterShare() {
    OpenURL(ShareUrl());
}

void SettingsManager::Email() {
    OpenURL(SupportMailUrl());
}

// Works on bytes, so a letter outside ASCII becomes several escapes: "é" is C3 A9 in UTF-8 and
// gives "%C3%A9". The cast to unsigned char matters because such bytes can be negative as plain
// char, which would spoil the hex digits.
std::string SettingsManager::FormEncode(std::string_view text) {
    std::string out;
    // Three characters per byte is the longest result, so the string never has to grow in the
    // loop.
    out.reserve(text.size() * 3);
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                           (u >= '0' && u <= '9') || c == '*' || c == '-' || c == '.' || c == '_';
        if (plain)
            out += c;
        else if (c == ' ')
            out += '+';
        else
            out += fmt::format("%{:02X}", u);
    }
    return out;
}

std::string SettingsManager::SupportMailUrl() const {
    const engine::DeviceServices* device = GetWorld().services.device;
    const std::string version = device ? device->ApplicationVersion() : std::string();
    const PlayerPrefManager* prefs = PlayerPrefManager::instance;
    // The user ID is given out with the profile; until then it is empty.
    const std::string userID = prefs ? prefs->ReadUserID() : std::string();
    const std::string subject =
        "Nimora: Customer support (Android - V" + version + ") (User:" + userID + ")";
    // A mail program reads "+" as a plus sign, so the spaces go as %20. A "+" of the
    // text itself was already %2B.
    auto encode = [](std::string_view text) {
        // For example, "a b+c" is first "a+b%2Bc" and then "a%20b%2Bc".
        std::string s = FormEncode(text);
        std::string out;
        for (char c : s) out += c == '+' ? std::string("%20") : std::string(1, c);
        return out;
    };
    // Only the values are encoded; the "?", "&" and "=" between them must stay as they are to
    // separate the fields.
    return "mailto:" + std::string(kSupportAddress) + "?subject=" + encode(subject) +
           "&body=" + encode("");
}

// This is a web query, so FormEncode's "+" for a space can stay, unlike in the mail link. The
// short link is encoded as well: its "://" becomes "%3A%2F%2F" and cannot be mistaken for part of
// the outer address.
std::string SettingsManager::ShareUrl() const {
    return std::string(kShareIntent) + "?text=" + FormEncode(kShareText) +
           "&url=" + FormEncode(kShortLink) + "&related=" + FormEncode("") +
           "&lang=" + FormEncode("en");
}
