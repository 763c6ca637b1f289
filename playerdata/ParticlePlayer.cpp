/*
 * Shows a grant as a timed stream of particles and builds the scene objects that emit it. The
 * public effect methods differ in emitter, log name and interval, and all end in Play, which turns
 * the count into a burst, stretches the emitter's cycle to fit and restarts it. Build creates the
 * emitters once and stores them in the weak references that Play reads later, so an effect asked
 * for before that is logged and skipped.
 */
#include "playerdata/ParticlePlayer.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Burst;
using engine::Color;
using engine::ParticleSystem;

// Used both as the cap on a burst and as the emitters' particle limit, so one stream can't ask for
// more than its emitter may hold.
constexpr int32_t kMaxParticles = 1000;
// From this many on, particles come in pairs so the stream stays short.
constexpr int32_t kPairsFrom = 501;
constexpr float kGemInterval = 0.02f;
constexpr float kOtherInterval = 0.04f;

}  // namespace

// Turns a count into cycles. 500 gives 500 cycles of 1, which take 10 s at the gem interval. 501
// gives 250 cycles of 2, so 500 particles in 5 s, as the halving drops the odd one. 5000 is cut to
// 1000 and gives 500 cycles of 2.
Burst ParticlePlayer::CelebrationBurst(int32_t count, float interval) {
    int32_t n = std::min(count, kMaxParticles);
    // Zero and negative counts end here too, so there is at least one cycle and the effect is
    // visible.
    if (n < 2) n = 1;
    Burst burst;
    burst.time = 0;
    burst.count = n >= kPairsFrom ? 2 : 1;
    burst.cycles = n >= kPairsFrom ? n / 2 : n;
    burst.interval = interval;
    burst.probability = 1;
    return burst;
}

void ParticlePlayer::PlayGemEffect(int32_t _count) {
    Play(gemPS, "gem", _count, kGemInterval);
}

void ParticlePlayer::PlayKeyEffect(int32_t _count) {
    Play(keyPS, "key", _count, kOtherInterval);
}

void ParticlePlayer::PlayCoinEffect(int32_t _count) {
    Play(coinPS, "coin", _count, kOtherInterval);
}

void ParticlePlayer::PlayVIPEffect(int32_t _count) {
    Play(vipPS, "membership", _count, kOtherInterval);
}

void ParticlePlayer::Play(const engine::WeakRef<ParticleSystem>& emitterRef, std::string_view name,
                          int32_t count, float interval) {
    ParticleSystem* emitter = emitterRef.Get();
    if (!emitter) {
        engine::LogWarning("ParticlePlayer: no {} emitter, the effect is not shown", name);
        return;
    }
    Burst burst = CelebrationBurst(count, interval);
    // Slot 0 is overwritten on each play, so bursts of earlier grants don't pile up. Burst and
    // duration are both set before the restart, so the new cycle starts with them.
    emitter->emission.SetBurst(0, burst);
    // The stream has to fit in the emitter's cycle, or its end would be cut off.
    float span = burst.time + static_cast<float>(burst.cycles) * burst.interval;
    // The duration only grows. 100 coins need 100 * 0.04 = 4 s, which raises the initial 1 s to 4,
    // and a later grant of 10 coins leaves it at 4.
    emitter->main.duration = std::max(emitter->main.duration, span);
    // Restart even when a stream is still running: Play alone would keep the running
    // cycle and skip the new burst's first cycles. Earlier particles fly on.
    emitter->Stop(true, engine::ParticleStopBehavior::StopEmitting);
    emitter->Play(true);
}

// ---------------------------------------------------------------- the celebration look

namespace {

// What differs between the emitters; the motion, sizes and fades are shared in AddEmitter. The
// text pointers are not copied, so they must outlive the call, as the literals in Build do.
struct Look {
    const char* name;
    const char* texture;
    Color sparkle;
};

// Sparkles around the spout as the stream starts.
void AddSparkles(engine::GameObject& emitterObject, Color tint) {
    // Sparkles hang below the emitter's object and no pointer to them is kept, so they live and
    // move with that object.
    engine::GameObject* object = emitterObject.AddChild("Sparkles");
    engine::EnsureRectTransform(*object).Place({0.5f, 0.5f}, {0, 80}, {10, 10});
    auto* sparkles = object->AddComponent<ParticleSystem>();
    sparkles->texture = "Particles/sparkle.png";
    sparkles->main.playOnAwake = false;
    sparkles->main.looping = false;
    sparkles->main.duration = 1.2f;
    sparkles->main.startLifetime = {0.5f, 1.1f};
    sparkles->main.startSpeed = {200, 650};
    sparkles->main.startSize = {22, 50};
    sparkles->main.startRotation = {0, 360};
    // Start colours lie between white and the tint, so the sparkles hint at the colour of the
    // granted thing.
    sparkles->main.startColor = engine::MinMaxColor(Color::White(), tint);
    sparkles->main.gravity = {0, -250};
    sparkles->main.maxParticles = 200;
    sparkles->emission.rateOverTime = 30;
    sparkles->emission.bursts = {Burst{0, 28, 1, 0.01f, 1}};
    sparkles->shape.shape = engine::ParticleShape::Circle;
    sparkles->shape.radius = 70;
    sparkles->colorOverLifetime.enabled = true;
    sparkles->colorOverLifetime.color.keys = {{0, Color::White().WithAlpha(0)},
                                              {0.15f, Color::White()},
                                              {1, Color::White().WithAlpha(0)}};
    sparkles->sizeOverLifetime.enabled = true;
    sparkles->sizeOverLifetime.size.keys = {{0, 0.3f}, {0.3f, 1}, {1, 0.2f}};
    sparkles->rotationOverLifetime.enabled = true;
    sparkles->rotationOverLifetime.angularVelocity = {-200, 200};
}

// Minis shot up from the lower centre that tumble and fall back with gravity.
ParticleSystem* AddEmitter(engine::GameObject& parent, const Look& look) {
    engine::GameObject* object = parent.AddChild(look.name);
    engine::EnsureRectTransform(*object).Place({0.5f, 0}, {0, 220}, {10, 10});
    auto* emitter = object->AddComponent<ParticleSystem>();
    emitter->texture = look.texture;
    emitter->main.playOnAwake = false;
    emitter->main.looping = false;
    emitter->main.duration = 1;  // grown to the stream's length when it plays
    emitter->main.startLifetime = {1.7f, 2.4f};
    emitter->main.startSpeed = {1300, 2000};
    emitter->main.startSize = {56, 84};
    emitter->main.startRotation = {-25, 25};
    emitter->main.gravity = {0, -2200};
    emitter->main.maxParticles = kMaxParticles;
    // No steady emission: the particles come from the burst that Play installs, so the emitter has
    // nothing to show before the first grant.
    emitter->emission.rateOverTime = 0;
    emitter->shape.shape = engine::ParticleShape::Cone;
    emitter->shape.angle = 24;
    emitter->shape.radius = 90;
    emitter->rotationOverLifetime.enabled = true;
    emitter->rotationOverLifetime.angularVelocity = {-220, 220};
    emitter->sizeOverLifetime.enabled = true;
    // Key times are fractions of a particle's life: it pops to full size in the first 8 percent,
    // holds it, and shrinks over the last 15 percent while it fades out.
    emitter->sizeOverLifetime.size.keys = {{0, 0.4f}, {0.08f, 1}, {0.85f, 1}, {1, 0.7f}};
    emitter->colorOverLifetime.enabled = true;
    emitter->colorOverLifetime.color.keys = {
        {0, Color::White()}, {0.8f, Color::White()}, {1, Color::White().WithAlpha(0)}};
    AddSparkles(*object, look.sparkle);
    return emitter;
}

}  // namespace

ParticlePlayer* ParticlePlayer::Build(engine::GameObject& parent) {
    engine::GameObject* root = parent.AddChild("ParticlePlayer");
    // Asked of the parent, before the root can get a canvas of its own, so the answer is about the
    // surrounding scene.
    if (!parent.GetComponentInParent<engine::Canvas>()) {
        // Its own canvas, drawn above every screen; it has no graphics, so touches
        // pass through to the screen below.
        root->AddComponent<engine::Canvas>()->sortingOrder = kCelebrationSortingOrder;
    }
    engine::EnsureRectTransform(*root).Stretch();
    auto* player = root->AddComponent<ParticlePlayer>();
    // The members only refer to the emitters. If the scene objects go away, Play finds no emitter
    // and warns.
    player->gemPS =
        AddEmitter(*root, {"GemPS", "Particles/ruby_mini.png", Color::FromHex(0xFF8FB1)});
    player->keyPS =
        AddEmitter(*root, {"KeyPS", "Particles/key_mini.png", Color::FromHex(0xFFD54F)});
    player->coinPS =
        AddEmitter(*root, {"CoinPS", "Particles/lilac_mini.png", Color::FromHex(0xC9A7FF)});
    player->vipPS = AddEmitter(*root, {"VIPPS", "Particles/star.png", Color::FromHex(0xFFE082)});
    return player;
}
