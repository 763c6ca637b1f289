#pragma once
// Easing curves for tweens and clip key frames. Every curve maps 0 → 0 and 1 → 1;
// Back and Elastic overshoot in between (the "pop" of a button or a badge).
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
};

// The eased value of t; t is clamped to [0, 1].
float EaseValue(Ease ease, float t);

// "linear", "inQuad", "outBack", ... (as written in clip files); nullopt when unknown.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
