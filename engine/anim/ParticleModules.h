#pragma once
// The settings of a particle system, grouped the way effect artists think of them.
// Plain structs with defaults; scene builders set the fields they need.
#include <cstdint>
#include <vector>

#include "engine/ui/Geometry.h"

namespace engine {

class ParticleRandom;

// A constant, or a random value between two bounds picked per particle.
struct MinMax {
    float min = 0, max = 0;
    MinMax() = default;
    MinMax(float constant) : min(constant), max(constant) {}  // NOLINT: reads as a number
    MinMax(float lo, float hi) : min(lo), max(hi) {}
    float Pick(ParticleRandom& random) const;
};

// A constant colour, or one between two colours picked per particle.
struct MinMaxColor {
    Color min, max;
    MinMaxColor() = default;
    MinMaxColor(Color constant) : min(constant), max(constant) {}  // NOLINT
    MinMaxColor(Color lo, Color hi) : min(lo), max(hi) {}
    Color Pick(ParticleRandom& random) const;
};

struct GradientKey {
    float time = 0;  // 0..1 of the particle's life
    Color color;
};

// Colour keys blended linearly; no keys reads as white.
struct Gradient {
    std::vector<GradientKey> keys;
    Color Evaluate(float t) const;
};

struct CurveKey {
    float time = 0;  // 0..1 of the particle's life
    float value = 1;
};

// Values blended linearly between keys; no keys reads as 1.
struct Curve {
    std::vector<CurveKey> keys;
    float Evaluate(float t) const;
};

struct Burst {
    float time = 0;          // seconds into the system's cycle; fires while < duration
    int32_t count = 30;      // particles per cycle
    int32_t cycles = 1;      // how many times it fires; 0: every interval for the whole cycle
    float interval = 0.01f;  // seconds between cycles
    float probability = 1;   // chance that a cycle fires (0..1)
};

struct MainModule {
    float duration = 5;  // seconds of one cycle
    bool looping = true;
    MinMax startLifetime = 5;  // seconds
    MinMax startSpeed = 5;     // canvas units per second
    MinMax startSize = 1;      // canvas units (the side of the quad)
    MinMax startRotation = 0;  // degrees, counter-clockwise
    MinMaxColor startColor = Color::White();
    Vec2 gravity{0, 0};  // acceleration, canvas units per second² (y up)
    int32_t maxParticles = 1000;
    float simulationSpeed = 1;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
};

struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second while emitting
    std::vector<Burst> bursts;

    int32_t burstCount() const { return static_cast<int32_t>(bursts.size()); }
    // Sets a burst; an index past the end grows the list (with empty bursts between).
    void SetBurst(int32_t index, const Burst& burst);
    // An empty burst when the index is out of range.
    Burst GetBurst(int32_t index) const;
};

enum class ParticleShape {
    Point,   // from the centre in every direction
    Circle,  // inside a circle (or on its rim), outwards from the centre
    Cone,    // from a line of width 2 × radius, up within ± angle
    Box,     // inside a box, up
    Edge,    // along a line of length 2 × radius, up
};

struct ShapeModule {
    bool enabled = true;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1;           // Circle, Cone, Edge
    float angle = 25;           // Cone: half-angle in degrees
    float arc = 360;            // Circle: degrees of the circle used
    bool emitFromEdge = false;  // Circle: on the rim only
    Vec2 boxSize{1, 1};         // Box
    Vec2 offset{0, 0};          // from the emitter's position
    float rotation = 0;         // degrees; turns the whole shape ("up" included)
};

struct ColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;  // multiplies the start colour
};

struct SizeOverLifetimeModule {
    bool enabled = false;
    Curve size;  // multiplies the start size
};

struct RotationOverLifetimeModule {
    bool enabled = false;
    MinMax angularVelocity = 45;  // degrees per second
};

enum class ParticleSpace {
    Local,  // live particles move along with the emitter
    World,  // live particles stay where they were emitted on the canvas
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// One live particle, in canvas coordinates. The renderer draws each as a textured
// quad of side `size`, turned by `rotation`, tinted by `color`, centred on `position`.
struct Particle {
    Vec2 position;
    Vec2 velocity;       // canvas units per second
    float size = 1;      // current: start size × size over lifetime
    float rotation = 0;  // degrees, counter-clockwise
    Color color;         // current: start colour × colour over lifetime
    float age = 0;       // seconds lived
    float lifetime = 1;
    // Start values the lifetime modules scale.
    float startSize = 1;
    Color startColor;
    float angularVelocity = 0;
};

}  // namespace engine
