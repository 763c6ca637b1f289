#pragma once
// The widget gallery: every kind of widget the game uses, in the game's look, on one
// portrait screen (`storygame --scene gallery`). It doubles as the end-to-end test's
// stage, so these object paths (from the scene root) are stable:
//
//   Canvas/Header/Title                    "Widget Gallery"
//   Canvas/Buttons/TapMe                   each tap updates Canvas/Buttons/TapCount
//   Canvas/Buttons/TapCount                "Not tapped yet", then "Tapped N time(s)"
//   Canvas/Buttons/Pressed                 shows the pressed look
//   Canvas/Buttons/Disabled                not interactable
//   Canvas/Buttons/Premium                 the gold one, with a gem price
//   Canvas/Controls/Slider                 0..100, shown by Canvas/Controls/SliderValue ("50%");
//                                          sets the music level
//   Canvas/Controls/Toggle                 on/off, shown by Canvas/Controls/ToggleState ("On");
//                                          pauses the music
//   Canvas/Controls/Field                  the name field (children Text, Placeholder);
//                                          Canvas/Controls/Echo says "Hello, NAME!"
//   Canvas/Pages/View                      the paged story cards (swipe left or right);
//   Canvas/Pages/View/Viewport/Content/Page1..Page3, Canvas/Pages/Dots/Dot1..Dot3,
//   Canvas/Pages/PageLabel                 "Page N of 3"
//   Canvas/Text/RichText                   every rich-text tag
//   Canvas/Text/Languages                  Cyrillic and accented letters
//   Canvas/Text/Paragraph                  a long wrapped paragraph
//   Canvas/Effects/Fader                   a canvas group fading in and out for ever
//   Canvas/Effects/Heart/Fill              the heart gauge filling and emptying
//   Canvas/Effects/Burst                   fires the particles of Canvas/Effects/Sparkles
//   Canvas/Audio                           the music and the click and pop sounds
#include <string_view>

#include "engine/core/GameObject.h"

namespace scenes {

inline constexpr std::string_view kGallerySceneName = "gallery";

void BuildGalleryScene(engine::GameObject& root);

}  // namespace scenes
