#pragma once
// Writing text into JSON: the one escaping rule for every file the game writes.
#include <string>
#include <string_view>

namespace engine {

// Appends `text` as a JSON string literal (quotes, backslashes and control characters
// escaped). The bytes are taken as UTF-8 as they are.
void AppendJsonString(std::string& out, std::string_view text);
// `text` as a JSON string literal.
std::string JsonQuote(std::string_view text);

}  // namespace engine
