/*
 * Walks, decodes and writes UTF-8. Utf8CharLength decides where each character ends, and counting,
 * offsets and decoding all step by its answer, so they agree on malformed text. It returns at
 * least 1 before the end of the text, which keeps the loops moving.
 */
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

size_t Utf8CharLength(std::string_view s, size_t i) {
    if (i >= s.size()) return 0;
    auto lead = static_cast<unsigned char>(s[i]);
    size_t length = 1;
    // C0, C1 and F5 upwards cannot start a valid sequence, so they keep length 1, as do stray
    // continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    // A sequence cut off by the end of the text counts its lead byte alone.
    if (i + length > s.size()) return 1;
    for (size_t k = 1; k < length; ++k)
        if (!IsContinuation(static_cast<unsigned char>(s[i + k]))) return 1;
    return length;
}

size_t Utf8Count(std::string_view s) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); i += Utf8CharLength(s, i)) ++count;
    return count;
}

size_t Utf8Offset(std::string_view s, size_t index) {
    size_t i = 0;
    for (size_t n = 0; n < index && i < s.size(); ++n) i += Utf8CharLength(s, i);
    return i;
}

char32_t Utf8Decode(std::string_view s, size_t i) {
    size_t length = Utf8CharLength(s, i);
    if (length == 0) return 0;
    auto b = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k])); };
    switch (length) {
        case 2:
            // C3 A9 gives (3 << 6) | 0x29, which is U+00E9.
            return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3:
            return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        case 4:
            return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) |
                   (b(3) & 0x3F);
        default:
            return b(0) < 0x80 ? b(0) : 0xFFFD;
    }
}

void Utf8Append(std::string& out, char32_t cp) {
    // Surrogates and values above the Unicode range have no UTF-8 form, so the replacement
    // character is written instead.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace engine
