#pragma once
// Lays styled runs out into lines: breaks at "\n", wraps at spaces inside a width,
// and breaks a word that is longer than a line between characters (never inside a
// UTF-8 code point). Spaces at a wrap are dropped.
//
// Positions are in unscaled canvas units measured from the top-left corner of the
// text box, y growing DOWN: a run's glyphs start at x and sit on the baseline
// `baseline` units below the box top.
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/FontMetrics.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct TextLayoutSettings {
    std::string_view font;  // transient, as in FontFace
    float fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;  // multiplies the distance between baselines
    bool wrap = true;
    float width = std::numeric_limits<float>::infinity();  // wrap width and alignment box
    TextAnchor alignment = TextAnchor::UpperLeft;          // only the horizontal part is used
};

struct LaidOutRun {
    float x = 0;
    float baseline = 0;
    float width = 0;
    int run = 0;  // index into the runs given to Layout
    std::string text;
};

struct TextLine {
    std::vector<LaidOutRun> runs;
    float top = 0;
    float height = 0;  // line height at spacing 1
    float baseline = 0;
    float width = 0;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    Vec2 size;  // widest line; top of the first line to the bottom of the last
};

class TextLayout {
  public:
    static TextLayoutResult Layout(const std::vector<TextRun>& runs,
                                   const TextLayoutSettings& settings, const FontMetrics& metrics);
    // The face a run is drawn in: the label's font, size and style with the run's
    // style applied on top.
    static FontFace FaceOf(const TextStyle& style, const TextLayoutSettings& settings);
};

}  // namespace engine
