#pragma once
// The state of one figure: the skin it wears, what each slot shows and how each bone
// is posed. Made from shared SkeletonData; knows nothing of objects or frames
// (SkeletonAnimation drives it and reports what is missing).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/Affine2.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Skeleton {
  public:
    struct BonePose {
        Vec2 position;
        float rotation = 0;
        Vec2 scale{1, 1};
    };
    struct SlotState {
        std::string attachmentName;                  // "" empty
        const AttachmentData* attachment = nullptr;  // what it shows; null when empty
        Color color = Color::White();
    };

    // Starts in the figure's initial skin and the setup pose. Null data gives an empty
    // figure (no slots, one root bone).
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *data; }
    const std::shared_ptr<const SkeletonData>& SharedData() const { return data; }
    const SkinData& Skin() const { return *skin; }

    // Makes the skin's attachments available. Slots keep their attachment names and
    // show this skin's attachment of that name, else the default skin's, else what they
    // showed before (the setup pose comes back only through SetSlotsToSetupPose).
    // False, changing nothing, when there is no such skin.
    bool SetSkin(std::string_view name);
    // Every slot back to its setup attachment (looked up in the skin) and colour.
    void SetSlotsToSetupPose();
    void SetBonesToSetupPose();

    // The skin's attachment of that name for the slot, else the default skin's; null
    // when neither has one.
    const AttachmentData* FindAttachment(int32_t slot, std::string_view name) const;
    // Puts the named attachment in the slot; "" empties it. False, changing nothing,
    // when neither the skin nor the default skin has it.
    bool SetAttachment(int32_t slot, std::string_view name);
    // What the setup pose puts in the slot in the current skin: the setup attachment's
    // name when the skin (or the default skin) has it, else "".
    std::string SetupAttachment(int32_t slot) const;

    const std::vector<SlotState>& Slots() const { return slots; }
    const std::vector<BonePose>& Bones() const { return bones; }

    // Poses what the animation keys (bones, slot attachments, slot colours) as it is
    // `time` seconds in; the rest stays as it is.
    void Apply(const AnimationData& animation, float time);
    // Puts back the setup pose of everything the animation keys (when it stops playing,
    // so the next one starts from the setup pose and not from its leftovers).
    void ResetKeyed(const AnimationData& animation);

    // Bone space → figure space for each bone, in bone order.
    std::vector<Affine2> BoneTransforms() const;
    // The corners of a slot's picture in figure space (bottom-left, bottom-right,
    // top-right, top-left of the picture), given BoneTransforms().
    std::array<Vec2, 4> AttachmentCorners(int32_t slot, const std::vector<Affine2>& bones) const;

  private:
    void Show(int32_t slot, std::string_view name, const AttachmentData* attachment);
    void ResetSlot(int32_t slot);

    std::shared_ptr<const SkeletonData> data;
    const SkinData* skin = nullptr;
    std::vector<BonePose> bones;
    std::vector<SlotState> slots;
};

}  // namespace engine
