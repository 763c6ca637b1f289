// An animation clip authored as JSON, then every track evaluated along its length.
#include "engine/anim/AnimationClipJson.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto clip = engine::ParseAnimationClip(fuzz::Bytes(data, size), "clip.json");
    if (!clip) return 0;
    const float length = clip->Length();
    for (const auto& track : clip->tracks)
        for (float time : {-1.0f, 0.0f, length * 0.5f, length, length * 2}) track.Evaluate(time);
    return 0;
}
