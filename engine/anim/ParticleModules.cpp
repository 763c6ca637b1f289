/*
 * Turns the settings structs into values: random picks between bounds, colours and numbers at a
 * point of a particle's life, and reads and writes in the burst list. Gradient and Curve share one
 * key search, which needs keys in rising time order and holds the first or last value outside
 * them. Equal bounds draw no random number, so widening a constant into a range shifts each later
 * draw from the same generator.
 */
#include "engine/anim/ParticleModules.h"

#include <algorithm>

#include "engine/anim/ParticleRandom.h"

namespace engine {

namespace {

// Finds the pair of keys around t and blends their values with `mix`.
template <typename Key, typename Value, typename Mix>
Value EvaluateKeys(const std::vector<Key>& keys, float t, Value none, Value Key::*member, Mix mix) {
    if (keys.empty()) return none;
    if (t <= keys.front().time) return keys.front().*member;
    for (size_t i = 1; i < keys.size(); ++i) {
        // Keys at 0.2 and 0.6 with t = 0.3 blend at 0.1 / 0.4, a quarter of the way.
        if (t > keys[i].time) continue;
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        float span = b.time - a.time;
        return span > 0 ? mix(a.*member, b.*member, (t - a.time) / span) : b.*member;
    }
    return keys.back().*member;
}

}  // namespace

float MinMax::Pick(ParticleRandom& random) const {
    return min == max ? min : random.Range(min, max);
}

Color MinMaxColor::Pick(ParticleRandom& random) const {
    return min == max ? min : Lerp(min, max, random.Value());
}

Color Gradient::Evaluate(float t) const {
    return EvaluateKeys(keys, t, Color::White(), &GradientKey::color,
                        [](const Color& a, const Color& b, float u) { return Lerp(a, b, u); });
}

float Curve::Evaluate(float t) const {
    return EvaluateKeys(keys, t, 1.0f, &CurveKey::value,
                        [](float a, float b, float u) { return a + (b - a) * u; });
}

void EmissionModule::SetBurst(int32_t index, const Burst& burst) {
    if (index < 0) return;
    if (index >= burstCount()) {
        // A default Burst has count 30; the filler needs 0 so that FireBursts skips it.
        Burst empty;
        empty.count = 0;
        bursts.resize(static_cast<size_t>(index) + 1, empty);
    }
    bursts[index] = burst;
}

Burst EmissionModule::GetBurst(int32_t index) const {
    if (index >= 0 && index < burstCount()) return bursts[index];
    Burst empty;
    empty.count = 0;
    return empty;
}

}  // namespace engine
