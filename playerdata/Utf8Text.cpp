/*
 * Repairs text by walking through it: SequenceLength judges the bytes at each position, and
 * ReplaceInvalidUtf8 copies what is valid and replaces the rest, while the plain check is left to
 * the engine.
 */
#include "playerdata/Utf8Text.h"

#include <cstdint>

#include "engine/core/JsonReader.h"

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one.
size_t SequenceLength(std::string_view s, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    unsigned char c = b(0);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // The size test must come before the loop below, which would otherwise read past the end of a
    // cut-off sequence.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((b(k) & 0xC0) != 0x80) return 0;
    if (n == 1) return 1;
    // Reject overlong forms, surrogates and code points past U+10FFFF.
    uint32_t cp = n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (b(k) & 0x3Fu);
    // Example: C0 80 decodes to 0, which fits in one byte, so the two-byte form is refused.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000)) return 0;
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
    return n;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    return engine::IsValidUtf8(text);
}

std::string ReplaceInvalidUtf8(std::string_view text) {
    std::string clean;
    clean.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) {
        size_t n = SequenceLength(text, i);
        if (n == 0) {
            // Moving on by one byte means E2 82 41 gives two U+FFFD and then "A".
            clean += "\xEF\xBF\xBD";
            ++i;
        } else {
            clean.append(text.substr(i, n));
            i += n;
        }
    }
    return clean;
}
