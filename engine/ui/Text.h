#pragma once
// A label. Rich-text tags (RichText.h) style parts of it when richText is on.
//
// Metrics: a label measures with SetMetrics' metrics when given, else with the
// world's UI runtime metrics (UiRuntime::SetFontMetrics, set by the window layer),
// else with a built-in MonospaceFontMetrics.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/FontMetrics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic, public ILayoutElement {
  public:
    std::string text;
    std::string font;  // content path of the font file; "" is the default font
    int32_t fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;  // drop lines that do not fit
    // Shrinks (or grows) the font size within the range until the text fits the rect.
    bool bestFit = false;
    int32_t resizeTextMinSize = 10;
    int32_t resizeTextMaxSize = 40;

    // Metrics used by this label only (null: the runtime's). Not owned.
    void SetMetrics(const FontMetrics* metrics) { overrideMetrics = metrics; }
    const FontMetrics& Metrics() const;

    // The styled runs of the text (one plain run when richText is off).
    const std::vector<TextRun>& Runs() const;
    // The lines inside the current rect, cached until an input changes: wrapping,
    // truncation and best fit applied, and positioned by alignment. Coordinates are
    // unscaled units from the rect's top-left corner, y down (see TextLayout.h); the
    // renderer multiplies by the rect's LossyScale.
    const TextLayoutResult& Layout() const;
    // The font size the layout used (differs from fontSize under best fit).
    float FontSizeUsed() const;
    // Changes, to a value no label had before, each time Layout is made again: a
    // drawing of the label can be kept while it stays the same.
    uint64_t LayoutVersion() const { return layoutVersion; }
    // The layout settings for a box width (what Layout uses, at fontSize).
    TextLayoutSettings Settings(float width, float size) const;

    float preferredWidth() const;   // the widest line without wrapping
    float preferredHeight() const;  // all lines, wrapped at the current width

    // Layout: the preferred width and height above.
    float MinSize(int) const override { return 0; }
    float PreferredSize(int axis) const override {
        return axis == 0 ? preferredWidth() : preferredHeight();
    }

  private:
    // Everything a measurement reads, copied when it was made. `box` is what the
    // measurement was made in: the rect's size for Layout, (width, 0) for the
    // preferred height, nothing for the preferred width.
    struct Inputs {
        std::string text;
        std::string font;
        int32_t fontSize = 0;
        FontStyle fontStyle = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool richText = false;
        float lineSpacing = 0;
        HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
        VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
        bool bestFit = false;
        int32_t minSize = 0, maxSize = 0;
        Vec2 box;
        const FontMetrics* metrics = nullptr;
    };
    // A measurement kept until an input changes; labels are measured by the layout
    // and drawn every frame, and the text rarely changes.
    struct Measured {
        bool valid = false;
        Inputs inputs;
    };
    // Whether the fields and box are still those the measurement was made with; the
    // comparison copies nothing.
    bool Unchanged(const Measured& m, Vec2 box) const;
    void Remember(Measured& m, Vec2 box) const;
    TextLayoutResult LayoutAt(float size, Vec2 box) const;
    bool Fits(const TextLayoutResult& layout, Vec2 box) const;

    const FontMetrics* overrideMetrics = nullptr;
    mutable std::string runsText;
    mutable bool runsRich = true;
    mutable bool runsValid = false;
    mutable std::vector<TextRun> runs;
    mutable Measured layoutMeasured;
    mutable TextLayoutResult layout;
    mutable uint64_t layoutVersion = 0;
    mutable Measured widthMeasured, heightMeasured;
    mutable float width = 0, height = 0;
    mutable float sizeUsed = 0;
};

}  // namespace engine
