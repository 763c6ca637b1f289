#pragma once
// A particle effect on an interface object. It emits in canvas coordinates from its
// RectTransform's WorldPosition (the origin when the object has none) and advances
// in the Animate phase. The renderer reads Particles() and draws each one as a quad
// textured with `texture`.
//
// Play state:
//  - Play starts a cycle (time 0) or resumes a paused system; the cycle's first
//    evaluation fires the bursts at time 0 and moves nothing, later ones move.
//  - A non-looping system stops emitting when its cycle ends; it is playing until
//    its last particle dies.
//  - Stop(StopEmitting) ends emission at once; live particles fly on until they die,
//    then the system is stopped. StopEmittingAndClear removes them at once as well.
//  - playOnAwake: each time the object becomes active the system clears and plays.
//    The flag is checked again at that frame's evaluation, so a builder may still set
//    it after adding the component. Without it, a reactivated system resumes where
//    it was.
// Random numbers come from the system's seed (reseeded at each Play from a stop), so
// an effect looks the same on every run.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimRuntime.h"
#include "engine/anim/ParticleModules.h"
#include "engine/anim/ParticleRandom.h"
#include "engine/core/Behaviour.h"

namespace engine {

class ParticleSystem : public Behaviour, public AnimClient {
  public:
    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    RotationOverLifetimeModule rotationOverLifetime;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    std::string texture = "Particles/sparkle.png";  // sprite path of every particle
    // 0: a seed made from the object's path (fixed for a given scene tree).
    uint32_t randomSeed = 0;

    // withChildren: also every particle system below this object.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleStopBehavior stopBehavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes the live particles; the play state stays.
    void Clear(bool withChildren = true);
    // Emits now at the emitter, whatever the play state (up to maxParticles).
    void Emit(int32_t count);

    bool isPlaying() const { return playing && !paused; }
    bool isEmitting() const { return playing && !paused && emitting; }
    bool isPaused() const { return paused; }
    bool isStopped() const { return !playing && !paused; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing || !particles.empty(); }
    int32_t particleCount() const { return static_cast<int32_t>(particles.size()); }
    // Seconds into the current cycle.
    float time() const { return cycleTime; }

    // The live particles, oldest first, in canvas coordinates (valid until the next
    // frame's Animate phase or the next call that emits or clears).
    const std::vector<Particle>& Particles() const { return particles; }

    void AnimTick(const Clock& clock) override;
    // While it loops and emits, only its particles change: a look need. While a cycle
    // runs towards its end or particles outlive the emission, a look need until just
    // before the tick that ends the emission or sees the last particle die (what
    // isEmitting and IsAlive answer changes then), and every frame in full from then
    // on; none while paused or stopped.
    void ReportNeeds(FrameNeeds& needs) const override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<ParticleSystem*> Targets(bool withChildren);
    void PlaySelf();
    void StopSelf(ParticleStopBehavior stopBehavior);
    void Restart();
    void Simulate(float dt);
    void AdvanceCycle(float dt);
    void EmitOverTime(float dt);
    void FireBursts(float after, float upTo, bool includeEnd);
    void EmitAt(int32_t count, Vec2 origin);
    Vec2 EmitterPosition() const;
    ParticleRandom& Random();

    std::vector<Particle> particles;
    ParticleRandom random;
    bool seeded = false;
    bool playing = false;
    bool paused = false;
    bool emitting = false;
    bool fresh = false;  // cycle started since the last evaluation
    // Set by OnEnable until the next evaluation: whether playOnAwake made it play.
    enum class AwakePlay { None, Played, NotPlayed } awakePlay = AwakePlay::None;
    float cycleTime = 0;
    float burstCursor = -1;  // cycle time up to which bursts have fired (-1: none yet)
    float emitCarry = 0;     // fraction of a particle owed by rateOverTime
    Vec2 lastEmitter;
    bool hasLastEmitter = false;
};

}  // namespace engine
