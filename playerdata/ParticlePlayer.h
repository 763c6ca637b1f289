#pragma once
// The celebration of a grant: a stream of gem, key, coin or member particles, one per
// granted unit (capped), from four emitters placed by the scene builder.
//
// Burst rule: n = the count capped at 1000 (below 2: 1). From 501 on, 2 particles per
// cycle for n / 2 cycles, otherwise 1 per cycle for n cycles; cycles follow each other
// every 0.02 s for gems and every 0.04 s for the others. Each effect installs its burst
// as the emitter's first burst and restarts the emitter, so a grant always plays its
// whole stream (particles of an earlier one fly on).
#include <cstdint>
#include <string_view>

#include "engine/anim/ParticleModules.h"
#include "engine/core/Singleton.h"
#include "engine/core/WeakRef.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

class ParticlePlayer : public engine::PersistentSingleton<ParticlePlayer> {
  public:
    static constexpr std::string_view duplicateMessage = "[ParticlePlayer] already exsist, destory";

    // Editor fields: the emitters for gems, keys, coins and membership.
    engine::WeakRef<engine::ParticleSystem> gemPS;
    engine::WeakRef<engine::ParticleSystem> keyPS;
    engine::WeakRef<engine::ParticleSystem> coinPS;
    engine::WeakRef<engine::ParticleSystem> vipPS;

    // `_count` is the number of particles (the granted amount, or a gift's own number).
    void PlayGemEffect(int32_t _count);
    void PlayKeyEffect(int32_t _count);
    void PlayCoinEffect(int32_t _count);
    void PlayVIPEffect(int32_t _count);

    // The burst of the rule above for a count and a cycle interval.
    static engine::Burst CelebrationBurst(int32_t count, float interval);

    // Builds the celebration under `parent` (a scene's root, usually): an object
    // "ParticlePlayer" with this component and its four emitters at the lower centre of
    // the screen, each with a child of sparkles. Unless `parent` is inside a canvas
    // already, the object gets its own canvas drawn above the screens (sorting order
    // kCelebrationSortingOrder). Returns the new component; a second copy removes
    // itself as any duplicate does.
    static ParticlePlayer* Build(engine::GameObject& parent);
    static constexpr int kCelebrationSortingOrder = 500;

  private:
    void Play(const engine::WeakRef<engine::ParticleSystem>& emitter, std::string_view name,
              int32_t count, float interval);
};
