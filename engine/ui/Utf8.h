#pragma once
// Walking UTF-8 text by code point. A malformed byte counts as one character of its
// own, so broken text never makes a walk overrun or stall.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Bytes of the code point that starts at byte i (1 for a malformed byte; 0 at the end).
size_t Utf8CharLength(std::string_view s, size_t i);
// Number of code points.
size_t Utf8Count(std::string_view s);
// Byte offset of the code point with this index (the size when past the end).
size_t Utf8Offset(std::string_view s, size_t index);
// The code point at byte i (a malformed byte reads as U+FFFD).
char32_t Utf8Decode(std::string_view s, size_t i);
void Utf8Append(std::string& out, char32_t codePoint);

}  // namespace engine
