#pragma once
// A scripted component. The lifecycle, honoured everywhere:
//
//  Awake      once, when the component first exists on an object that is active in
//             the hierarchy (at AddComponent, or later when the object is activated).
//             Objects built by a template or a scene builder are awoken after the
//             whole tree is built, parent first, so fields set by the builder are
//             visible in Awake.
//  OnEnable   after Awake, and each time the behaviour becomes active and enabled.
//  Start      once, before the behaviour's first Update (in the Start phase of the
//             next frame when created during a frame).
//  Update     every frame while active and enabled.
//  OnDisable  when deactivated, disabled or destroyed while enabled. Stops every
//             routine the behaviour started.
//  OnDestroy  once, when the object or component is destroyed (only if awoken).
//
// Destruction is deferred to the end of the frame; a destroyed object no longer
// updates from the moment Destroy is called.
//
// A run that leaves out the frames in which nothing would happen (FrameNeeds.h) asks
// each behaviour with an Update what that Update would do in such a frame: WhenIdle.
// The answer is Act unless the behaviour says otherwise, so an Update that keeps
// time by itself is never left out by mistake.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

// What an Update would do in a frame in which nothing else happens: no input, no
// routine, no other Update changing what it reads.
enum class IdleUpdate {
    Nothing,  // it would change nothing (it only reacts to what others change)
    Redraw,   // it would change only what is drawn or heard (a tint easing in)
    Act,      // anything else
};

class Behaviour : public Component {
  public:
    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    // Active in the hierarchy and enabled.
    bool IsActiveAndEnabled() const;

    // Starts a routine owned by this behaviour; it runs at once until its first wait.
    // Starting on an inactive behaviour logs a warning and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A behaviour without one of its own is never asked about idle frames again.
    virtual void Update() { noUpdate = true; }
    // Asked between frames, only of behaviours with an Update of their own: answer
    // for the state as it is now (see IdleUpdate). Runs must stay exact, so when in
    // doubt: Act.
    virtual IdleUpdate WhenIdle() const { return IdleUpdate::Act; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Runs before Awake; returning false means this copy removes itself and gets no
    // further calls (the singleton helpers use it).
    virtual bool PreAwake() { return true; }

  private:
    friend class GameObject;
    friend class World;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;       // OnEnable ran without a matching OnDisable
    bool suppressed = false;          // PreAwake refused this copy
    bool noUpdate = false;            // Update is Behaviour's own, which does nothing
    bool startQueued = false;         // in the world's list of behaviours waiting to start
    bool enabledSinceStarts = false;  // enabled since the world last ran the Starts
};

}  // namespace engine
