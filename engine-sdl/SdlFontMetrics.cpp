#include "engine-sdl/SdlFontMetrics.h"

#include <SDL_ttf.h>

#include <cmath>
#include <string>

namespace engine {

namespace {
// Measures at the size asked for; scales by the tiny difference to the opened size.
float Ratio(const FontFace& face) {
    return face.size / FontCache::OpenedSize(face.size);
}
}  // namespace

float SdlFontMetrics::Advance(std::string_view utf8, const FontFace& asked) const {
    if (utf8.empty()) return 0;
    const FontFace face = fonts.Covering(asked, utf8);
    TTF_Font* font = fonts.Get(face, face.size);
    if (!font) return face.size * 0.5f * static_cast<float>(utf8.size());
    std::string text(utf8);  // SDL_ttf wants a terminated string
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w) * Ratio(face);
}

float SdlFontMetrics::LineHeight(const FontFace& face) const {
    TTF_Font* font = fonts.Get(face, face.size);
    if (!font) return face.size * 1.2f;
    return static_cast<float>(TTF_FontLineSkip(font)) * Ratio(face);
}

float SdlFontMetrics::Ascent(const FontFace& face) const {
    TTF_Font* font = fonts.Get(face, face.size);
    if (!font) return face.size * 0.9f;
    return static_cast<float>(TTF_FontAscent(font)) * Ratio(face);
}

}  // namespace engine
