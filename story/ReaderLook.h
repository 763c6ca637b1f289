#pragma once
// How the reader wants the story's text to look: its size (100, 125 or 150 percent), a
// high-contrast dialogue box and a font made for dyslexic readers, as the settings
// store them. The presenters keep their story labels as ReaderLabels and their text
// boxes as ReaderTextBoxes, which remember how the scene built them and restyle from
// there; the settings tell the scene with ApplyReaderLookToScene when the look changes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/WeakRef.h"
#include "engine/ui/Geometry.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

struct ReaderLook {
    static constexpr std::array<int32_t, 3> kTextSizes = {100, 125, 150};
    // The role of the readable font in Fonts/fonts.json (OpenDyslexic, from Debian's
    // fonts-opendyslexic); the body font stands in when it is not installed.
    static constexpr std::string_view kReadableFont = "readable";
    // The high-contrast box: near black under white text.
    static constexpr engine::Color kContrastBox{0.05f, 0.04f, 0.07f, 1};
    static constexpr engine::Color kContrastText{1, 1, 1, 1};

    int32_t textSize = 100;
    bool highContrast = false;
    bool readableFont = false;

    float Scale() const { return static_cast<float>(textSize) / 100; }
    // As stored (the defaults when there is no save store).
    static ReaderLook Stored();
    bool operator==(const ReaderLook&) const = default;
};

// Every presenter of the running scene takes the stored look (the settings call this
// after a change, so it holds for the line on screen too).
void ApplyReaderLookToScene();

// A label of the story's text: its size grows with the look and it takes the readable
// font; in a high-contrast box (`inContrastBox`) its colour turns light. With
// `shrinkToFit` the grown text gets smaller again where its box cannot hold it, so
// nothing is cut (the choice buttons, whose size is fixed).
class ReaderLabel {
  public:
    ReaderLabel() = default;
    // Remembers the label's size, font and colour as the scene built them.
    explicit ReaderLabel(engine::Text* label, bool shrinkToFit = false);
    void Apply(const ReaderLook& look, bool inContrastBox = false) const;
    engine::Text* Label() const { return label.Get(); }

  private:
    engine::WeakRef<engine::Text> label;
    int32_t baseSize = 0;
    std::string baseFont;
    engine::Color baseColor;
    bool shrinkToFit = false;
};

// A box of the story's text (the dialogue box, the tutor box, the settings' preview):
// the label inside it is a ReaderLabel, the box grows upward (its bottom edge kept) to
// hold the whole of the text it was fitted to, and in high contrast it goes dark. The
// box and the label are placed by their top-left corners (the scene's AddBox).
class ReaderTextBox {
  public:
    ReaderTextBox() = default;
    // Remembers the box (its picture may be null) and its label as the scene built them.
    ReaderTextBox(engine::RectTransform* box, engine::Image* picture, engine::Text* label);
    // Restyles to the look and fits the last text again.
    void Apply(const ReaderLook& look);
    // Sizes the box for `text` (the whole line, before it is written out). It grows by at
    // most maxGrowth; a text that still does not fit is made smaller until it does.
    void Fit(std::string_view text);
    // How much taller than built the box is now.
    float Growth() const { return growth; }
    float maxGrowth = 1000;

  private:
    engine::WeakRef<engine::RectTransform> box;
    engine::WeakRef<engine::Image> picture;
    ReaderLabel label;
    engine::Color baseBoxColor;
    float baseBoxY = 0, baseBoxH = 0, baseLabelH = 0;
    ReaderLook look;
    std::string fitted;
    float growth = 0;
};
