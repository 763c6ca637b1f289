#pragma once
// The scene that plays one chapter: stage, dialogue box with name tag, tutor box,
// cinematic text, the full-screen next button and the chapter-end panel.
//
// Widget paths (for scripted input and tests):
//   Canvas/NextButton                     tap to advance
//   Canvas/Dialogue/Box/Text, .../NameTag/Name, .../Think
//   Canvas/TutorBox/Title, Canvas/TutorBox/Content
//   Canvas/Cinematic
//   Canvas/ChapterEnd/Panel/Title, .../Content, .../Bonus/Watch, .../NoAd, .../Collected,
//   Canvas/ChapterEnd/Panel/Continue
//   Canvas/RateUs/Modal/Panel/Stars, .../Rate, .../NotNow (after chapter 1)
//   Canvas/ChapterError/Panel/Message, Canvas/ChapterError/Panel/Back
#include <string_view>

#include "engine/core/GameObject.h"

namespace scenes {

inline constexpr std::string_view kGameplaySceneName = "Gameplay";

void BuildGameplayScene(engine::GameObject& root);

}  // namespace scenes
