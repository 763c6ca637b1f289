#pragma once
// Text measured with the real fonts, for the widget model's layout (canvas units:
// one unit is one pixel of a font opened at the face's size).
#include "engine-sdl/FontCache.h"
#include "engine/ui/FontMetrics.h"

namespace engine {

class SdlFontMetrics : public FontMetrics {
  public:
    explicit SdlFontMetrics(FontCache& fonts) : fonts(fonts) {}

    float Advance(std::string_view utf8, const FontFace& face) const override;
    float LineHeight(const FontFace& face) const override;
    float Ascent(const FontFace& face) const override;

  private:
    FontCache& fonts;
};

}  // namespace engine
