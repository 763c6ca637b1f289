#pragma once
// Interface texts of the library screens, read from the text table in the player's
// language (the key itself when no table is loaded, so a screen never goes blank).
#include <cstdint>
#include <string>
#include <string_view>

std::string ReadUiText(std::string_view key);
// The text with every "{0}" replaced by the number ("Chapter {0}" → "Chapter 3").
std::string ReadUiText(std::string_view key, int32_t value);
// `text` with every `placeholder` ("{0}") replaced by `value`.
std::string FillPlaceholder(std::string text, std::string_view placeholder, std::string_view value);
