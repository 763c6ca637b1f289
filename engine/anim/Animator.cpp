#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Animator::State& Animator::AddState(std::string name, AnimationClip clip, std::string next) {
    int index = IndexOf(name);
    if (index < 0) {
        states.push_back({});
        index = static_cast<int>(states.size()) - 1;
    }
    State& state = states[index];
    state.name = std::move(name);
    state.clip = std::move(clip);
    state.next = std::move(next);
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

void Animator::OnDisable() {
    if (AnimRuntime* runtime = AnimRuntime::Find(GetWorld())) runtime->Unregister(this);
}

void Animator::Enter(int index, float time) {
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

bool Animator::FireTransition() {
    // Any-state transitions first, then those leaving the current state.
    for (int pass = 0; pass < 2; ++pass)
        for (const Transition& t : transitions) {
            bool fromHere = pass == 0 ? t.from.empty() : t.from == states[current].name;
            if (!fromHere || !IsTriggerSet(t.trigger)) continue;
            int target = IndexOf(t.to);
            if (target < 0) continue;
            ResetTrigger(t.trigger);
            Enter(target, 0);
            return true;
        }
    return false;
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
    if (!fresh) {
        stateTime += FrameDelta(clock, updateMode) * std::max(0.0f, speed * states[current].speed);
        const State& state = states[current];
        float length = state.clip.Length();
        int next = state.next.empty() ? -1 : IndexOf(state.next);
        // The ending clip lands on its last frame before the next state takes over,
        // and the time past the end carries on, so chains keep their pace.
        if (next >= 0 && stateTime >= length) {
            state.clip.Sample(Object(), length);
            Enter(next, stateTime - length);
        }
    }
    fresh = false;
    const State& state = states[current];
    float length = state.clip.Length();
    float t = stateTime;
    if (length <= 0)
        t = 0;
    else if (state.clip.loop)
        t = std::fmod(stateTime, length);
    else
        t = std::min(stateTime, length);
    state.clip.Sample(Object(), t);
}

}  // namespace engine
