#pragma once
// Plays an InputScript into the game, one frame at a time. Before each frame the
// frame loop calls BeforeFrame: commands that act at once (expect, screenshot) run,
// and the input of this frame is queued exactly where a touch or a key would be,
// so scripted taps take the same route through the event system as real ones.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/storygame/InputScript.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceClock.h"
#include "engine/ui/Input.h"

namespace storygame {

class ScriptPlayer {
  public:
    struct Hooks {
        // Saves the current frame as NAME.png; false (with `error` set) on failure.
        std::function<bool(const std::string& name, std::string& error)> screenshot;
        // The widget's property as text; nullopt (with `error` set) when the widget
        // has no such property.
        std::function<std::optional<std::string>(engine::GameObject& widget,
                                                 std::string_view property, std::string& error)>
            readProperty;
        // The device clock that "clock" moves; without it "clock" fails the run.
        engine::DeviceClock* clock = nullptr;
        // Where "dump" writes its lines (each ends in a newline); stdout when unset.
        std::function<void(std::string_view line)> print;
    };

    ScriptPlayer(InputScript script, Hooks hooks);

    // Runs the script up to the next frame. False when the run is over (see ExitCode).
    bool BeforeFrame(engine::World& world, engine::Input& input);
    bool Finished() const { return finished; }
    // 0 after the last line or quit; 1 after a failed expect, a missing, inactive,
    // disabled or covered widget, a clock that cannot move, or a screenshot that
    // could not be saved.
    int ExitCode() const { return exitCode; }
    // What went wrong ("line 12: ..."), empty on success.
    const std::string& Error() const { return error; }
    // Whether a wait command is running and still holds the frame that begins at
    // `clock`: such frames carry no input and check nothing, so a fast run may leave
    // out those that nothing else needs.
    bool WaitHolds(const engine::Clock& clock) const;

  private:
    // Advances the current command; true when it used up this frame.
    bool Step(const ScriptCommand& cmd, engine::World& world, engine::Input& input);
    // The point a tap or drag starts at; for a widget, checks that the touch would
    // reach it there (and, for a tap, that it would react).
    std::optional<engine::Vec2> ResolvePoint(const ScriptCommand& cmd, engine::World& world);
    void RunExpect(const ScriptCommand& cmd, engine::World& world);
    void RunExpectClock(const ScriptCommand& cmd);
    void RunClock(const ScriptCommand& cmd, engine::World& world);
    void RunDump(const ScriptCommand& cmd, engine::World& world);
    void Fail(const ScriptCommand& cmd, const std::string& what);
    bool WaitGoesOn(const engine::Clock& clock) const;
    void Finish(int code);

    InputScript script;
    Hooks hooks;
    size_t index = 0;
    int step = 0;          // progress inside the current command
    double waitUntil = 0;  // Wait: the unscaled clock time to reach
    engine::Vec2 from;     // Tap/Drag: where the press went down
    bool holding = false;  // a "drag ... hold" left the finger down at heldAt
    engine::Vec2 heldAt;
    bool finished = false;
    int exitCode = 0;
    std::string error;
};

}  // namespace storygame
