#pragma once
// The settings screen: a page of the library's navigation and a panel over a chapter.
// Music and sound volumes, the language list, the reading settings, the terms, the
// file check, replaying the tutorial, the way back from a chapter to the library, and
// the links out: rating the game on the store page (20 rubies the first time, shared
// with the rating prompt's gift), the support mail, the game's three social pages and
// a post about the game.
//
// A volume follows its slider at once through the mixer and is stored once, when the
// slider is let go (a drag does not write the store every frame); a volume still
// unstored when the screen closes or goes is stored then.
//
// The reading settings (a popup of their own): how fast a line is written out, from
// at once to slow, auto-play with its pause per line, the text size, a high-contrast
// dialogue box and a font for dyslexic readers, over a sample line in the look chosen.
// Each is stored as it changes and holds at once, also for the line on screen.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/core/WeakRef.h"
#include "story/ReaderLook.h"

namespace engine {
class GameObject;
class Slider;
class Text;
class Toggle;
}  // namespace engine
class LanguageSettingsSlot;

class SettingsManager : public engine::SceneSingleton<SettingsManager> {
  public:
    // Where the links go. The studio's own accounts and address.
    static constexpr std::string_view kSupportAddress = "support@moonlitstories.example";
    static constexpr std::string_view kMicroblogPage = "https://twitter.com/MoonlitStories";
    static constexpr std::string_view kSocialNetworkPage =
        "https://www.facebook.com/MoonlitStories";
    static constexpr std::string_view kPhotoSharingPage =
        "https://www.instagram.com/moonlitstories";
    static constexpr std::string_view kShareIntent = "https://twitter.com/intent/tweet";
    static constexpr std::string_view kShortLink = "https://moonlitstories.example/play";
    static constexpr std::string_view kShareText =
        "Read the hottest, steamiest stories! 💜 Play Nimora now!";
    static constexpr int32_t kRateGiftGems = 20;
    static constexpr int32_t kTutorialBookID = 99;

    // The text speeds the reading settings offer, from at once to slow, each with the
    // text-table key of its name; "Fast" is the dialogue's own speed, the one a reader
    // who never chose reads at.
    struct TextSpeed {
        std::string_view key;
        float secondsPerCharacter;
    };
    static constexpr std::array<TextSpeed, 4> kTextSpeeds = {{{"Settings_TextSpeed_Instant", 0},
                                                              {"Settings_TextSpeed_Fast", 0.005f},
                                                              {"Settings_TextSpeed_Normal", 0.025f},
                                                              {"Settings_TextSpeed_Slow", 0.05f}}};
    static constexpr size_t kDefaultTextSpeed = 1;
    // The step of kTextSpeeds nearest a stored speed.
    static size_t TextSpeedStep(float _secondsPerCharacter);
    // The auto-play pauses offered, in steps of half a second.
    static constexpr float kAutoPlayPauseStep = 0.5f;
    static constexpr float kAutoPlayPauseMin = 0.5f;
    static constexpr float kAutoPlayPauseMax = 5;

    // Editor fields; the sub-panels may be absent in a scene.
    engine::GameObject* settingsPanel = nullptr;
    engine::Slider* bgmSlider = nullptr;  // 0..1
    engine::Slider* sfxSlider = nullptr;
    engine::GameObject* termsPanel = nullptr;
    engine::GameObject* languagePanel = nullptr;
    engine::GameObject* verifyPanel = nullptr;
    engine::GameObject* readingPanel = nullptr;
    std::vector<engine::WeakRef<LanguageSettingsSlot>> languageSettingsSlotList;
    // The reading settings' controls (each may be absent): the speed slider (its steps
    // are kTextSpeeds) and its name, the auto-play switch, and the pause slider (in
    // kAutoPlayPauseStep steps) with its seconds.
    engine::Slider* textSpeedSlider = nullptr;
    engine::Text* textSpeedValueText = nullptr;
    engine::Toggle* autoPlayToggle = nullptr;
    engine::Slider* autoPlayPauseSlider = nullptr;
    engine::Text* autoPlayPauseValueText = nullptr;
    // Per size of ReaderLook::kTextSizes, what shows while it is the one chosen.
    std::vector<engine::GameObject*> textSizeSelected;
    engine::Toggle* highContrastToggle = nullptr;
    engine::Toggle* readableFontToggle = nullptr;
    // The sample line: a text box like the dialogue's and its label.
    engine::GameObject* readingPreviewBox = nullptr;
    engine::Text* readingPreviewText = nullptr;
    // What the screen shows besides (each may be absent): the volumes in percent, the
    // chosen language's name, the rating gift's badge while the gift is to be had, and
    // the version with the player's user ID.
    engine::Text* bgmValueText = nullptr;
    engine::Text* sfxValueText = nullptr;
    engine::Text* currentLanguageText = nullptr;
    engine::GameObject* rateGiftObj = nullptr;
    engine::Text* versionText = nullptr;

    // The languages of the text table, each by its own name ("Español"); index 0 is
    // the default language. Empty past the game's languages.
    static std::string_view LanguageName(int32_t _index);
    static constexpr int32_t kLanguageCount = 8;

    // Shows or hides the screen; either way the sub-panels close.
    void EnableSettingsPanel(bool _stat);
    void ButtonEnableSettings() { EnableSettingsPanel(true); }
    void ButtonCloseSettings() { EnableSettingsPanel(false); }

    // The slider moved: the volume is heard at once and stored when the slider is let
    // go (SliderReleased) or the screen closes.
    void SliderBGM(float _value);
    void SliderSFX(float _value);
    void SliderReleased();

    void ButtonTerms() { EnableSubPanel(termsPanel, true); }
    void ButtonCloseTerms() { EnableSubPanel(termsPanel, false); }
    void ButtonLanguage() { EnableSubPanel(languagePanel, true); }
    void ButtonCloseLanguage() { EnableSubPanel(languagePanel, false); }
    void AddLanguageSettingsSlot(LanguageSettingsSlot* _lst);
    // Every language button's mark follows the language now chosen.
    void ChangeLanguage();
    void ButtonReading();
    void ButtonCloseReading() { EnableSubPanel(readingPanel, false); }
    // A step of kTextSpeeds.
    void SliderTextSpeed(float _step);
    void ToggleAutoPlay(bool _on);
    // A number of kAutoPlayPauseStep.
    void SliderAutoPlayPause(float _steps);
    // One of ReaderLook::kTextSizes.
    void ButtonTextSize(int32_t _percent);
    void ToggleHighContrast(bool _on);
    void ToggleReadableFont(bool _on);
    void EnableVerifyPanel(bool _stat) { EnableSubPanel(verifyPanel, _stat); }
    void ButtonEnableVerifyFiles(bool _stat) { EnableVerifyPanel(_stat); }
    // Checks the game's downloaded files, then closes the prompt.
    void ButtonVerifyFiles();

    // Chapter 1 of the tutorial book, whatever was read last.
    void ButtonReplayTutorial();
    // From a chapter back to the library, its loaded figures and pictures let go.
    void ButtonToLibrary();
    void ButtonRateUs();
    void ButtonEmail() { Email(); }
    void ButtonTwitter();
    void ButtonFacebook();
    void ButtonInstagram();
    void ButtonTwitterShare();

    // The support mail's link: "mailto:" with the subject naming the version and the
    // player's user ID.
    std::string SupportMailUrl() const;
    std::string ShareUrl() const;
    // UTF-8 percent-encoding the way web forms send text: ASCII letters, digits and
    // *-._ stay, a space becomes "+", every other byte %XX.
    static std::string FormEncode(std::string_view text);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Email();
    // The texts that are not a text-table label of their own.
    void RefreshTexts();
    // The reading controls as stored.
    void ShowReadingSettings();
    // The sample line in the look stored, in the player's language.
    void ShowReadingPreview();
    // After a change of the look: the controls, the sample and the chapter follow it.
    void LookChanged();
    void OpenURL(std::string_view url);
    void EnableSubPanel(engine::GameObject* panel, bool stat);
    void PreviewVolume(std::string_view parameter, float value);
    void LogStored(std::string_view what, std::string_view parameter, float value);

    // Volumes moved but not stored yet (negative: nothing pending).
    float pendingBGM = -1;
    float pendingSFX = -1;
    ReaderTextBox readingPreview;
    int languageListener = 0;
};
