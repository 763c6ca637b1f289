#pragma once
// Marked-up label text split into styled runs. Tags:
//   <b> <i> <s> (strike-through) <u> (underline)   <size=N>
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=red> (names: see ParseColorValue)
// Tags nest; each closing tag ends the latest open tag of its name. A tag that is
// unknown, malformed, or has no partner is kept as literal text, as authors expect.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Geometry.h"

namespace engine {

struct TextStyle {
    std::optional<Color> color;  // none: the label's colour
    std::optional<float> size;   // none: the label's font size
    bool bold = false;
    bool italic = false;
    bool strikethrough = false;
    bool underline = false;
    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::string text;
    TextStyle style;
    bool operator==(const TextRun&) const = default;
};

// Runs of the marked-up text; adjacent text of one style is one run. Empty text
// gives no runs.
std::vector<TextRun> ParseRichText(std::string_view text);
// The text as one unstyled run (labels with richText off).
std::vector<TextRun> PlainTextRuns(std::string_view text);
// "#RRGGBB", "#RRGGBBAA" or a name: aqua, black, blue, brown, cyan, darkblue,
// fuchsia, green, grey, gray, lightblue, lime, magenta, maroon, navy, olive, orange,
// purple, red, silver, teal, white, yellow. Case-insensitive; nullopt otherwise.
std::optional<Color> ParseColorValue(std::string_view value);

}  // namespace engine
