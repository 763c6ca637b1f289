/*
 * Keeps one touch effect under the finger and handles equipping and buying. Build creates the
 * objects of every catalogue effect up front; EnableTouchEffect then points four shared references
 * at one of them, and Update moves, starts and stops whatever they point to. Equipping and buying
 * end in ApplyCurrentTouchEffect, which checks ownership before it stores the ID. A preview calls
 * EnableTouchEffect directly and stores nothing, which is why ResetCurrentTouchEffect can end it
 * by going back to the stored effect.
 */
#include "profile/TouchEffectManager.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "playerdata/DataInventory.h"
#include "playerdata/PlayerPrefManager.h"
#include "services/AnalyticsManager.h"

namespace {

constexpr int32_t kLastResettableEffect = 99;

PlayerPrefManager* Store() {
    return PlayerPrefManager::instance;
}

}  // namespace

// ------------------------------------------------------------------ catalogue

const TouchEffectManager::touchEffect* TouchEffectManager::Find(int32_t id) const {
    // Matches the ID, not the list position. The pointer returned leads into touchEffectList, so
    // it must not be kept across a change to that list.
    auto it = std::find_if(touchEffectList.begin(), touchEffectList.end(),
                           [id](const touchEffect& e) { return e.touchEffectID == id; });
    return it == touchEffectList.end() ? nullptr : &*it;
}

bool TouchEffectManager::ReadTouchEffectActive(int32_t _touchEffectID) const {
    if (const touchEffect* e = Find(_touchEffectID)) return e->touchEffectActive;
    engine::LogWarning("Touch effect manager: cannot find touch effect of id: {}", _touchEffectID);
    return false;
}

std::string TouchEffectManager::ReadTouchEffectName(int32_t _touchEffectID) const {
    if (const touchEffect* e = Find(_touchEffectID)) return e->touchEffectName;
    engine::LogWarning("Touch effect manager: cannot find touch erffect of id: {}", _touchEffectID);
    return {};
}

int32_t TouchEffectManager::ReadTouchEffectCost(int32_t _touchEffectID) const {
    if (const touchEffect* e = Find(_touchEffectID)) return e->touchEffectCost;
    engine::LogWarning("Touch effect manager: cannot find touch erffect of id: {}", _touchEffectID);
    return 0;
}

int32_t TouchEffectManager::ReadCurrentTouchEffect() const {
    const engine::PreferenceStore* prefs = GetWorld().services.prefs;
    return prefs ? prefs->GetInt(kCurrentTouchEffectKey, kFreeTouchEffect) : kFreeTouchEffect;
}

int32_t TouchEffectManager::ShownTouchEffect() const {
    const int32_t stored = ReadCurrentTouchEffect();
    // Effect 0 is returned without a catalogue or ownership check, so it works even when there is
    // no player store.
    if (stored == kFreeTouchEffect) return stored;
    if (!Find(stored)) {
        engine::LogWarning(
            "TouchEffectManager: the equipped touch effect {} is not in the catalogue; effect {} "
            "is shown",
            stored, kFreeTouchEffect);
        return kFreeTouchEffect;
    }
    // Without a store ownership cannot be shown, so the effect counts as not owned.
    if (!Store() || !Store()->ReadTouchEffectUnlocked(stored)) {
        engine::LogWarning(
            "TouchEffectManager: the equipped touch effect {} is not owned; effect {} is shown",
            stored, kFreeTouchEffect);
        return kFreeTouchEffect;
    }
    return stored;
}

// ------------------------------------------------------------------ life

void TouchEffectManager::Start() {
    // This class accepts effect 0 without an unlock record, but a page entry asks the store
    // directly and would offer it for sale if the record were missing.
    if (PlayerPrefManager* store = engine::Required<PlayerPrefManager>(
            "TouchEffectManager: no PlayerPrefManager, effect 0 is not given"))
        if (!store->ReadTouchEffectUnlocked(kFreeTouchEffect))
            store->UnlockTouchEffect(kFreeTouchEffect);
    // Build leaves the four references empty; this call is what first puts an effect under the
    // finger.
    ResetCurrentTouchEffect();
}

void TouchEffectManager::Update() {
    if (instance != this) {
        // A newer copy took over: this one's effect must not follow the finger too.
        Lift();
        GetWorld().Destroy(&Object());
        return;
    }
    const engine::Input* input = GetWorld().services.input;
    if (!input || input->TouchCount() == 0) return;
    // Only the first touch in the list is followed, so further fingers neither move nor restart
    // the effect. The count test above keeps front() off an empty list.
    const engine::Touch& touch = input->Touches().front();
    switch (touch.phase) {
        case engine::PointerPhase::Down:
            // The move comes before Land so that the burst and the new ribbon begin at the finger.
            // The other way round, the ribbon would start at the old spot and draw a line across
            // the screen.
            MoveToFinger(touch.position);
            Land();
            break;
        case engine::PointerPhase::Move:
            MoveToFinger(touch.position);
            break;
        case engine::PointerPhase::Up:
        case engine::PointerPhase::Cancel:
            Lift();
            break;
        case engine::PointerPhase::Scroll:
            break;
    }
}

void TouchEffectManager::MoveToFinger(engine::Vec2 position) {
    // Kept even when no effect is enabled, so that EnableTouchEffect can place the next one here.
    targetPosition = position;
    if (engine::GameObject* object = touchEffectPos.Get())
        if (auto* rect = engine::RectOf(*object)) rect->anchoredPosition = position;
}

void TouchEffectManager::Land() {
    if (engine::ParticleSystem* tap = touchEffectTap.Get()) {
        // From the start every time, so a quick second tap bursts too.
        tap->Stop(false);
        tap->Play(false);
    }
    if (engine::ParticleSystem* trail = touchEffectTrail.Get()) trail->Play(false);
    if (engine::TrailRenderer* ribbon = touchEffectTrailRenderer.Get()) {
        // The last ribbon ended where the finger lifted; a new one starts here.
        ribbon->Clear();
        ribbon->emitting = true;
    }
}

// Used for a lifted finger, and also before an effect is swapped out or its manager destroyed.
// Each reference is tested by itself, so it can be called when nothing is enabled.
void TouchEffectManager::Lift() {
    if (engine::ParticleSystem* tap = touchEffectTap.Get()) tap->Stop(false);
    if (engine::ParticleSystem* trail = touchEffectTrail.Get()) trail->Stop(false);
    // The ribbon stops growing and what is drawn of it fades within its time.
    if (engine::TrailRenderer* ribbon = touchEffectTrailRenderer.Get()) ribbon->emitting = false;
}

// ------------------------------------------------------------------ equipping and buying

void TouchEffectManager::EnableTouchEffect(int32_t _touchEffectID) {
    // Has to run while the references still point to the old effect; after the swap nothing could
    // reach its looping trail to stop it.
    Lift();
    const touchEffect* effect = Find(_touchEffectID);
    if (!effect) return;
    touchEffectPos = effect->touchEffectPos;
    touchEffectTap = effect->touchEffectTap;
    touchEffectTrail = effect->touchEffectTrail;
    touchEffectTrailRenderer = effect->touchEffectTrailRenderer;
    // The new effect's object still stands where it was last used, so it is brought to the last
    // finger position. It is not started here: it plays from the next touch down.
    MoveToFinger(targetPosition);
}

void TouchEffectManager::ApplyCurrentTouchEffect(int32_t _touchEffectID) {
    if (!Find(_touchEffectID)) {
        engine::LogWarning(
            "TouchEffectManager: touch effect {} is not in the catalogue; it is not "
            "applied",
            _touchEffectID);
        return;
    }
    PlayerPrefManager* store = Store();
    // Effect 0 skips the ownership test, so it can be applied without a store.
    if (_touchEffectID != kFreeTouchEffect &&
        (!store || !store->ReadTouchEffectUnlocked(_touchEffectID))) {
        engine::LogWarning("TouchEffectManager: touch effect {} is not owned; it is not applied",
                           _touchEffectID);
        return;
    }
    EnableTouchEffect(_touchEffectID);
    // Without a preference store the effect is still shown, but the choice is not kept.
    if (engine::PreferenceStore* prefs = GetWorld().services.prefs)
        prefs->SetInt(kCurrentTouchEffectKey, _touchEffectID);
}

void TouchEffectManager::PurchaseTouchEffect(int32_t _touchEffectID) {
    const touchEffect* effect = Find(_touchEffectID);
    PlayerPrefManager* store = engine::Required<PlayerPrefManager>(
        "TouchEffectManager: no PlayerPrefManager, nothing is bought");
    DataInventory* wallet =
        engine::Required<DataInventory>("TouchEffectManager: no DataInventory, nothing is bought");
    if (!store || !wallet) return;
    if (!effect) {
        engine::LogWarning(
            "TouchEffectManager: touch effect {} is not in the catalogue; nothing "
            "is bought",
            _touchEffectID);
        return;
    }
    // Tested before any gems move, so a repeated purchase costs nothing and just equips the
    // effect.
    if (store->ReadTouchEffectUnlocked(_touchEffectID)) {
        engine::LogInfo(
            "TouchEffectManager: touch effect {} is owned already; it is applied, not "
            "bought",
            _touchEffectID);
        ApplyCurrentTouchEffect(_touchEffectID);
        return;
    }
    const int32_t cost = effect->touchEffectCost;
    // The payment is the second half of this test. At a cost of 50, CanPayGems(50) must hold and
    // AddGem(-50) must succeed; at a cost of 0, AddGem is skipped and the effect is unlocked
    // without a charge.
    if (!DataInventory::CanPayGems(cost) || (cost > 0 && !wallet->AddGem(-cost))) {
        engine::LogWarning(
            "TouchEffectManager: {} gems do not pay for touch effect {} ({} gems); "
            "nothing is bought",
            wallet->ReadGemCount(), _touchEffectID, cost);
        return;
    }
    // Reached only once the price is settled, so refused purchases and effects already owned are
    // not reported.
    if (AnalyticsManager::instance)
        AnalyticsManager::instance->AnalyticsTouchEffect(_touchEffectID);
    // The unlock must come first, as ApplyCurrentTouchEffect refuses an effect that is not owned.
    store->UnlockTouchEffect(_touchEffectID);
    ApplyCurrentTouchEffect(_touchEffectID);
}

void TouchEffectManager::ButtonResetTouchEffectPurchase() {
    PlayerPrefManager* store = Store();
    if (!store) return;
    for (int32_t id = 1; id <= kLastResettableEffect; ++id)
        if (store->ReadTouchEffectUnlocked(id)) store->DebugRemoveTouchEffectUnlock(id);
    // The equipped effect may be one just taken away, so both the shown and the stored choice go
    // back to effect 0.
    ApplyCurrentTouchEffect(kFreeTouchEffect);
}

// ------------------------------------------------------------------ the look

namespace {

// The ribbon, trail and tap each hang from such a point under the effect's object, so MoveToFinger
// has only that one object to move.
engine::GameObject* AddPoint(engine::GameObject& parent, std::string name) {
    engine::GameObject* object = parent.AddChild(std::move(name));
    engine::EnsureRectTransform(*object).Place({0.5f, 0.5f}, {0, 0}, {10, 10});
    return object;
}

// Sets what trail and tap share. BuildEffect calls it first and then sets what differs, so values
// written here may be replaced there.
void ShapeParticles(engine::ParticleSystem& ps, const TouchEffectLook& look) {
    ps.texture = "Database/TouchEffect/" + look.texture + ".png";
    // In world space, sparks stay where they were born while the emitter follows the finger; in
    // local space the whole cloud would be dragged along.
    ps.simulationSpace = engine::ParticleSpace::World;
    ps.main.playOnAwake = false;
    // The finger's effect plays on even while the game's time stands still.
    ps.main.useUnscaledTime = true;
    // Lifetimes vary between 60 % and 100 % of the look's value: 0.5 gives 0.3 to 0.5 seconds.
    ps.main.startLifetime = {look.lifetime * 0.6f, look.lifetime};
    ps.main.startSize = {look.sizeMin, look.sizeMax};
    ps.main.startRotation = {0, 360};
    ps.main.startColor = engine::MinMaxColor(look.tintFrom, look.tintTo);
    ps.main.gravity = {0, look.gravity};
    ps.main.maxParticles = 300;
    ps.shape.shape = engine::ParticleShape::Circle;
    ps.colorOverLifetime.enabled = true;
    // The keys are white throughout, so only the alpha changes: full until 60 % of a particle's
    // life, then fading to nothing at its end.
    ps.colorOverLifetime.color.keys = {{0, engine::Color::White()},
                                       {0.6f, engine::Color::White()},
                                       {1, engine::Color::White().WithAlpha(0)}};
    ps.sizeOverLifetime.enabled = true;
    // A particle grows from half size to full size in the first 15 % of its life, then shrinks to
    // 30 %.
    ps.sizeOverLifetime.size.keys = {{0, 0.5f}, {0.15f, 1}, {1, 0.3f}};
    ps.rotationOverLifetime.enabled = look.spin != 0;
    // The range is symmetric, so particles turn either way: a spin of 90 gives -90 to 90.
    ps.rotationOverLifetime.angularVelocity = {-look.spin, look.spin};
}

TouchEffectManager::touchEffect BuildEffect(engine::GameObject& root,
                                            const TouchEffectRecord& record) {
    TouchEffectManager::touchEffect effect;
    effect.touchEffectName = record.touchEffectName;
    effect.touchEffectActive = record.touchEffectActive;
    effect.touchEffectID = record.touchEffectID;
    effect.touchEffectCost = record.touchEffectCost;
    // Must match the path in ShapeParticles, or the list's icon and the sparks would show
    // different pictures.
    effect.texture = "Database/TouchEffect/" + record.look.texture + ".png";
    effect.tint = record.look.tintTo;
    const TouchEffectLook& look = record.look;

    engine::GameObject* pos = root.AddChild("Effect" + std::to_string(record.touchEffectID));
    // MoveToFinger writes a canvas position straight into this object's anchoredPosition, so it is
    // placed with {0, 0}, unlike the centred points below it.
    engine::EnsureRectTransform(*pos).Place({0, 0}, {0, 0}, {10, 10});
    effect.touchEffectPos = pos;

    // The ribbon first, so the sparks are drawn over it.
    auto* ribbon = AddPoint(*pos, "Ribbon")->AddComponent<engine::TrailRenderer>();
    // Off until Land turns it on, so no ribbon is drawn before the first touch.
    ribbon->emitting = false;
    ribbon->time = look.ribbonTime;
    ribbon->minVertexDistance = 6;
    ribbon->startWidth = look.ribbonWidth;
    ribbon->endWidth = 0;
    ribbon->startColor = look.ribbonFrom;
    ribbon->endColor = look.ribbonTo;
    ribbon->useUnscaledTime = true;
    effect.touchEffectTrailRenderer = ribbon;

    auto* trail = AddPoint(*pos, "Trail")->AddComponent<engine::ParticleSystem>();
    ShapeParticles(*trail, look);
    trail->main.looping = true;
    trail->main.duration = 1;
    // The floor of 10 keeps the range from turning round: a speedMin of 100 gives 10 to 40, while
    // 20 would give 8 and is raised to 10.
    trail->main.startSpeed = {10, std::max(10.0f, look.speedMin * 0.4f)};
    // Replaces the size set by ShapeParticles, making trail sparks smaller than the tap's: 20 to
    // 40 becomes 12 to 30.
    trail->main.startSize = {look.sizeMin * 0.6f, look.sizeMax * 0.75f};
    trail->emission.rateOverTime = look.trailRate;
    trail->shape.radius = 14;
    effect.touchEffectTrail = trail;

    auto* tap = AddPoint(*pos, "Tap")->AddComponent<engine::ParticleSystem>();
    ShapeParticles(*tap, look);
    tap->main.looping = false;
    tap->main.duration = 0.25f;
    tap->main.startSpeed = {look.speedMin, look.speedMax};
    // With no steady rate, the burst is the tap's only source of particles, and without looping it
    // fires once for each Play.
    tap->emission.rateOverTime = 0;
    tap->emission.bursts = {engine::Burst{0, look.burst, 1, 0.01f, 1}};
    tap->shape.radius = 8;
    effect.touchEffectTap = tap;
    return effect;
}

}  // namespace

TouchEffectManager* TouchEffectManager::Build(engine::GameObject& parent) {
    return Build(parent, ReadTouchEffects(parent.GetWorld().services.content));
}

TouchEffectManager* TouchEffectManager::Build(engine::GameObject& parent,
                                              const std::vector<TouchEffectRecord>& records) {
    engine::GameObject* root = parent.AddChild("TouchEffectManager");
    root->AddComponent<engine::Canvas>()->sortingOrder = kTouchEffectSortingOrder;
    engine::EnsureRectTransform(*root).Stretch();
    auto* manager = root->AddComponent<TouchEffectManager>();
    // The list has to be filled before Start runs, because Start looks up the equipped effect in
    // it.
    for (const TouchEffectRecord& record : records)
        manager->touchEffectList.push_back(BuildEffect(*root, record));
    // An empty catalogue is a tool's stand-in content (or a missing file, logged).
    if (!records.empty() && !manager->Find(kFreeTouchEffect))
        engine::LogError(
            "TouchEffectManager: the catalogue has no touch effect {}; a new player's "
            "finger shows nothing",
            kFreeTouchEffect);
    return manager;
}
