/*
 * Measures text by counting code points, and supplies one shared default instance.
 */
#include "engine/ui/MonospaceFontMetrics.h"

#include "engine/ui/Utf8.h"

namespace engine {

float MonospaceFontMetrics::Advance(std::string_view utf8, const FontFace& face) const {
    return static_cast<float>(Utf8Count(utf8)) * face.size * advance;
}

}  // namespace engine

namespace engine {

const FontMetrics& BuiltInFontMetrics() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const MonospaceFontMetrics metrics;
    return metrics;
}

}  // namespace engine
