#pragma once
// Reads an AnimationClip from JSON text, for clips authored outside the code:
//
//   {"name": "Pop", "length": 0.5, "loop": false,
//    "tracks": [{"path": "Badge", "property": "localScale",
//                "keys": [{"time": 0, "value": [0, 0], "ease": "outBack"},
//                         {"time": 0.3, "value": [1, 1]}]}]}
//
// A value is a number, true/false, [x, y] or [r, g, b, a]; "ease" (default "linear")
// shapes the way to the next key. Property and ease names are those of
// AnimPropertyName and EaseFromName. Bad input logs an error naming `source` and
// gives nullopt.
#include <optional>
#include <string_view>

#include "engine/anim/AnimationClip.h"

namespace engine {

std::optional<AnimationClip> ParseAnimationClip(std::string_view json, std::string_view source);

}  // namespace engine
