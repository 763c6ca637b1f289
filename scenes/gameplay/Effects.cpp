/*
 * Builds the layers for visual effects and hands them to two managers; nothing is started here.
 * BuildEffects first adds the full-screen images and stores them in the VfxManager, then fills a
 * second layer with particle emitters. Each particle builder makes a root emitter, tunes it, may
 * hang further parts under it, and appends the root with its effect name to particleVFXList. Parts
 * are not listed, since they play and stop with their root. Emitter positions are canvas units
 * measured from the bottom left.
 */
#include "scenes/gameplay/Effects.h"

#include <string>

#include "engine/anim/ParticleSystem.h"
#include "scenes/common/Widgets.h"
#include "story/ParticleVFXManager.h"
#include "story/VfxManager.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kScreenW = 1080;
constexpr float kScreenH = 1920;

// ---------------------------------------------------------------- overlays

Image* AddOverlay(GameObject& layer, std::string name, Color color = Color::White().WithAlpha(0)) {
    GameObject* object = AddFill(layer, std::move(name));
    Image* image = AddImage(*object, "", color);
    // An overlay spans the full screen even while its alpha is zero, so as a tap target it could
    // swallow taps meant for what lies beneath.
    image->raycastTarget = false;
    return image;
}

void BuildOverlays(GameObject& aboveStage, VfxManager& vfx) {
    GameObject* layer = AddFill(aboveStage, "Overlays");
    // The manager keeps this one as an object and the others as images. It brings its own colour
    // instead of the see-through default, and comes first so the pictures draw over it.
    vfx.blackBG = &AddOverlay(*layer, "BlackBG", Color::FromHex(0x07050C))->Object();
    vfx.vfxImage = AddOverlay(*layer, "Picture");
    // Effect pictures of another shape keep theirs, centred on the black backing.
    vfx.vfxImage->preserveAspect = true;
    vfx.dreamImage = AddOverlay(*layer, "Dream");
    vfx.tvImage = AddOverlay(*layer, "Television");
    vfx.blackoutImage = AddOverlay(*layer, "Blackout");
}

// ---------------------------------------------------------------- particle looks

// An effect's emitter at a canvas point (origin bottom-left), still until played.
ParticleSystem* AddEmitter(GameObject& parent, std::string name, Vec2 position,
                           const char* texture) {
    GameObject* object = parent.AddChild(std::move(name));
    EnsureRectTransform(*object).Place({0, 0}, position, {10, 10});
    auto* ps = object->AddComponent<ParticleSystem>();
    ps->texture = texture;
    ps->main.playOnAwake = false;
    return ps;
}

// A part of an effect, at an offset from the effect's emitter; it plays and stops with it.
ParticleSystem* AddPart(ParticleSystem& effect, std::string name, Vec2 offset,
                        const char* texture) {
    GameObject* object = effect.Object().AddChild(std::move(name));
    EnsureRectTransform(*object).Place({0.5f, 0.5f}, offset, {10, 10});
    auto* ps = object->AddComponent<ParticleSystem>();
    ps->texture = texture;
    ps->main.playOnAwake = false;
    return ps;
}

// Particles ease in, stay, and ease out over their lives, so nothing pops.
void SoftLife(ParticleSystem& ps, float inUntil, float outFrom) {
    // Both arguments are fractions of a particle's life, and the keys must stay in rising order:
    // 0, inUntil, outFrom, 1. With 0.05 and 0.85, a flake living 20 seconds fades in over the
    // first second and starts to fade out at 17.
    ps.colorOverLifetime.enabled = true;
    ps.colorOverLifetime.color.keys = {{0, Color::White().WithAlpha(0)},
                                       {inUntil, Color::White()},
                                       {outFrom, Color::White()},
                                       {1, Color::White().WithAlpha(0)}};
}

// Weather falls from above the top edge, across a band wider than the screen so the
// drift never leaves a corner empty. A second, one-time layer scatters the first
// flakes over the whole screen, so the scene does not wait for them to arrive.
ParticleSystem* AddFalling(GameObject& layer, std::string name, const char* texture, float rate,
                           MinMax speed, MinMax lifetime) {
    ParticleSystem* ps = AddEmitter(layer, std::move(name), {kScreenW / 2, kScreenH + 60}, texture);
    ps->main.duration = 10;
    ps->main.startLifetime = lifetime;
    ps->main.startSpeed = speed;
    ps->emission.rateOverTime = rate;
    ps->shape.shape = ParticleShape::Cone;
    ps->shape.rotation = 180;  // "up" turned to point down
    // Around the centre at x 540 this reaches from -220 to 1300, which is 220 units past each side
    // of the screen.
    ps->shape.radius = 760;
    ps->shape.angle = 10;
    return ps;
}

// Call this once the falling emitter has its full look: settings are copied as they stand now, and
// later changes to it do not reach the scatter. Size over lifetime is not copied.
ParticleSystem* AddScatter(ParticleSystem& falling, int32_t count) {
    // The falling emitter sits at y 1980, so an offset of -960 - 60 = -1020 brings this part to y
    // 960, the middle of the screen.
    ParticleSystem* ps =
        AddPart(falling, "Scatter", {0, -kScreenH / 2 - 60}, falling.texture.c_str());
    // Copy first, then narrow to one short run. In the other order the copy would bring back the
    // falling emitter's loop setting and its duration of 10.
    ps->main = falling.main;
    ps->main.looping = false;
    ps->main.duration = 0.5f;
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = {Burst{0, count, 1, 0.01f, 1}};
    // Copying the shape before making it a box keeps the rotation, so scattered particles head the
    // same way as the falling ones. An offset is kept too, which matters for rain.
    ps->shape = falling.shape;
    ps->shape.shape = ParticleShape::Box;
    ps->shape.boxSize = {kScreenW + 200, kScreenH};
    ps->colorOverLifetime = falling.colorOverLifetime;
    ps->rotationOverLifetime = falling.rotationOverLifetime;
    return ps;
}

// At 5 a second and up to 13 seconds of life, about 65 petals are alive at once, well under the
// limit of 140. Spin and fade are set before AddScatter so the first petals get them too.
void BuildPetals(GameObject& layer, ParticleVFXManager& m) {
    ParticleSystem* ps =
        AddFalling(layer, "petals", "Particles/petal.png", 5, {150, 220}, {10, 13});
    ps->main.startSize = {34, 60};
    ps->main.startRotation = {0, 360};
    ps->main.startColor = MinMaxColor(Color::White(), Color::FromHex(0xF8BBD0));
    ps->main.gravity = {-14, -6};  // a light sea breeze
    ps->main.maxParticles = 140;
    ps->rotationOverLifetime.enabled = true;
    ps->rotationOverLifetime.angularVelocity = {-70, 70};
    SoftLife(*ps, 0.06f, 0.85f);
    AddScatter(*ps, 16);
    m.particleVFXList.push_back({"petals", ps});
}

// 18 flakes a second living up to 20 seconds make 360, exactly maxParticles. A higher rate or a
// longer life needs a higher limit as well, or the snowfall can run into it.
void BuildSnow(GameObject& layer, ParticleVFXManager& m) {
    ParticleSystem* ps = AddFalling(layer, "snow", "Particles/snow.png", 18, {80, 150}, {14, 20});
    ps->main.startSize = {16, 42};
    ps->main.startColor =
        MinMaxColor(Color::White().WithAlpha(0.55f), Color::White().WithAlpha(0.95f));
    ps->main.gravity = {6, -4};
    ps->main.maxParticles = 360;
    SoftLife(*ps, 0.05f, 0.85f);
    AddScatter(*ps, 60);
    m.particleVFXList.push_back({"snow", ps});
}

void BuildRain(GameObject& layer, ParticleVFXManager& m) {
    ParticleSystem* ps =
        AddFalling(layer, "rain", "Particles/raindrop.png", 110, {1900, 2500}, {0.9f, 1.2f});
    // Slanted a little; each streak is turned to match the way it falls.
    ps->shape.rotation = 192;
    // No spread, so the drops fall in parallel along the 192 degree line, 12 past straight down.
    // startRotation repeats that 12 to lay each streak along its path. The two must change
    // together, and a spread here would break the match.
    ps->shape.angle = 0;
    // Falling 1980 units at 12 degrees moves a drop about 420 units sideways; the band is shifted
    // by close to half of that.
    ps->shape.offset = {-200, 0};
    ps->main.startRotation = 12;
    ps->main.startSize = {80, 130};
    ps->main.startColor =
        MinMaxColor(Color::FromHex(0xCFE3FF, 0.4f), Color::FromHex(0xFFFFFF, 0.75f));
    ps->main.maxParticles = 320;
    SoftLife(*ps, 0.04f, 0.9f);
    // Scattered drops start partway down and have less far to fall, so they live shorter than the
    // copied 0.9 to 1.2 seconds. The wide range also keeps all 50 from ending together.
    AddScatter(*ps, 50)->main.startLifetime = {0.2f, 0.7f};
    m.particleVFXList.push_back({"rain", ps});
}

// The box is 1000 by 1400 around (540, 1080), so twinkles appear from x 40 to 1040 and y 380 to
// 1780, clear of the lowest part of the screen.
void BuildSparkles(GameObject& layer, ParticleVFXManager& m) {
    ParticleSystem* ps =
        AddEmitter(layer, "sparkles", {kScreenW / 2, kScreenH / 2 + 120}, "Particles/sparkle.png");
    ps->main.duration = 5;
    ps->main.startLifetime = {1.3f, 2.4f};
    ps->main.startSpeed = {6, 24};
    ps->main.startSize = {30, 70};
    ps->main.startRotation = {0, 90};
    ps->main.startColor = MinMaxColor(Color::White(), Color::FromHex(0xFFE3A0));
    ps->main.maxParticles = 120;
    ps->emission.rateOverTime = 18;
    ps->shape.shape = ParticleShape::Box;
    ps->shape.boxSize = {kScreenW - 80, kScreenH - 520};
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size.keys = {{0, 0}, {0.35f, 1}, {1, 0}};
    ps->rotationOverLifetime.enabled = true;
    ps->rotationOverLifetime.angularVelocity = {-60, 60};
    SoftLife(*ps, 0.15f, 0.7f);
    m.particleVFXList.push_back({"sparkles", ps});
}

// The cone is left unturned, so hearts rise from 50 units below the screen. By start speed alone
// the slowest covers 120 x 9 = 1080 units and the fastest 200 x 12 = 2400, so some fade out
// mid-screen.
void BuildHearts(GameObject& layer, ParticleVFXManager& m) {
    ParticleSystem* ps = AddEmitter(layer, "hearts", {kScreenW / 2, -50}, "Particles/heart.png");
    ps->main.duration = 8;
    ps->main.startLifetime = {9, 12};
    ps->main.startSpeed = {120, 200};
    ps->main.startSize = {40, 84};
    ps->main.startRotation = {-18, 18};
    ps->main.startColor =
        MinMaxColor(Color::FromHex(0xEC407A, 0.9f), Color::FromHex(0xF8BBD0, 0.9f));
    ps->main.maxParticles = 90;
    ps->emission.rateOverTime = 3.5f;
    ps->shape.shape = ParticleShape::Cone;
    ps->shape.radius = 520;
    ps->shape.angle = 8;
    ps->rotationOverLifetime.enabled = true;
    ps->rotationOverLifetime.angularVelocity = {-14, 14};
    SoftLife(*ps, 0.08f, 0.75f);
    m.particleVFXList.push_back({"hearts", ps});
}

void BuildConfetti(GameObject& layer, ParticleVFXManager& m) {
    // One emitter per colour: a mix between two colours would give muddy in-betweens.
    ParticleSystem* ps =
        AddEmitter(layer, "confetti", {kScreenW / 2, kScreenH + 40}, "Particles/confetti.png");
    ps->main.duration = 6;
    // The root emits nothing itself; it lets the coloured parts be played, stopped and listed as
    // one effect.
    ps->emission.rateOverTime = 0;
    const uint32_t colours[] = {0xEC407A, 0xFFC94D, 0xB39DDB, 0x4DD0A8, 0x8EC5FC};
    int index = 0;
    for (uint32_t colour : colours) {
        // The index only makes the names differ, Colour0 to Colour4. Each part adds 4 pieces a
        // second, so the whole effect gives 20.
        ParticleSystem* part =
            AddPart(*ps, "Colour" + std::to_string(index++), {0, 0}, "Particles/confetti.png");
        part->main.duration = 6;
        part->main.startLifetime = {5, 7};
        part->main.startSpeed = {220, 420};
        part->main.startSize = {26, 42};
        part->main.startRotation = {0, 360};
        part->main.startColor = Color::FromHex(colour);
        part->main.gravity = {0, -40};
        part->main.maxParticles = 80;
        part->emission.rateOverTime = 4;
        part->shape.shape = ParticleShape::Cone;
        part->shape.rotation = 180;
        part->shape.radius = 640;
        part->shape.angle = 14;
        part->rotationOverLifetime.enabled = true;
        part->rotationOverLifetime.angularVelocity = {-320, 320};
        SoftLife(*part, 0.03f, 0.85f);
    }
    m.particleVFXList.push_back({"confetti", ps});
}

void BuildFireflies(GameObject& layer, ParticleVFXManager& m) {
    // A bright core in a soft halo reads as a firefly even among lit windows.
    ParticleSystem* ps = AddEmitter(layer, "fireflies", {kScreenW / 2, 800}, "Particles/snow.png");
    ps->main.duration = 6;
    ps->main.startLifetime = {3.5f, 6.5f};
    ps->main.startSpeed = {10, 45};
    ps->main.startSize = {46, 80};
    ps->main.startColor = MinMaxColor(Color::FromHex(0xFFE27A), Color::FromHex(0xE2FF8C));
    ps->main.gravity = {0, 3};
    ps->main.maxParticles = 80;
    ps->emission.rateOverTime = 10;
    // Inside a wide circle, each moving away from its centre: every direction at once.
    ps->shape.shape = ParticleShape::Circle;
    // More than half the screen's width of 1080, so fireflies can also appear past the sides.
    ps->shape.radius = 640;
    ps->sizeOverLifetime.enabled = true;
    // Two peaks with a dip between them make each light swell twice: one living 4 seconds is
    // largest at 1 and at 2.8 seconds.
    ps->sizeOverLifetime.size.keys = {{0, 0.2f}, {0.25f, 1}, {0.45f, 0.6f}, {0.7f, 1}, {1, 0.3f}};
    SoftLife(*ps, 0.15f, 0.75f);
    m.particleVFXList.push_back({"fireflies", ps});
}

// The puff of an affection change: hearts pop out around the middle of the screen and
// float up. It plays once and stops by itself.
void BuildHeart(GameObject& layer, ParticleVFXManager& m) {
    ParticleSystem* ps = AddEmitter(layer, "heart", {kScreenW / 2, 1240}, "Particles/heart.png");
    ps->main.looping = false;
    ps->main.duration = 0.5f;
    ps->main.startLifetime = {1.3f, 1.9f};
    ps->main.startSpeed = {180, 380};
    ps->main.startSize = {46, 86};
    ps->main.startRotation = {-20, 20};
    ps->main.startColor = MinMaxColor(Color::FromHex(0xEC407A), Color::FromHex(0xF48FB1));
    // Positive y pulls upward, so hearts thrown out in a circle all bend towards the top.
    ps->main.gravity = {0, 140};
    ps->main.maxParticles = 40;
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = {Burst{0, 16, 1, 0.01f, 1}};
    ps->shape.shape = ParticleShape::Circle;
    ps->shape.radius = 70;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size.keys = {{0, 0.3f}, {0.15f, 1.1f}, {0.3f, 1}, {1, 0.8f}};
    SoftLife(*ps, 0.05f, 0.6f);

    ParticleSystem* glints = AddPart(*ps, "Glints", {0, 0}, "Particles/sparkle.png");
    // Looping must be off here as well: a part has its own run settings, and a looping one would
    // repeat its burst after the hearts are gone.
    glints->main.looping = false;
    glints->main.duration = 0.5f;
    glints->main.startLifetime = {0.6f, 1.1f};
    glints->main.startSpeed = {120, 420};
    glints->main.startSize = {20, 44};
    glints->main.startColor = MinMaxColor(Color::White(), Color::FromHex(0xF8BBD0));
    glints->main.maxParticles = 30;
    glints->emission.rateOverTime = 0;
    glints->emission.bursts = {Burst{0, 14, 1, 0.01f, 1}};
    glints->shape.shape = ParticleShape::Circle;
    glints->shape.radius = 50;
    glints->sizeOverLifetime.enabled = true;
    glints->sizeOverLifetime.size.keys = {{0, 0.4f}, {0.3f, 1}, {1, 0}};
    m.particleVFXList.push_back({"heart", ps});
}

// Where the face of the character standing on the right is (its figure hangs from an
// anchor 250 units in from the right edge) and how far apart its eyes are.
constexpr Vec2 kRightFace{830, 1095};
// Each eye lies half this distance from the face point, at x 830 - 55 = 775 and 830 + 55 = 885.
// The motes take the full gap as their radius, so their band is twice as wide as the eyes are
// apart.
constexpr float kEyeGap = 110;

// A pair of glowing eyes: each eye a pulsing glow with a bright core; faint motes of
// the same light drift up from them.
void BuildEyes(GameObject& layer, ParticleVFXManager& m, std::string name, Color glow) {
    // The name is copied here rather than moved, because the list entry at the end still needs it.
    ParticleSystem* ps = AddEmitter(layer, name, kRightFace, "Particles/glow.png");
    ps->main.duration = 3;
    ps->main.startLifetime = {1.4f, 2.2f};
    ps->main.startSpeed = {20, 60};
    ps->main.startSize = {10, 22};
    ps->main.startColor = glow;
    ps->main.maxParticles = 40;
    ps->emission.rateOverTime = 6;
    ps->shape.shape = ParticleShape::Cone;
    ps->shape.radius = kEyeGap;
    ps->shape.angle = 20;
    SoftLife(*ps, 0.2f, 0.5f);
    for (int side : {-1, 1}) {
        const Vec2 at{side * kEyeGap / 2, 0};
        ParticleSystem* eye =
            AddPart(*ps, side < 0 ? "LeftEye" : "RightEye", at, "Particles/glow.png");
        eye->main.duration = 1.2f;
        // At 9 a second and 0.8 seconds of life, about seven glows overlap on one fixed point. The
        // overlap keeps the eye lit; with a much lower rate it would blink.
        eye->main.startLifetime = 0.8f;
        eye->main.startSpeed = 0;
        eye->main.startSize = {64, 84};
        eye->main.startColor = glow.WithAlpha(0.8f);
        eye->main.maxParticles = 20;
        eye->emission.rateOverTime = 9;
        eye->shape.shape = ParticleShape::Point;
        eye->sizeOverLifetime.enabled = true;
        eye->sizeOverLifetime.size.keys = {{0, 0.7f}, {0.5f, 1}, {1, 0.8f}};
        SoftLife(*eye, 0.3f, 0.7f);
        ParticleSystem* core = AddPart(*eye, "Core", {0, 0}, "Particles/glow.png");
        core->main.duration = 1;
        core->main.startLifetime = 0.5f;
        core->main.startSpeed = 0;
        core->main.startSize = {18, 24};
        core->main.startColor = Lerp(glow, Color::White(), 0.6f);
        core->main.maxParticles = 20;
        core->emission.rateOverTime = 12;
        core->shape.shape = ParticleShape::Point;
        SoftLife(*core, 0.3f, 0.7f);
    }
    m.particleVFXList.push_back({std::move(name), ps});
}

// Gold glitter around the outfit being previewed in the middle of the screen.
void BuildPremiumOutfit(GameObject& layer, ParticleVFXManager& m) {
    // With the 640 by 1300 box below, glitter covers x 220 to 860 and y 250 to 1550.
    ParticleSystem* ps =
        AddEmitter(layer, "premiumoutfit", {kScreenW / 2, 900}, "Particles/sparkle.png");
    ps->main.duration = 4;
    ps->main.startLifetime = {1.2f, 2.2f};
    ps->main.startSpeed = {20, 70};
    ps->main.startSize = {28, 64};
    ps->main.startRotation = {0, 90};
    ps->main.startColor = MinMaxColor(Color::FromHex(0xFFF3C4), Color::FromHex(0xFFC94D));
    ps->main.maxParticles = 110;
    ps->emission.rateOverTime = 22;
    ps->shape.shape = ParticleShape::Box;
    ps->shape.boxSize = {640, 1300};
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size.keys = {{0, 0}, {0.3f, 1}, {1, 0}};
    ps->rotationOverLifetime.enabled = true;
    ps->rotationOverLifetime.angularVelocity = {-90, 90};
    SoftLife(*ps, 0.1f, 0.7f);

    ParticleSystem* glow = AddPart(*ps, "Glow", {0, 0}, "Particles/glow.png");
    glow->main.duration = 4;
    glow->main.startLifetime = {2, 3};
    glow->main.startSpeed = {30, 80};
    glow->main.startSize = {60, 120};
    glow->main.startColor = Color::FromHex(0xFFC94D, 0.35f);
    glow->main.maxParticles = 30;
    glow->emission.rateOverTime = 5;
    glow->shape.shape = ParticleShape::Box;
    glow->shape.boxSize = {560, 1200};
    SoftLife(*glow, 0.25f, 0.6f);
    m.particleVFXList.push_back({"premiumoutfit", ps});
}

// Later children draw over earlier ones, so this order settles which effect lies on top when
// several run together. The eye effects share one builder and differ in name and glow colour.
// Names must stay distinct for a lookup by name to work.
void BuildParticles(GameObject& aboveStage, ParticleVFXManager& particles) {
    GameObject* layer = AddFill(aboveStage, "Particles");
    BuildPetals(*layer, particles);
    BuildSparkles(*layer, particles);
    BuildSnow(*layer, particles);
    BuildHearts(*layer, particles);
    BuildConfetti(*layer, particles);
    BuildRain(*layer, particles);
    BuildFireflies(*layer, particles);
    BuildHeart(*layer, particles);
    BuildEyes(*layer, particles, "redeyes", Color::FromHex(0xFF3D5A));
    BuildEyes(*layer, particles, "greeneyes", Color::FromHex(0x4DF0A8));
    BuildEyes(*layer, particles, "blueeyes", Color::FromHex(0x5CC8FF));
    BuildEyes(*layer, particles, "zioneyes", Color::FromHex(0xB388FF));
    BuildPremiumOutfit(*layer, particles);
}

}  // namespace

void BuildEffects(GameObject& aboveStage, VfxManager& vfx, ParticleVFXManager& particles) {
    // Overlays come first so that the particle layer lies over them, and particles can still show
    // above a blackout.
    BuildOverlays(aboveStage, vfx);
    BuildParticles(aboveStage, particles);
}

}  // namespace scenes
