#pragma once
// A scripted play-through for `storygame --input FILE`: one command per line, '#'
// starts a comment.
//
//   wait SECONDS                 let the game run (game clock, unscaled), 0 to 86400
//   frames N                     run N frames, 0 to 1000000
//   tap PATH | tap X Y           press and release on a widget's centre or a point; a
//                                tap on a widget fails the run unless the widget is
//                                active, interactable (when it is a selectable) and what
//                                the touch would reach there (not covered by a panel)
//   drag PATH|X Y to X Y [N] [hold]  press, move over N frames (default 10, at most
//                                1000000), release; from a widget: it must be active
//                                and not covered. With "hold" the finger stays down
//                                at the end (a screenshot then shows what follows it)
//   release                      lifts the finger a "drag ... hold" left down
//   wheel PATH|X Y STEPS         turns the mouse wheel STEPS steps (-100 to 100, not 0;
//                                up, away from the player, is positive) over a widget
//                                (active, not covered) or a point
//   pinch X Y FROM to TO [N]     two fingers side by side, centred on X Y and FROM
//                                units apart, move to TO units apart over N frames
//                                (default 10), then lift; distances from 0 to 4000
//   key NAME                     press and release a key (escape, enter, backspace, ...)
//   type TEXT                    types the rest of the line (UTF-8)
//   screenshot NAME              saves DIR/NAME.png of the 1080 x 1920 frame
//   clock +DURATION | -DURATION  moves the device clock (25h, 30m, 1d, 90s, 1d12h; a
//                                day is 24 hours), at most 36500 days at a time; a
//                                move out of the years 1970 to 2199 fails the run
//   clock set YYYY-MM-DDTHH:MM:SS   sets the device clock (local time); it runs on
//                                from there
//   dump [PATH]                  prints the widgets under PATH (all without it) to
//                                stdout, one line each: path, active, interactable,
//                                text (DumpLine in WidgetProperties.h)
//   expect PATH PROPERTY VALUE   stops the run (exit 1) unless the widget's property
//                                reads VALUE (the rest of the line)
//   expect scene NAME            ... unless NAME is the active scene
//   expect clock YYYY-MM-DDTHH:MM:SS   ... unless the game's clock reads that local
//                                time, to the nearest second
//   quit                         ends the run (exit 0)
//
// Points are in reference units (1080 x 1920, y up); paths name widgets from the scene
// root ("Canvas/Panel/Button"); after expect, "scene" and "clock" always mean the forms
// above. Numbers out of range (inf, nan, 1e308 seconds, 2000000000 frames) are
// refused with their line before the run starts.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/LocalDateTime.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/Input.h"

namespace storygame {

enum class ScriptOp {
    Wait,
    Frames,
    Tap,
    Drag,
    Release,
    Wheel,
    Pinch,
    Key,
    Type,
    Screenshot,
    Clock,
    Dump,
    Expect,
    ExpectScene,
    ExpectClock,
    Quit
};

// The largest waits a script may ask for: longer ones are typing mistakes, and a run
// that never ends helps no one.
inline constexpr double kMaxWaitSeconds = 24 * 60 * 60;
inline constexpr int kMaxFrames = 1'000'000;
inline constexpr int64_t kMaxClockShiftDays = 36'500;
inline constexpr double kMaxWheelSteps = 100;
inline constexpr double kMaxPinchDistance = 4000;

struct ScriptCommand {
    int line = 0;
    ScriptOp op = ScriptOp::Quit;
    std::string path;    // Tap/Drag/Wheel: the widget ("" when a point is given); Expect; Dump
    engine::Vec2 point;  // Tap/Drag/Wheel: the start point when `path` is empty; Pinch: centre
    engine::Vec2 to;     // Drag: the end point; Pinch: the distances (from, to)
    int frames = 0;      // Frames; Drag, Pinch: frames of movement
    bool hold = false;   // Drag: leave the finger down
    float steps = 0;     // Wheel
    double seconds = 0;  // Wait
    engine::Key key = engine::Key::Unknown;
    std::string text;                    // Type: the text; Screenshot: the name; Expect: the value;
                                         // ExpectScene: the scene
    std::string property;                // Expect
    std::chrono::seconds clockShift{0};  // Clock: the move, when clockAt is empty
    std::optional<engine::LocalDateTime> clockAt;  // Clock set; ExpectClock
};

struct InputScript {
    std::vector<ScriptCommand> commands;

    // Parses the whole script; on the first bad line answers nullopt and sets
    // `error` to "line N: what is wrong".
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
};

// The key named in a script ("escape", "enter", "a", "f5", ...), Unknown if none.
engine::Key KeyFromName(std::string_view name);

// A move of the clock as a script writes it: a sign, then whole numbers with units d,
// h, m, s ("+25h", "-30m", "+1d12h"); nullopt when it is not one or exceeds
// kMaxClockShiftDays.
std::optional<std::chrono::seconds> ParseClockShift(std::string_view text);

}  // namespace storygame
