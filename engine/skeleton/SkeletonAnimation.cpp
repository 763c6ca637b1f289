/*
 * Plays one animation at a time on a Skeleton and turns the pose into quads in canvas units.
 * AnimTick advances `elapsed` and poses the skeleton at AnimationTime; DrawItems reads that pose,
 * places it by the object's rect transform and applies the tint, and Bounds is measured from the
 * same items. `current` is null while nothing plays, and the methods that use it test for that.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/FrameNeeds.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

template <typename T>
std::vector<std::string> NamesOf(const std::vector<T>& items) {
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const auto& item : items) names.push_back(item.name);
    return names;
}

}  // namespace

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data)
    : skeleton(std::move(data)) {
    // The skeleton has already replaced null data, so Data() can be used here. If no animation is
    // found, the figure stays in its setup pose.
    current = skeleton.Data().FindAnimation(skeleton.Data().initialAnimation);
    if (current) skeleton.Apply(*current, 0);
}

void SkeletonAnimation::OnAttached() {
    // CanvasTransform and Bounds place the figure by this rect.
    EnsureRectTransform(Object());
}

void SkeletonAnimation::OnEnable() {
    AnimRuntime::Of(GetWorld()).Register(AnimRuntime::Stage::Animators, this);
}

void SkeletonAnimation::OnDisable() {
    // Find may return null, and then there is nothing to unregister from.
    if (AnimRuntime* runtime = AnimRuntime::Find(GetWorld())) runtime->Unregister(this);
}

void SkeletonAnimation::SetSkin(std::string_view name) {
    if (!skeleton.SetSkin(name)) LogWarning("Figure '{}' has no skin '{}'", FigureName(), name);
}

void SkeletonAnimation::SetSlotsToSetupPose() {
    skeleton.SetSlotsToSetupPose();
    // The playing animation owns its slots: show its frame now, not a frame late.
    if (current) skeleton.Apply(*current, AnimationTime());
}

int32_t SkeletonAnimation::SlotIndex(std::string_view slot) const {
    int32_t index = skeleton.Data().FindSlot(slot);
    if (index < 0) LogWarning("Figure '{}' has no slot '{}'", FigureName(), slot);
    return index;
}

void SkeletonAnimation::SetAttachment(std::string_view slot, std::string_view attachment) {
    int32_t index = SlotIndex(slot);
    if (index < 0) return;
    // The change lasts until an attachment key of the playing animation puts another one in the
    // slot.
    if (!skeleton.SetAttachment(index, attachment))
        LogWarning(
            "Figure '{}' has no attachment '{}' for slot '{}' in skin '{}' or the default skin",
            FigureName(), attachment, slot, CurrentSkin());
}

void SkeletonAnimation::SetAnimation(std::string_view name, bool loop) {
    const AnimationData* next = skeleton.Data().FindAnimation(name);
    if (!next) {
        LogWarning("Figure '{}' has no animation '{}'", FigureName(), name);
        return;
    }
    // Must come before `current` changes, as it needs the old animation to know what to put back.
    // An unknown name has returned by now, leaving the old one playing. Naming the animation
    // already playing restarts it from 0.
    if (current) skeleton.ResetKeyed(*current);
    current = next;
    looping = loop;
    elapsed = 0;
    skeleton.Apply(*current, 0);
}

const std::string& SkeletonAnimation::CurrentAnimation() const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string none;
    return current ? current->name : none;
}

std::string SkeletonAnimation::SlotAttachment(std::string_view slot) const {
    // Uses FindSlot and not SlotIndex, so asking about an unknown slot logs no warning.
    int32_t index = skeleton.Data().FindSlot(slot);
    return index < 0 ? std::string() : skeleton.Slots()[index].attachmentName;
}

std::string SkeletonAnimation::SetupAttachment(std::string_view slot) const {
    // An unknown slot's negative index goes through; Skeleton::SetupAttachment answers it with "".
    return skeleton.SetupAttachment(skeleton.Data().FindSlot(slot));
}

std::vector<std::string> SkeletonAnimation::Skins() const {
    return NamesOf(skeleton.Data().skins);
}

std::vector<std::string> SkeletonAnimation::Animations() const {
    return NamesOf(skeleton.Data().animations);
}

std::vector<std::string> SkeletonAnimation::Slots() const {
    return NamesOf(skeleton.Data().slots);
}

float SkeletonAnimation::AnimationTime() const {
    // `elapsed` itself is not wrapped; LocalTime turns it into a time within the animation
    // according to `looping`.
    return current ? current->LocalTime(elapsed, looping) : 0;
}

void SkeletonAnimation::ReportNeeds(FrameNeeds& needs) const {
    if (current) needs.look.Next();
}

void SkeletonAnimation::AnimTick(const Clock& clock) {
    if (!current) return;
    // A negative timeScale counts as 0, so the figure holds still and never plays backwards. A
    // delta of 0.02 at timeScale 0.5 adds 0.01.
    elapsed += clock.deltaTime * std::max(0.0f, timeScale);
    skeleton.Apply(*current, AnimationTime());
}

Affine2 SkeletonAnimation::CanvasTransform() const {
    const RectTransform* rect = RectOf(Object());
    // Without a rect the transform is the identity, so figure units are used as canvas units.
    if (!rect) return {};
    return Affine2::FromParts(rect->WorldPosition(), rect->WorldRotation(), rect->LossyScale());
}

std::vector<SkeletonDrawItem> SkeletonAnimation::DrawItems() const {
    std::vector<SkeletonDrawItem> items;
    const auto& slots = skeleton.Slots();
    if (slots.empty()) return items;
    Color tint = color;
    // Changes a copy, so `color` keeps the caller's alpha. A figure alpha of 0.8 under a group
    // alpha of 0.5 gives 0.4, and a slot at 0.5 then draws at 0.2.
    tint.a *= CanvasGroup::AlphaOf(Object());
    // Worked out once for all slots, since each call walks the whole bone list.
    const std::vector<Affine2> bones = skeleton.BoneTransforms();
    const Affine2 toCanvas = CanvasTransform();
    for (size_t i = 0; i < slots.size(); ++i) {
        const Skeleton::SlotState& slot = slots[i];
        Color c = slot.color * tint;
        // Empty slots are skipped before AttachmentCorners, which has no picture to measure for
        // them.
        if (!slot.attachment || c.a <= 0) continue;
        SkeletonDrawItem item{slot.attachment->picture, {}, c, slot.attachment->pictureBytes};
        auto corners = skeleton.AttachmentCorners(static_cast<int32_t>(i), bones);
        // Keeps the corner order, which the item's texture coordinates depend on.
        for (int k = 0; k < 4; ++k) item.corners[k] = toCanvas.Apply(corners[k]);
        items.push_back(std::move(item));
    }
    return items;
}

Rect SkeletonAnimation::Bounds() const {
    // Built from the drawn items, so empty and fully transparent slots do not widen the rect.
    auto items = DrawItems();
    if (items.empty()) {
        const RectTransform* rect = RectOf(Object());
        Vec2 origin = rect ? rect->WorldPosition() : Vec2{};
        return {origin.x, origin.y, 0, 0};
    }
    // Starts from a real corner and not from zero, which would stretch the rect to the canvas
    // origin: corners from x 100 to 150 give 100 to 150, not 0 to 150.
    Vec2 min = items.front().corners[0], max = min;
    for (const auto& item : items)
        for (Vec2 p : item.corners) {
            min = {std::min(min.x, p.x), std::min(min.y, p.y)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y)};
        }
    return Rect::FromMinMax(min, max);
}

}  // namespace engine
