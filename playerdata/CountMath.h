#pragma once
// Stored counts are 32-bit. Sums are made in 64 bits and held at the 32-bit limits, so
// a count near its limit stops there instead of wrapping to a negative balance.
#include <algorithm>
#include <cstdint>
#include <limits>

inline constexpr int64_t kCountMax = std::numeric_limits<int32_t>::max();
inline constexpr int64_t kCountMin = std::numeric_limits<int32_t>::min();

inline int32_t ClampCount(int64_t value) {
    return static_cast<int32_t>(std::clamp(value, kCountMin, kCountMax));
}

inline int32_t SaturatingAdd(int32_t count, int32_t amount) {
    return ClampCount(static_cast<int64_t>(count) + amount);
}
