#pragma once
// How wide and tall text is, for layout. The window layer supplies metrics of the
// real fonts (UiRuntime::SetFontMetrics); without a window the UI runtime uses
// MonospaceFontMetrics, so layout is the same on every machine.
#include <string_view>

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// One font at one size and style. The font name is transient: do not keep it.
struct FontFace {
    std::string_view font;  // content path of the font file; "" is the default font
    float size = 14;        // pixels (canvas units)
    bool bold = false;
    bool italic = false;
};

class FontMetrics {
  public:
    virtual ~FontMetrics() = default;
    // Advance width of a UTF-8 string, canvas units.
    virtual float Advance(std::string_view utf8, const FontFace& face) const = 0;
    // Distance between the baselines of two lines at line spacing 1.
    virtual float LineHeight(const FontFace& face) const = 0;
    // Distance from the top of a line to its baseline.
    virtual float Ascent(const FontFace& face) const = 0;
};

}  // namespace engine
