#pragma once
// Lower-casing for every name, tag and word the game compares case-insensitively:
// Unicode-aware (root locale), with a fast path for plain ASCII.
#include <string>
#include <string_view>

namespace engine {

std::string ToLowerUtf8(std::string_view text);

}  // namespace engine
