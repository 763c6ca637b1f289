/*
 * Converts between decibels and linear gain; for example, -20 dB is a gain of 0.1.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

float DecibelsToGain(float decibels) {
    if (std::isnan(decibels)) return 0;
    float db = std::clamp(decibels, kSilentDecibels, kFullDecibels);
    if (db <= kSilentDecibels) return 0;
    return std::pow(10.0f, db / 20.0f);
}

float GainToDecibels(float gain) {
    // Written as a negation so that NaN also counts as silent.
    if (!(gain > 0)) return kSilentDecibels;
    if (gain >= 1) return kFullDecibels;
    return std::max(kSilentDecibels, 20.0f * std::log10(gain));
}

}  // namespace engine
