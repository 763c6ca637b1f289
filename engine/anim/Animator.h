#pragma once
// Plays one AnimationClip at a time from a small state machine driven by named
// triggers, like the animators the interface was designed with.
//
//   auto* animator = panel->AddComponent<Animator>();
//   animator->AddState("Hidden", hiddenClip);
//   animator->AddState("Show", showClip, "Shown");    // goes on to Shown when Show ends
//   animator->AddState("Shown", shownClip);
//   animator->AddTransition("Open", "Show", "Hidden");  // trigger, to, from
//   animator->AddTransition("Close", "Hidden");         // from any state
//   animator->SetTrigger("Open");
//
// Evaluation (once a frame in the Animate phase): the first transition whose trigger
// is set fires and consumes that trigger (transitions from any state are checked
// before those from the current state, each in the order added); then the state's
// time advances; a state with a next state moves on when its clip ends (after its
// last frame is written), a looping clip wraps, any other clip holds its last frame;
// then the pose is written.
// A trigger that no transition takes stays set until one does or ResetTrigger.
// A state entered by Play, a trigger or the start shows its first frame at that
// evaluation and moves from the next one.
//
// Deactivating the object keeps the current state and its time; on enable the
// animator carries on from there (it does not restart the default state).
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimRuntime.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

class Animator : public Behaviour, public AnimClient {
  public:
    struct State {
        std::string name;
        AnimationClip clip;
        std::string next;  // state to enter when the clip ends; "" loops or holds
        float speed = 1;
    };
    struct Transition {
        std::string trigger;
        std::string to;
        std::string from;  // "" from any state
    };

    float speed = 1;
    AnimTime updateMode = AnimTime::Scaled;
    std::string defaultState;  // "" the first state added

    // Adds a state, or replaces the one of that name. The reference stays valid until
    // the next AddState.
    State& AddState(std::string name, AnimationClip clip, std::string next = "");
    void AddTransition(std::string trigger, std::string to, std::string from = "");
    const State* FindState(std::string_view name) const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Enters a state at once at a point of its clip (0..1); an unknown name logs a
    // warning and changes nothing.
    void Play(std::string_view stateName, float normalizedTime = 0);
    // "" before the first evaluation.
    const std::string& CurrentStateName() const;
    // Time in the state over its clip's length: keeps growing past 1 (the integer part
    // counts the loops of a looping clip, a held clip simply ran out).
    float NormalizedTime() const;

    void AnimTick(const Clock& clock) override;
    // A transition to fire needs the next frame. A clip in motion (playing, looping,
    // or on its way to the next state) needs every frame in full unless it and the
    // states it goes on to only move, scale, fade or tint things that take no touches
    // (and were entered before): then it needs no frame at all, because AnimIdle makes
    // up for the frames left out before the next one runs. One pose, or a clip held on
    // its last frame, needs none.
    void ReportNeeds(FrameNeeds& needs) const override;
    // A pose held: its time goes on. In motion (and only showing, see ReportNeeds):
    // the ticks of those frames, each as AnimTick runs it, the pose written once at
    // the end; no one saw the poses between, and each pose overwrites the last.
    bool AnimIdle(const Clock& clock, int64_t frames) override;
    bool CountsIdleFrames() const override { return true; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    int IndexOf(std::string_view name) const;
    void Enter(int index, float time);
    // Whether each tick shows something new (see ReportNeeds).
    bool Moving(const State& state) const;
    // A tick's parts: the state's time moves on (and on to the next state at the end
    // of the clip), then the pose is written.
    void Advance(const Clock& clock);
    void WritePose();
    // Whether the clip only moves, scales, fades or tints objects below which no touch
    // can land.
    bool OnlyShows(const AnimationClip& clip) const;
    // The transition the set triggers fire now, if any.
    const Transition* NextTransition() const;
    bool FireTransition();
    void WarnMissingTargets(int index);

    std::vector<State> states;
    std::vector<Transition> transitions;
    std::vector<std::string> triggers;
    std::vector<int> warnedStates;
    int current = -1;
    float stateTime = 0;
    bool fresh = false;  // entered since the last evaluation
};

}  // namespace engine
