#pragma once
// Building a path from a name that comes from data (a picture name, a book ID, a
// file listed in a catalogue) so that it cannot leave its folder.
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// root / relative when `relative` is a plain relative path of '/'-separated names.
// Refused (nullopt): empty text, an absolute path, a "." or ".." segment, an empty
// segment ("a//b", "a/"), a backslash and a NUL. Logs nothing: each caller says
// what it refused in its own words.
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root,
                                                   std::string_view relative);

}  // namespace engine
