/*
 * Converts a window size to and from a line of text in the data folder; ReadWindowSize takes apart
 * the form SaveWindowSize writes.
 */
#include "app/storygame/WindowSettings.h"

#include <charconv>
#include <string_view>

#include <fmt/format.h>

namespace storygame {

namespace {

constexpr std::string_view kFile = "settings/window.txt";

// Succeeds only when all of `s` is one number, so "" and "600px" are refused; `out` counts only on
// success.
bool ReadInt(std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::optional<engine::WindowSize> ReadWindowSize(const engine::DataFolder& data) {
    std::optional<std::string> text = data.ReadAllText(kFile);
    if (!text) return std::nullopt;
    std::string_view s = *text;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
    // "600x1066" splits at index 3 into 600 and 1066.
    size_t x = s.find('x');
    engine::WindowSize size;
    if (x == std::string_view::npos || !ReadInt(s.substr(0, x), size.width) ||
        !ReadInt(s.substr(x + 1), size.height))
        return std::nullopt;
    return size;
}

bool SaveWindowSize(const engine::DataFolder& data, engine::WindowSize size) {
    return data.WriteAllText(kFile, fmt::format("{}x{}\n", size.width, size.height));
}

}  // namespace storygame
