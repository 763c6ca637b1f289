#pragma once
// A skeletal figure on the interface canvas: a Skeleton on an object with a rect
// transform, playing one animation at a time (looping by default). The figure's origin
// is the rect's pivot; figure units are canvas units before the rect's scale.
//
// Everything named by a caller that the figure lacks (a skin, slot, attachment or
// animation) logs a warning naming the figure and the missing thing and changes
// nothing, so a story row with a typo never stops the story.
//
// Animations advance with the animators in the world's Animate phase, on scaled time
// × timeScale, while the behaviour is active and enabled.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimRuntime.h"
#include "engine/core/Behaviour.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/ui/Geometry.h"

namespace engine {

// One textured quad for the renderer.
struct SkeletonDrawItem {
    std::string picturePath;  // under the content folder
    // Canvas units: the picture's bottom-left, bottom-right, top-right, top-left
    // (texture (0,1), (1,1), (1,0), (0,0) with rows counted from the top).
    Vec2 corners[4];
    Color color;  // slot colour × figure colour, alpha × the canvas groups above
    std::shared_ptr<const std::string> pictureBytes = nullptr;  // see AttachmentData::pictureBytes
};

class SkeletonAnimation : public Behaviour, public AnimClient {
  public:
    // Wears the figure's initial skin in the setup pose and plays its initial
    // animation, if it names one. Null data gives an empty figure.
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data);

    Color color = Color::White();  // tints the whole figure; its alpha fades it
    float timeScale = 1;

    // Changes the skin (see Skeleton::SetSkin: slots keep their attachment names).
    void SetSkin(std::string_view name);
    void SetSlotsToSetupPose();
    // Looks the attachment up in the current skin, then the default skin; "" empties.
    void SetAttachment(std::string_view slot, std::string_view attachment);
    // Plays the animation on the one track from its start, replacing the one playing
    // (what that one keyed goes back to the setup pose first). Its first frame shows
    // at once. `loop` false holds the last frame at the end.
    void SetAnimation(std::string_view name, bool loop = true);

    // "" when none plays.
    const std::string& CurrentAnimation() const;
    const std::string& CurrentSkin() const { return skeleton.Skin().name; }
    // The attachment name the slot shows; "" when empty or there is no such slot.
    std::string SlotAttachment(std::string_view slot) const;
    // What the setup pose of the current skin puts in the slot ("" none).
    std::string SetupAttachment(std::string_view slot) const;
    // Names, in file order (slots in draw order).
    std::vector<std::string> Skins() const;
    std::vector<std::string> Animations() const;
    std::vector<std::string> Slots() const;
    // Seconds into the current animation (looping wrapped in).
    float AnimationTime() const;

    // The figure's pictures in draw order (back to front); fully transparent ones are
    // left out.
    std::vector<SkeletonDrawItem> DrawItems() const;
    // The canvas rect around every picture drawn; an empty rect at the figure's origin
    // when nothing is.
    Rect Bounds() const;

    const Skeleton& GetSkeleton() const { return skeleton; }
    const std::string& FigureName() const { return skeleton.Data().name; }

    void AnimTick(const Clock& clock) override;
    // A playing animation moves the figure and changes its face: what is drawn.
    void ReportNeeds(FrameNeeds& needs) const override;

  protected:
    void OnAttached() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // The figure → canvas transform of the object's rect transform.
    Affine2 CanvasTransform() const;
    int32_t SlotIndex(std::string_view slot) const;  // warns when missing

    Skeleton skeleton;
    const AnimationData* current = nullptr;
    bool looping = true;
    float elapsed = 0;
};

}  // namespace engine
