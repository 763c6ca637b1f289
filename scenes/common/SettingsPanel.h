#pragma once
// The settings screen, the same in the library (a page of its navigation) and over a
// chapter (a panel the top bar's settings button opens, with a close button and the
// way back to the library). Its language list, reading settings, terms and file check
// open as popups over the whole screen.
//
// Widget paths, under the screen (Canvas/Pages/Settings in the library,
// Canvas/Settings over a chapter):
//   Volume/Music/Slider, Volume/Music/Value, Volume/Sound/Slider, Volume/Sound/Value
//   Options/Language (Options/Language/Current: the language's name), Options/Reading,
//   Options/Tutorial,
//   Options/RateUs (Options/RateUs/Gift: the gift's badge), Options/Support,
//   Options/Terms, Options/Verify, Options/ToLibrary (chapter only)
//   Social/Microblog, Social/SocialNetwork, Social/PhotoSharing, Social/Share
//   Footer (version and user ID), Close (chapter only)
// and the popups, under the canvas:
//   Canvas/SettingsLanguage/Panel/Languages/Language0 ... Language7 (each with "Mark"),
//   Canvas/SettingsLanguage/Panel/Close, Canvas/SettingsTerms/Panel/Close,
//   Canvas/SettingsVerify/Panel/Check, Canvas/SettingsVerify/Panel/Cancel,
//   Canvas/SettingsReading/Panel/Card/TextSpeedSlider (TextSpeed/Value: the speed's
//   name), .../Card/AutoPlaySwitch, .../Card/AutoPlayPauseSlider (AutoPlayPause/Value),
//   Canvas/SettingsReading/Panel/Close
#include "engine/core/GameObject.h"

class SettingsManager;

namespace scenes {

enum class SettingsPlace { Library, Chapter };

// Builds the screen (hidden) under `parent` and its popups under `canvas`, and gives
// the manager its fields. Returns the screen.
engine::GameObject* BuildSettingsPanel(engine::GameObject& parent, engine::GameObject& canvas,
                                       SettingsManager& settings, SettingsPlace place);

}  // namespace scenes
