/*
 * Runs a particle effect frame by frame. Play, Stop and OnEnable only set state; AnimTick then
 * shifts local particles with the emitter, ages and moves the live ones, and advances the cycle,
 * which emits by rate and by burst. Both ways of emitting, and Emit, end in EmitAt, which applies
 * the particle limit and draws the start values. ReportNeeds reads the same state to tell the
 * frame loop when the next tick matters. Random numbers come from one generator, seeded at the
 * first draw after a restart, so the order of draws decides how an effect looks.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameNeeds.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Cycles closer than this fire together (and an endless burst fires once).
constexpr float kMinInterval = 0.001f;
// Must stay above zero: AdvanceCycle subtracts the duration in a loop, which would not end if it
// took off nothing.
constexpr float kMinDuration = 0.001f;

Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vec2 Direction(float degrees) {
    return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)};
}

// FNV-1a: a stable seed for each system of a scene tree.
uint32_t SeedFromPath(const std::string& path) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : path) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

// A start point and heading in the shape's own frame; EmitAt turns both by the shape's rotation
// and adds the offset.
struct Spawn {
    Vec2 offset;
    Vec2 direction;
};

Spawn SampleShape(const ShapeModule& shape, ParticleRandom& random) {
    const Vec2 up{0, 1};
    if (!shape.enabled) return {{0, 0}, up};
    switch (shape.shape) {
        case ParticleShape::Point:
            return {{0, 0}, Direction(random.Range(0, 360))};
        case ParticleShape::Circle: {
            float angle = random.Range(0, shape.arc);
            // The square root spreads particles evenly over the area. A draw of 0.25 gives half
            // the radius, and the circle of half the radius holds a quarter of the area; without
            // the root they would crowd the centre.
            float r = shape.emitFromEdge ? shape.radius : shape.radius * std::sqrt(random.Value());
            Vec2 dir = Direction(angle);
            return {dir * r, dir};
        }
        case ParticleShape::Cone: {
            float x = random.Range(-shape.radius, shape.radius);
            float turn = random.Range(-shape.angle, shape.angle);
            return {{x, 0}, Rotate(up, turn)};
        }
        case ParticleShape::Box: {
            float x = random.Range(-0.5f, 0.5f) * shape.boxSize.x;
            float y = random.Range(-0.5f, 0.5f) * shape.boxSize.y;
            return {{x, y}, up};
        }
        case ParticleShape::Edge:
            return {{random.Range(-shape.radius, shape.radius), 0}, up};
    }
    return {{0, 0}, up};
}

}  // namespace

// ---------------------------------------------------------------- play state

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren) return {this};
    return Object().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : Targets(withChildren)) system->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior stopBehavior) {
    for (ParticleSystem* system : Targets(withChildren)) system->StopSelf(stopBehavior);
}

void ParticleSystem::Pause(bool withChildren) {
    // A stopped system without particles is skipped, so it still reads as stopped and not as
    // paused.
    for (ParticleSystem* system : Targets(withChildren))
        if (system->IsAlive()) system->paused = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : Targets(withChildren)) system->particles.clear();
}

// A system paused in mid-cycle just goes on from where it was. One that was stopped while
// particles still fly starts a new cycle, and those particles stay, since Restart does not clear
// them.
void ParticleSystem::PlaySelf() {
    awakePlay = AwakePlay::None;
    paused = false;
    if (playing && emitting) return;
    Restart();
}

void ParticleSystem::StopSelf(ParticleStopBehavior stopBehavior) {
    awakePlay = AwakePlay::None;
    paused = false;
    emitting = false;
    if (stopBehavior == ParticleStopBehavior::StopEmittingAndClear) particles.clear();
    // With particles left, playing stays true, and AnimTick drops it once the last one has died.
    if (particles.empty()) playing = false;
}

void ParticleSystem::Restart() {
    playing = true;
    emitting = true;
    paused = false;
    fresh = true;
    // Only marks the generator as stale. Random() seeds it at the first draw, so a randomSeed set
    // between Play and the first emission still counts.
    seeded = false;
    cycleTime = 0;
    // Bursts fire in the span (burstCursor, now], so a start at 0 would miss a burst at time 0.
    burstCursor = -1;
    emitCarry = 0;
}

ParticleRandom& ParticleSystem::Random() {
    if (!seeded) {
        random.Seed(randomSeed != 0 ? randomSeed : SeedFromPath(Object().Path()));
        seeded = true;
    }
    return random;
}

void ParticleSystem::OnEnable() {
    AnimRuntime::Of(GetWorld()).Register(AnimRuntime::Stage::Particles, this);
    if (main.playOnAwake) {
        particles.clear();
        Restart();
        awakePlay = AwakePlay::Played;
    } else {
        awakePlay = AwakePlay::NotPlayed;
    }
}

// Particles, cycle time and the play flags are kept; with playOnAwake off, the next OnEnable lets
// them carry on.
void ParticleSystem::OnDisable() {
    awakePlay = AwakePlay::None;
    if (AnimRuntime* runtime = AnimRuntime::Find(GetWorld())) runtime->Unregister(this);
}

// ---------------------------------------------------------------- frame

void ParticleSystem::AnimTick(const Clock& clock) {
    // A builder may have changed playOnAwake after adding the component.
    if (awakePlay == AwakePlay::Played && !main.playOnAwake) playing = emitting = fresh = false;
    // The opposite case: the flag was switched on after OnEnable had seen it off, so the start it
    // would have made happens here.
    if (awakePlay == AwakePlay::NotPlayed && main.playOnAwake) {
        particles.clear();
        Restart();
    }
    awakePlay = AwakePlay::None;

    if (paused || !IsAlive()) return;
    AnimTime mode = main.useUnscaledTime ? AnimTime::Unscaled : AnimTime::Scaled;
    // The first tick of a cycle takes no time, so the frame that led up to the start is not
    // charged to it. A negative speed counts as 0, as time cannot run backwards here.
    float dt = fresh ? 0.0f : FrameDelta(clock, mode) * std::max(0.0f, main.simulationSpeed);
    fresh = false;

    Vec2 emitter = EmitterPosition();
    // Positions are stored in canvas coordinates, so following the emitter means adding its
    // movement: from x = 10 to x = 14, each live particle shifts by 4.
    if (simulationSpace == ParticleSpace::Local && hasLastEmitter) {
        Vec2 moved = emitter - lastEmitter;
        for (Particle& p : particles) p.position = p.position + moved;
    }
    lastEmitter = emitter;
    hasLastEmitter = true;

    // Old particles move before new ones are emitted, so a newborn is first shown at its spawn
    // point with age 0.
    Simulate(dt);
    if (playing && emitting) AdvanceCycle(dt);
    if (playing && !emitting && particles.empty()) playing = false;
}

void ParticleSystem::ReportNeeds(FrameNeeds& needs) const {
    if (paused && awakePlay == AwakePlay::None) return;
    if (awakePlay != AwakePlay::None || fresh) {
        if (awakePlay != AwakePlay::None || IsAlive()) needs.act.Next();
        return;
    }
    if (!IsAlive()) return;
    if (playing && emitting && main.looping) {
        // Until it is stopped it plays and emits; only its particles change.
        needs.look.Next();
        return;
    }
    // A cycle that runs to its end, or particles that outlive the emission: only the
    // particles change until the tick that stops the emission or sees the last one
    // die (what isEmitting and IsAlive answer changes then). That moment is asked for
    // a little early: ages add up frame times in float, the clock in double.
    const float speed = main.simulationSpeed;
    float simulatedLeft = 0;
    if (playing && emitting)
        simulatedLeft = std::max(kMinDuration, main.duration) - cycleTime;
    else
        for (const Particle& p : particles)
            simulatedLeft = std::max(simulatedLeft, p.lifetime - p.age);
    // At speed 0 the end never comes nearer, and the division below would fail, so a full tick is
    // asked for on each frame.
    if (!(speed > 0) || !(simulatedLeft > 0)) {
        needs.act.Next();
        return;
    }
    // Simulated seconds become clock seconds. With duration 5, cycleTime 3 and speed 2, left is 1
    // and early is 0.002, so the full tick is asked for 0.998 seconds from now.
    const double left = static_cast<double>(simulatedLeft) / speed;
    const double early = 1e-3 * (1 + left);
    if (left <= early) {
        needs.act.Next();
        return;
    }
    needs.look.Next();
    const Clock& clock = GetWorld().clock;
    if (main.useUnscaledTime)
        needs.act.AtRealTime(clock.unscaledTime + left - early);
    else
        needs.act.AtScaledTime(clock.time + left - early);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles) p.age += dt;
    // Keep the order: the renderer draws oldest first.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
    const Vec2 gravity = main.gravity;
    for (Particle& p : particles) {
        // Velocity changes first and the new one moves the particle. From rest, with gravity -10
        // and dt 0.1, velocity becomes -1 and the particle drops by 0.1 in the same step.
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        // Below 1, because expired particles are already gone, and never a division by zero,
        // because EmitAt drops lifetimes of 0 or less.
        float t = p.age / p.lifetime;
        p.size =
            p.startSize * (sizeOverLifetime.enabled ? sizeOverLifetime.size.Evaluate(t) : 1.0f);
        p.color = colorOverLifetime.enabled ? p.startColor * colorOverLifetime.color.Evaluate(t)
                                            : p.startColor;
    }
}

void ParticleSystem::AdvanceCycle(float dt) {
    const float duration = std::max(kMinDuration, main.duration);
    float to = cycleTime + dt;
    // The final step is cut at the end of the cycle: from 4.9 with dt 0.3 and duration 5, only 0.1
    // seconds of rate emission count.
    if (!main.looping && to >= duration) {
        EmitOverTime(duration - cycleTime);
        FireBursts(burstCursor, duration, false);
        cycleTime = duration;
        emitting = false;
        return;
    }
    EmitOverTime(dt);
    // Finishes each cycle the step runs past. From 4.9 with dt 0.3 and duration 5, bursts after
    // 4.9 and before 5 fire, the cursor goes back to -1, and the call below fires those up to 0.2
    // of the new cycle. A long frame may pass through several cycles.
    while (to >= duration) {
        FireBursts(burstCursor, duration, false);
        burstCursor = -1;
        to -= duration;
    }
    FireBursts(burstCursor, to, true);
    burstCursor = to;
    cycleTime = to;
}

void ParticleSystem::EmitOverTime(float dt) {
    if (!emission.enabled || emission.rateOverTime <= 0 || dt <= 0) return;
    // Fractions add up over frames. At rate 10 and dt 0.016 each frame owes 0.16, so the seventh
    // frame reaches 1.12, emits one particle and keeps 0.12.
    emitCarry += emission.rateOverTime * dt;
    auto count = static_cast<int32_t>(std::floor(emitCarry));
    emitCarry -= static_cast<float>(count);
    EmitAt(count, EmitterPosition());
}

void ParticleSystem::FireBursts(float after, float upTo, bool includeEnd) {
    if (!emission.enabled) return;
    const Vec2 origin = EmitterPosition();
    for (const Burst& burst : emission.bursts) {
        if (burst.count <= 0 || burst.cycles < 0) continue;
        const bool together = burst.interval < kMinInterval;
        // Cycle k fires at time + k × interval; this call fires those in (after, upTo].
        auto lastCycleBy = [&](float t, bool inclusive) -> int64_t {
            if (t < burst.time || (!inclusive && t == burst.time)) return -1;
            if (together) return 0;
            float steps = (t - burst.time) / burst.interval;
            return inclusive ? static_cast<int64_t>(std::floor(steps))
                             : static_cast<int64_t>(std::ceil(steps)) - 1;
        };
        // With time 1, interval 0.5 and a span from 1.2 to 2, cycle 0 has already fired, so first
        // is 1. An inclusive end gives last = 2, while an exclusive end gives 1 and leaves the
        // cycle at exactly 2 out.
        int64_t first = lastCycleBy(after, true) + 1;
        int64_t last = lastCycleBy(upTo, includeEnd);
        int64_t cycles = burst.cycles == 0 ? (together ? 1 : INT64_MAX) : burst.cycles;
        last = std::min(last, cycles - 1);
        for (int64_t k = first; k <= last; ++k) {
            // A certain burst draws no number, so lowering its probability below 1 also changes
            // the particles that follow.
            if (burst.probability < 1 && !(Random().Value() < burst.probability)) continue;
            // Cycles that fire together become one emission after one probability roll: 3 cycles
            // of 10 give 30 particles or none.
            int32_t count = together && burst.cycles > 1 ? burst.count * burst.cycles : burst.count;
            EmitAt(count, origin);
        }
    }
}

// ---------------------------------------------------------------- emission

void ParticleSystem::Emit(int32_t count) {
    EmitAt(count, EmitterPosition());
}

void ParticleSystem::EmitAt(int32_t count, Vec2 origin) {
    // What exceeds maxParticles is dropped and not owed for later, since EmitOverTime has already
    // taken it off the carry.
    count = std::min(count, main.maxParticles - particleCount());
    if (count <= 0) return;
    // AnimTick does not track the emitter while the system is dead. Without this, the next local
    // tick would add all the movement since then to the new particles.
    if (particles.empty()) {
        lastEmitter = origin;
        hasLastEmitter = true;
    }
    ParticleRandom& rng = Random();
    for (int32_t i = 0; i < count; ++i) {
        // A fixed order of draws keeps a seed's particles the same.
        Spawn spawn = SampleShape(shape, rng);
        Particle p;
        p.lifetime = main.startLifetime.Pick(rng);
        float speed = main.startSpeed.Pick(rng);
        p.startSize = main.startSize.Pick(rng);
        p.rotation = main.startRotation.Pick(rng);
        p.startColor = main.startColor.Pick(rng);
        p.angularVelocity =
            rotationOverLifetime.enabled ? rotationOverLifetime.angularVelocity.Pick(rng) : 0;
        // Tested after the draws, so a rejected particle uses up its share of the random sequence.
        if (p.lifetime <= 0) continue;
        p.position = origin + shape.offset + Rotate(spawn.offset, shape.rotation);
        p.velocity = Rotate(spawn.direction, shape.rotation) * speed;
        p.size =
            p.startSize * (sizeOverLifetime.enabled ? sizeOverLifetime.size.Evaluate(0) : 1.0f);
        p.color = colorOverLifetime.enabled ? p.startColor * colorOverLifetime.color.Evaluate(0)
                                            : p.startColor;
        particles.push_back(p);
    }
}

Vec2 ParticleSystem::EmitterPosition() const {
    if (auto* rect = Object().GetComponent<RectTransform>()) return rect->WorldPosition();
    return {0, 0};
}

}  // namespace engine
