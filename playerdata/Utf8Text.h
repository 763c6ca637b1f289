#pragma once
// UTF-8 checks for text that comes from files: the game decodes bytes the way the
// platform's decoder does, putting U+FFFD in place of every byte that does not start
// a valid sequence.
#include <string>
#include <string_view>

bool IsValidUtf8(std::string_view text);
std::string ReplaceInvalidUtf8(std::string_view text);
