// A figure file: loaded, then every skin worn and every animation posed along its
// length, as the stage does with a figure.
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto figure = engine::LoadSkeletonData(fuzz::Bytes(data, size), "figure.skel.json");
    if (!figure) return 0;
    engine::Skeleton skeleton(figure);
    for (const auto& skin : figure->skins) {
        skeleton.SetSkin(skin.name);
        skeleton.SetSlotsToSetupPose();
    }
    for (const auto& animation : figure->animations) {
        for (float elapsed : {0.0f, 0.3f, animation.duration, animation.duration * 2.5f}) {
            skeleton.Apply(animation, animation.LocalTime(elapsed, true));
            skeleton.Apply(animation, animation.LocalTime(elapsed, false));
        }
        std::vector<engine::Affine2> bones = skeleton.BoneTransforms();
        for (int32_t slot = 0; slot < static_cast<int32_t>(figure->slots.size()); ++slot)
            skeleton.AttachmentCorners(slot, bones);
        skeleton.ResetKeyed(animation);
    }
    return 0;
}
