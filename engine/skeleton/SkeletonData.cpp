/*
 * Looks up parts of a figure by name and turns playing time into a time within an animation.
 * Bones, slots, skins and animations are found by scanning their lists from the front, so the
 * first match wins; attachments come from a map per slot.
 */
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>

namespace engine {

const AttachmentData* SkinData::Find(int32_t slot, std::string_view attachment) const {
    if (slot < 0 || slot >= static_cast<int32_t>(slots.size())) return nullptr;
    const auto& map = slots[slot];
    auto it = map.find(attachment);
    return it == map.end() ? nullptr : &it->second;
}

// With duration 3 and loopStart 0.4, 3.5 s gives 0.4 + fmod(3.1, 2.6) = 0.9. An empty loop span
// holds the end, as fmod by 0 would give NaN.
float AnimationData::LocalTime(float elapsed, bool looping) const {
    elapsed = std::max(0.0f, elapsed);
    if (elapsed < duration) return elapsed;
    if (!looping || !loop) return duration;
    float span = duration - loopStart;
    if (span <= 0) return duration;
    return loopStart + std::fmod(elapsed - loopStart, span);
}

namespace {

template <typename T>
int32_t IndexByName(const std::vector<T>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace

int32_t SkeletonData::FindBone(std::string_view bone) const {
    return IndexByName(bones, bone);
}

int32_t SkeletonData::FindSlot(std::string_view slot) const {
    return IndexByName(slots, slot);
}

const SkinData* SkeletonData::FindSkin(std::string_view skin) const {
    int32_t index = IndexByName(skins, skin);
    return index < 0 ? nullptr : &skins[index];
}

const AnimationData* SkeletonData::FindAnimation(std::string_view animation) const {
    int32_t index = IndexByName(animations, animation);
    return index < 0 ? nullptr : &animations[index];
}

}  // namespace engine
