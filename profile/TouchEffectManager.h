#pragma once
// The touch effect that follows the player's finger on every screen: a burst where the
// finger lands, sparks and a ribbon while it moves. One persistent object holds the
// catalogue of effects (content/Profile/toucheffects.json), shows the equipped one
// under the finger, and buys and equips effects. Effect 0 is everyone's.
//
// Every new copy becomes `instance` (the one manager that replaces rather than
// refuses); the copy it replaced hides its effect and removes itself on its next
// frame, so one effect follows the finger.
//
// The effect is drawn on its own canvas above every screen (the loading screen and the
// stand-ins' ad and payment sheets included); it has no graphics, so touches go
// through it. A touch's position is already a canvas position, so no camera
// conversion is needed: `targetPosition` is where the finger was last.
//
// The equipped effect is stored under "CurrentTouchEffect" (0 when never set), in the
// preference store only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Geometry.h"
#include "profile/ProfileContent.h"

namespace engine {
class GameObject;
class ParticleSystem;
class TrailRenderer;
}  // namespace engine

class TouchEffectManager : public engine::ReplacingSingleton<TouchEffectManager> {
  public:
    static constexpr std::string_view kCurrentTouchEffectKey = "CurrentTouchEffect";
    static constexpr int32_t kFreeTouchEffect = 0;
    static constexpr int kTouchEffectSortingOrder = 2000;

    struct touchEffect {
        std::string touchEffectName;  // text key of the name shown in the list
        bool touchEffectActive = false;
        int32_t touchEffectID = 0;
        int32_t touchEffectCost = 0;
        engine::WeakRef<engine::GameObject> touchEffectPos;
        engine::WeakRef<engine::ParticleSystem> touchEffectTap;
        engine::WeakRef<engine::ParticleSystem> touchEffectTrail;
        engine::WeakRef<engine::TrailRenderer> touchEffectTrailRenderer;
        std::string texture;  // the particle picture and its colour, for the list's icon
        engine::Color tint = engine::Color::White();
    };

    // The objects of the effect now enabled.
    engine::WeakRef<engine::GameObject> touchEffectPos;
    engine::WeakRef<engine::ParticleSystem> touchEffectTap;
    engine::WeakRef<engine::ParticleSystem> touchEffectTrail;
    engine::WeakRef<engine::TrailRenderer> touchEffectTrailRenderer;
    engine::Vec2 targetPosition;
    std::vector<touchEffect> touchEffectList;

    // First record with the ID; when none, a warning and false, "" or 0.
    bool ReadTouchEffectActive(int32_t _touchEffectID) const;
    std::string ReadTouchEffectName(int32_t _touchEffectID) const;
    int32_t ReadTouchEffectCost(int32_t _touchEffectID) const;
    int32_t ReadTouchEffectListCount() const {
        return static_cast<int32_t>(touchEffectList.size());
    }
    // The stored equipped effect.
    int32_t ReadCurrentTouchEffect() const;
    // The effect to show for the stored one: itself when the catalogue has it and the
    // player owns it, otherwise (logged) effect 0. The stored value is left as it is.
    int32_t ShownTouchEffect() const;

    // Makes an effect the one under the finger (previews use it too). An ID the
    // catalogue lacks stops the current effect and shows nothing new.
    void EnableTouchEffect(int32_t _touchEffectID);
    // Shows an owned effect and stores it as equipped; one the catalogue lacks or the
    // player does not own is refused (logged) and nothing changes.
    void ApplyCurrentTouchEffect(int32_t _touchEffectID);
    void ResetCurrentTouchEffect() { EnableTouchEffect(ShownTouchEffect()); }
    // Takes the price, records the effect as owned (in the same frame, so they are saved
    // together) and equips it. Nothing is charged for an effect already owned, one the
    // catalogue lacks, or when the gems do not cover the price.
    void PurchaseTouchEffect(int32_t _touchEffectID);
    // The debug console's reset: every owned effect from 1 to 99 is taken away and
    // effect 0 applied.
    void ButtonResetTouchEffectPurchase();

    // Builds the manager under `parent` from the catalogue in the world's content
    // folder: an object "TouchEffectManager" with its own canvas and one effect object
    // per record. A later copy replaces the earlier one (see above).
    static TouchEffectManager* Build(engine::GameObject& parent);
    static TouchEffectManager* Build(engine::GameObject& parent,
                                     const std::vector<TouchEffectRecord>& records);

  protected:
    void Start() override;
    void Update() override;
    // It follows touches only, which come with input; a copy that lost its place still
    // has to go.
    engine::IdleUpdate WhenIdle() const override {
        return instance == this ? engine::IdleUpdate::Nothing : engine::IdleUpdate::Act;
    }

  private:
    const touchEffect* Find(int32_t id) const;
    void MoveToFinger(engine::Vec2 position);
    void Land();
    void Lift();
};
