#pragma once
// Every code point has the same advance: a fraction of the font size. Headless runs
// and tests lay text out with it (MonospaceFontMetrics(1, 1, 0.8f) makes each
// character exactly fontSize wide and each line fontSize tall).
#include "engine/ui/FontMetrics.h"

namespace engine {

class MonospaceFontMetrics : public FontMetrics {
  public:
    explicit MonospaceFontMetrics(float advancePerEm = 0.5f, float lineHeightPerEm = 1.2f,
                                  float ascentPerEm = 0.9f)
        : advance(advancePerEm), lineHeight(lineHeightPerEm), ascent(ascentPerEm) {}

    float Advance(std::string_view utf8, const FontFace& face) const override;
    float LineHeight(const FontFace& face) const override { return face.size * lineHeight; }
    float Ascent(const FontFace& face) const override { return face.size * ascent; }

  private:
    float advance, lineHeight, ascent;
};

}  // namespace engine

namespace engine {

// The metrics used when nobody supplied any (a shared, immutable instance).
const FontMetrics& BuiltInFontMetrics();

}  // namespace engine
