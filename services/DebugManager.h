#pragma once
// The development switch: debug mode (off in a player's game; `storygame --debug`
// turns it on) and the flags other parts read (the dialogue writes lines at once, the
// mailbox shows every mail). In debug mode the debug key opens the scene's debug
// console; with debug mode off the key only says in the log that the console is off.
//
// The keyboard rig for a test figure (spineComponent, when a scene sets one) works in
// either mode: O and P dress it and play an animation, U and I change its skin.
//
// One persistent manager; a later copy removes itself.
#include "engine/core/Singleton.h"
#include "engine/core/WeakRef.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Input.h"

class DebugManager : public engine::PersistentSingleton<DebugManager> {
  public:
    // The key that opens and closes the debug console (the key left of 1).
    static constexpr engine::Key kConsoleKey = engine::Key::BackQuote;
    // What a new manager starts with; the game's command line sets it before the
    // first scene is built.
    static inline bool debugModeAtStart = false;

    // Editor fields.
    bool isDebugMode = debugModeAtStart;
    bool autoStoryButton = false;  // the console also offers the auto-dialogue button
    engine::WeakRef<engine::SkeletonAnimation> spineComponent;

    bool ReadDebugMode() const { return isDebugMode; }
    bool ReadAutoStoryButton() const { return autoStoryButton; }

  protected:
    void Update() override;
    // It answers keys only, which come with input.
    engine::IdleUpdate WhenIdle() const override { return engine::IdleUpdate::Nothing; }

  private:
    void RunKeyboardRig(const engine::Input& input);
    // The key is a letter of the text being typed then.
    bool TypingInAField() const;
};
