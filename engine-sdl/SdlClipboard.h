#pragma once
// The desktop's clipboard through SDL (the window must be open: SDL's video holds it).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// False when SDL refuses (no video subsystem).
bool SetSystemClipboard(std::string_view text);
// Nullopt when SDL has no clipboard to read.
std::optional<std::string> SystemClipboard();

}  // namespace engine
