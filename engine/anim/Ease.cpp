/*
 * Maps the progress between two keys onto a curve and looks curves up by name. EaseValue limits
 * the progress to 0..1 and picks a formula; the elastic ones sit in helpers of their own. The
 * curves run from 0 to 1, but Back and Elastic leave that range in between, so callers must cope
 * with results outside it.
 */
#include "engine/anim/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// The usual overshoot of the Back curves (about 10%).
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float InElastic(float t) {
    // The ends are returned as they are because the formula misses slightly: at 0 it would give
    // about -0.0005.
    if (t <= 0 || t >= 1) return t;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}

float OutElastic(float t) {
    if (t <= 0 || t >= 1) return t;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}

float InOutElastic(float t) {
    if (t <= 0 || t >= 1) return t;
    constexpr float c = 2 * kPi / 4.5f;
    // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
    if (t < 0.5f) return -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2;
    return std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The second half mirrors the first: 0.25 gives 0.125 and 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InBack:
            // Dips to about -0.1 near t = 0.42 before it rises.
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            // With u running from -1 to 0 this is InBack turned round, so it peaks at about 1.1
            // near t = 0.58.
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f)
                return (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2;
            float u = 2 * t - 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOutElastic(t);
    }
    // Reached only by a value that is none of the enumerators.
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, Ease>, 16> kNames{{
        {"linear", Ease::Linear},
        {"inQuad", Ease::InQuad},
        {"outQuad", Ease::OutQuad},
        {"inOutQuad", Ease::InOutQuad},
        {"inCubic", Ease::InCubic},
        {"outCubic", Ease::OutCubic},
        {"inOutCubic", Ease::InOutCubic},
        {"inSine", Ease::InSine},
        {"outSine", Ease::OutSine},
        {"inOutSine", Ease::InOutSine},
        {"inBack", Ease::InBack},
        {"outBack", Ease::OutBack},
        {"inOutBack", Ease::InOutBack},
        {"inElastic", Ease::InElastic},
        {"outElastic", Ease::OutElastic},
        {"inOutElastic", Ease::InOutElastic},
    }};
    // The match is exact, including case; a new curve needs a row here as well as a case in
    // EaseValue.
    for (const auto& [n, e] : kNames)
        if (n == name) return e;
    return std::nullopt;
}

}  // namespace engine
