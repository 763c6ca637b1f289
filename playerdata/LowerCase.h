#pragma once
// The game's one lower-casing rule for keys, names, tags and command words.
#include <string>
#include <string_view>

#include "engine/core/TextCase.h"

inline std::string ToLowerText(std::string_view text) {
    return engine::ToLowerUtf8(text);
}
