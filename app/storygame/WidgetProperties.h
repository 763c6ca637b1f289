#pragma once
// What `expect PATH PROPERTY VALUE` can read from a widget, as text:
//   text          a label's text, or an input field's text
//   active        active in the hierarchy ("true"/"false"); activeSelf: its own flag
//   interactable  a selectable's interactable (canvas groups included)
//   value         a slider's value;  isOn: a toggle's state;  focused: an input field's
//   fillAmount    an image's fill;   sprite: its picture path ("" for flat colour)
//   alpha         a canvas group's alpha, else the graphic's effective alpha
//   state         a selectable's state: Normal, Highlighted, Pressed or Disabled
//   scrollX, scrollY  a scroll view's normalized position
//   x, y, width, height  the widget's rect on the canvas (x, y: its centre)
//   childCount    the number of children
// Numbers are written with up to four decimals; `expect` compares numbers with a
// tolerance of 0.01, so "0.5" matches 0.4999.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace storygame {

std::optional<std::string> ReadWidgetProperty(engine::GameObject& widget, std::string_view property,
                                              std::string& error);
// Whether an expected text matches the actual one (numbers within 0.01).
bool PropertyMatches(std::string_view expected, std::string_view actual);

// One line of the script's "dump", fields separated by tabs:
//   Canvas/Panel/Button  active=true  interactable=false  text=Buy
// active is the object's active-in-hierarchy; interactable is a selectable's (its
// canvas groups included), or for any other widget whether its canvas groups allow
// interaction; text is a label's or input field's text, line breaks and tabs
// written as \n and \t, left out when the widget has neither.
std::string DumpLine(engine::GameObject& widget);

}  // namespace storygame
