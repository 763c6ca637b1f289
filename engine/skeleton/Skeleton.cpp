/*
 * Keeps the pose of one figure and works out where its pictures lie. The setup pose in the shared
 * data is the base: Apply writes sampled values relative to it or over it, and ResetKeyed takes
 * them back. BoneTransforms then chains the bone poses into figure space, and AttachmentCorners
 * uses that result to place a slot's picture. `bones` and `slots` run parallel to the lists in the
 * data, so one index serves both.
 */
#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

// The timeline's value at `time`; keys are sorted and there is at least one.
template <typename T>
T Sample(const std::vector<TimelineKey<T>>& keys, float time) {
    // Besides holding the first value, this ensures that `time` is past the first key in the loop,
    // so `t` is never negative.
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const auto& from = keys[i];
        const auto& to = keys[i + 1];
        // Finds the first key later than `time`. A time exactly on a key therefore starts the
        // segment after it, and of two keys at the same time the later one wins.
        if (time >= to.time) continue;
        float span = to.time - from.time;
        // For keys at 0 and 2 and time 0.5, `t` is 0.25 before the earlier key's easing shapes it.
        float t = span > 0 ? (time - from.time) / span : 1.0f;
        return Lerp(from.value, to.value, EaseValue(from.ease, t));
    }
    return keys.back().value;
}

// The last attachment key at or before `time`; null before the first.
const AttachmentKey* KeyAt(const std::vector<AttachmentKey>& keys, float time) {
    const AttachmentKey* found = nullptr;
    for (const auto& key : keys) {
        if (key.time > time) break;
        found = &key;
    }
    return found;
}

// Replaces null data with a minimal figure, so `data` is never null after construction and there
// is a default skin to fall back on.
std::shared_ptr<const SkeletonData> OrEmpty(std::shared_ptr<const SkeletonData> data) {
    if (data) return data;
    auto empty = std::make_shared<SkeletonData>();
    empty->bones.emplace_back().name = "root";
    empty->skins.emplace_back().name = "default";
    return empty;
}

}  // namespace

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> d) : data(OrEmpty(std::move(d))) {
    // The skin must be set before the slots are reset, because ResetSlot looks attachments up
    // through it.
    skin = data->FindSkin(data->initialSkin);
    if (!skin) skin = &data->DefaultSkin();
    bones.resize(data->bones.size());
    slots.resize(data->slots.size());
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

bool Skeleton::SetSkin(std::string_view name) {
    const SkinData* next = data->FindSkin(name);
    if (!next) return false;
    // Switched before the loop, since FindAttachment reads `skin`.
    skin = next;
    for (size_t i = 0; i < slots.size(); ++i) {
        SlotState& slot = slots[i];
        if (slot.attachmentName.empty()) continue;
        if (const AttachmentData* a = FindAttachment(static_cast<int32_t>(i), slot.attachmentName))
            slot.attachment = a;
    }
    return true;
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < slots.size(); ++i) ResetSlot(static_cast<int32_t>(i));
}

// The caller must pass a valid index. A setup attachment that neither skin has leaves the slot
// empty, in name as well as pointer.
void Skeleton::ResetSlot(int32_t slot) {
    const SlotData& setup = data->slots[slot];
    slots[slot].color = setup.color;
    const AttachmentData* a =
        setup.attachment.empty() ? nullptr : FindAttachment(slot, setup.attachment);
    Show(slot, a ? std::string_view(setup.attachment) : std::string_view(), a);
}

void Skeleton::SetBonesToSetupPose() {
    for (size_t i = 0; i < bones.size(); ++i) {
        const BoneData& setup = data->bones[i];
        bones[i] = {setup.position, setup.rotation, setup.scale};
    }
}

const AttachmentData* Skeleton::FindAttachment(int32_t slot, std::string_view name) const {
    if (const AttachmentData* a = skin->Find(slot, name)) return a;
    return data->DefaultSkin().Find(slot, name);
}

bool Skeleton::SetAttachment(int32_t slot, std::string_view name) {
    if (slot < 0 || slot >= static_cast<int32_t>(slots.size())) return false;
    if (name.empty()) {
        Show(slot, {}, nullptr);
        return true;
    }
    const AttachmentData* a = FindAttachment(slot, name);
    if (!a) return false;
    Show(slot, name, a);
    return true;
}

// Name and pointer are set together: the name is empty exactly when the pointer is null. SetSkin
// relies on this when it skips slots without a name.
void Skeleton::Show(int32_t slot, std::string_view name, const AttachmentData* attachment) {
    slots[slot].attachmentName = std::string(name);
    slots[slot].attachment = attachment;
}

std::string Skeleton::SetupAttachment(int32_t slot) const {
    // A negative index is allowed, so the result of a failed slot search can be passed straight
    // in.
    if (slot < 0 || slot >= static_cast<int32_t>(slots.size())) return {};
    const std::string& name = data->slots[slot].attachment;
    return !name.empty() && FindAttachment(slot, name) ? name : std::string();
}

void Skeleton::Apply(const AnimationData& animation, float time) {
    for (const BoneTimeline& t : animation.bones) {
        const BoneData& setup = data->bones[t.bone];
        BonePose& pose = bones[t.bone];
        // Bone keys are relative to the setup pose, not to the current one, so applying the same
        // time twice does not add up. A setup rotation of 30 with a sampled 15 gives 45 each time.
        // Slot colours below are absolute.
        if (!t.rotate.empty()) pose.rotation = setup.rotation + Sample(t.rotate, time);
        if (!t.translate.empty()) pose.position = setup.position + Sample(t.translate, time);
        if (!t.scale.empty()) pose.scale = setup.scale * Sample(t.scale, time);
    }
    for (const SlotTimeline& t : animation.slots) {
        if (!t.color.empty()) slots[t.slot].color = Sample(t.color, time);
        const AttachmentKey* key = KeyAt(t.attachment, time);
        // The key in force is compared on each call, so an attachment set by hand gives way to it
        // at the next Apply. A key with an empty name empties the slot.
        if (!key || key->name == slots[t.slot].attachmentName) continue;
        // A skin without that attachment keeps what the slot shows.
        SetAttachment(t.slot, key->name);
    }
}

void Skeleton::ResetKeyed(const AnimationData& animation) {
    for (const BoneTimeline& t : animation.bones) {
        const BoneData& setup = data->bones[t.bone];
        // Resets the whole bone pose, even if only one of its parts was keyed.
        bones[t.bone] = {setup.position, setup.rotation, setup.scale};
    }
    for (const SlotTimeline& t : animation.slots) {
        if (!t.color.empty()) slots[t.slot].color = data->slots[t.slot].color;
        if (!t.attachment.empty()) {
            // ResetSlot also resets the colour. Saving it here lets a colour that this animation
            // does not key survive.
            Color keep = slots[t.slot].color;
            ResetSlot(t.slot);
            slots[t.slot].color = keep;
        }
    }
}

std::vector<Affine2> Skeleton::BoneTransforms() const {
    std::vector<Affine2> world(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        Affine2 local = Affine2::FromParts(bones[i].position, bones[i].rotation, bones[i].scale);
        int32_t parent = data->bones[i].parent;
        // Parents come earlier in the list, so theirs is already done.
        world[i] = parent >= 0 ? world[parent] * local : local;
    }
    return world;
}

std::array<Vec2, 4> Skeleton::AttachmentCorners(int32_t slot,
                                                const std::vector<Affine2>& boneTransforms) const {
    const AttachmentData* a = slots[slot].attachment;
    if (!a) return {};
    // The right-hand transform applies first: attachment to bone, then bone to figure. Scale stays
    // 1 because the size is already in the corners below.
    Affine2 place = boneTransforms[data->slots[slot].bone] *
                    Affine2::FromParts(a->position, a->rotation, {1, 1});
    // The pivot is a fraction of the size and lands on the origin: size 100 × 40 with pivot (0.5,
    // 0.5) spans (-50, -20) to (50, 20).
    Vec2 min = a->size * a->pivot * -1.0f;
    Vec2 max = min + a->size;
    return {place.Apply(min), place.Apply({max.x, min.y}), place.Apply(max),
            place.Apply({min.x, max.y})};
}

}  // namespace engine
