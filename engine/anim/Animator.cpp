/*
 * Steps a state machine of clips and writes the current clip's pose. AnimTick enters the start
 * state if there is none, fires at most one transition, moves the time unless the state is fresh,
 * then samples the clip. States are referred to by their index in states, which only grows, so
 * current and warnedStates stay valid. ReportNeeds and AnimIdle are a pair: the first says when
 * frames may be left out, the second makes up their time, so both must agree with Advance on what
 * counts as motion.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameNeeds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

namespace engine {

Animator::State& Animator::AddState(std::string name, AnimationClip clip, std::string next) {
    int index = IndexOf(name);
    if (index < 0) {
        states.push_back({});
        index = static_cast<int>(states.size()) - 1;
    }
    // A replaced state keeps its index and its speed; if it is the current one, the new clip goes
    // on at the time already reached.
    State& state = states[index];
    state.name = std::move(name);
    state.clip = std::move(clip);
    state.next = std::move(next);
    // The new clip may miss other targets, so it gets its own warning on the next entry.
    std::erase(warnedStates, index);
    return state;
}

void Animator::AddTransition(std::string trigger, std::string to, std::string from) {
    transitions.push_back({std::move(trigger), std::move(to), std::move(from)});
}

const Animator::State* Animator::FindState(std::string_view name) const {
    int index = IndexOf(name);
    return index < 0 ? nullptr : &states[index];
}

int Animator::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::SetTrigger(std::string_view name) {
    // Triggers are known only through transitions, so a transition has to be added before its
    // trigger is set.
    bool known = std::any_of(transitions.begin(), transitions.end(),
                             [&](const Transition& t) { return t.trigger == name; });
    if (!known) {
        LogWarning("Animator on '{}' has no trigger '{}'", Object().Path(), name);
        return;
    }
    if (!IsTriggerSet(name)) triggers.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase(triggers, name);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers.begin(), triggers.end(), name) != triggers.end();
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    int index = IndexOf(stateName);
    if (index < 0) {
        LogWarning("Animator on '{}' has no state '{}'", Object().Path(), stateName);
        return;
    }
    // A start of 0.5 in a 2 second clip means 1 second; below 0 counts as 0, above 1 is not cut.
    Enter(index, std::max(0.0f, normalizedTime) * states[index].clip.Length());
    fresh = true;
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    return current < 0 ? none : states[current].name;
}

float Animator::NormalizedTime() const {
    if (current < 0) return 0;
    float length = states[current].clip.Length();
    return length > 0 ? stateTime / length : 1.0f;
}

void Animator::OnEnable() {
    AnimRuntime::Of(GetWorld()).Register(AnimRuntime::Stage::Animators, this);
}

bool Animator::AnimIdle(const Clock& clock, int64_t frames) {
    if (states.empty() || current < 0 || frames <= 0) return false;
    if (Moving(states[current])) {
        // Goes frame by frame rather than in one step, because a state may end on the way and the
        // next one has its own speed.
        for (int64_t i = 0; i < frames; ++i) Advance(clock);
        WritePose();
        return true;
    }
    // Its one pose shows on; the state's time goes on as each frame would add it.
    const float delta =
        FrameDelta(clock, updateMode) * std::max(0.0f, speed * states[current].speed);
    // Repeated adding gives the same rounding as the ticks would, which one multiplication need
    // not.
    for (int64_t i = 0; i < frames; ++i) stateTime += delta;
    return false;
}

bool Animator::Moving(const State& state) const {
    const float length = state.clip.Length();
    // A state with a next counts even at length 0, since it still has to hand over; a looping clip
    // of length 0 without one shows a single pose and does not.
    return !state.next.empty() || (length > 0 && (state.clip.loop || stateTime < length));
}

void Animator::OnDisable() {
    if (AnimRuntime* runtime = AnimRuntime::Find(GetWorld())) runtime->Unregister(this);
}

void Animator::Enter(int index, float time) {
    // Leaves fresh to the callers: Play, triggers and the start set it to show the first frame,
    // while Advance does not, so a chain runs on.
    current = index;
    stateTime = time;
    WarnMissingTargets(index);
}

void Animator::WarnMissingTargets(int index) {
    if (std::find(warnedStates.begin(), warnedStates.end(), index) != warnedStates.end()) return;
    warnedStates.push_back(index);
    const State& state = states[index];
    for (const auto& missing : state.clip.MissingTargets(Object()))
        LogWarning("Animator on '{}': clip '{}' has no target for '{}'", Object().Path(),
                   state.clip.name, missing);
}

// Needs an entered state, because the second pass reads states[current]. A transition to an
// unknown state is passed over, and its trigger stays set.
const Animator::Transition* Animator::NextTransition() const {
    if (triggers.empty()) return nullptr;
    // Any-state transitions first, then those leaving the current state.
    for (int pass = 0; pass < 2; ++pass)
        for (const Transition& t : transitions) {
            bool fromHere = pass == 0 ? t.from.empty() : t.from == states[current].name;
            if (fromHere && IsTriggerSet(t.trigger) && IndexOf(t.to) >= 0) return &t;
        }
    return nullptr;
}

bool Animator::FireTransition() {
    const Transition* t = NextTransition();
    if (!t) return false;
    const int target = IndexOf(t->to);
    ResetTrigger(t->trigger);
    Enter(target, 0);
    return true;
}

namespace {

// Whether a touch could land on the object or anything below it.
bool TakesTouches(const GameObject& object) {
    if (!object.activeSelf()) return false;
    bool takes = false;
    object.ForEachComponent<Graphic>(
        [&](const Graphic& g) { takes = takes || (g.raycastTarget && g.IsActiveAndEnabled()); });
    if (takes) return true;
    for (const auto& child : object.Children())
        if (TakesTouches(*child)) return true;
    return false;
}

}  // namespace

bool Animator::OnlyShows(const AnimationClip& clip) const {
    for (const AnimationTrack& track : clip.tracks) {
        switch (track.property) {
            case AnimProperty::AnchoredPosition:
            case AnimProperty::AnchoredPositionX:
            case AnimProperty::AnchoredPositionY:
            case AnimProperty::LocalScale:
            case AnimProperty::CanvasGroupAlpha:
            case AnimProperty::GraphicAlpha:
            case AnimProperty::GraphicColor:
                break;
            default:
                return false;  // a size steers the layout; Active switches behaviours
        }
        // A missing object does not count against the clip, as nothing is written to it.
        const GameObject* target = track.path.empty() ? &Object() : Object().Find(track.path);
        if (target && TakesTouches(*target)) return false;
    }
    return true;
}

void Animator::ReportNeeds(FrameNeeds& needs) const {
    if (states.empty()) return;
    if (current < 0 || fresh || NextTransition()) {
        needs.act.Next();
        return;
    }
    // One pose, or held on the last frame: every frame shows the same.
    if (!Moving(states[current])) return;
    // What it and the states it goes on to must only show, and none of them may warn
    // on its first entry (a warning must not come late).
    bool onlyShows = true;
    std::vector<int> seen;
    for (int i = current; i >= 0 && onlyShows;) {
        // Chains may circle, as in A to B to A; a state met twice has been judged already.
        if (std::find(seen.begin(), seen.end(), i) != seen.end()) break;
        seen.push_back(i);
        // Entered for the first time, a state warns about what its clip misses.
        const bool quiet =
            std::find(warnedStates.begin(), warnedStates.end(), i) != warnedStates.end() ||
            states[i].clip.MissingTargets(Object()).empty();
        onlyShows = quiet && OnlyShows(states[i].clip);
        i = states[i].next.empty() ? -1 : IndexOf(states[i].next);
        // A next that names no state leaves this one in motion for good, so full frames are asked
        // for.
        if (!states[seen.back()].next.empty() && i < 0) onlyShows = false;
    }
    if (!onlyShows) needs.act.Next();
}

void Animator::AnimTick(const Clock& clock) {
    if (states.empty()) return;
    if (current < 0) {
        int start = defaultState.empty() ? 0 : IndexOf(defaultState);
        if (start < 0) {
            LogWarning("Animator on '{}' has no state '{}'", Object().Path(), defaultState);
            start = 0;
        }
        Enter(start, 0);
        fresh = true;
    }
    if (FireTransition()) fresh = true;
    // A fresh state shows its first frame now: with ticks of 0.1 s at speed 1 it stands at 0, then
    // at 0.1 on the next tick.
    if (!fresh) Advance(clock);
    fresh = false;
    WritePose();
}

void Animator::Advance(const Clock& clock) {
    stateTime += FrameDelta(clock, updateMode) * std::max(0.0f, speed * states[current].speed);
    const State& state = states[current];
    float length = state.clip.Length();
    int next = state.next.empty() ? -1 : IndexOf(state.next);
    // The ending clip lands on its last frame before the next state takes over, and
    // the time past the end carries on, so chains keep their pace.
    if (next >= 0 && stateTime >= length) {
        // The next clip may not drive the same properties, which would then stop short. With
        // length 0.5 and time 0.55, the pose at 0.5 is written and the next state begins at 0.05.
        state.clip.Sample(Object(), length);
        Enter(next, stateTime - length);
    }
}

void Animator::WritePose() {
    const State& state = states[current];
    float length = state.clip.Length();
    float t = stateTime;
    // Length 0 is dealt with first, as fmod by 0 gives NaN. For length 0.5, time 1.3 samples 0.3
    // when looping and 0.5 when held.
    if (length <= 0)
        t = 0;
    else if (state.clip.loop)
        t = std::fmod(stateTime, length);
    else
        t = std::min(stateTime, length);
    state.clip.Sample(Object(), t);
}

}  // namespace engine
