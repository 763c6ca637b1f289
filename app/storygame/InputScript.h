#pragma once
// A scripted play-through for `storygame --input FILE`: one command per line, '#'
// starts a comment.
//
//   wait SECONDS                 let the game run (game clock, unscaled)
//   frames N                     run N frames
//   tap PATH | tap X Y           press and release on a widget's centre or a point
//   drag PATH|X Y to X Y [N]     press, move over N frames (default 10), release
//   key NAME                     press and release a key (escape, enter, backspace, ...)
//   type TEXT                    types the rest of the line (UTF-8)
//   screenshot NAME              saves DIR/NAME.png of the 1080 x 1920 frame
//   expect PATH PROPERTY VALUE   stops the run (exit 1) unless the widget's property
//                                reads VALUE (the rest of the line)
//   quit                         ends the run (exit 0)
//
// Points are in reference units (1080 x 1920, y up); paths name widgets from the scene
// root ("Canvas/Panel/Button").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Geometry.h"
#include "engine/ui/Input.h"

namespace storygame {

enum class ScriptOp { Wait, Frames, Tap, Drag, Key, Type, Screenshot, Expect, Quit };

struct ScriptCommand {
    int line = 0;
    ScriptOp op = ScriptOp::Quit;
    std::string path;    // Tap/Drag: the widget ("" when a point is given); Expect
    engine::Vec2 point;  // Tap/Drag: the start point when `path` is empty
    engine::Vec2 to;     // Drag: the end point
    int frames = 0;      // Frames; Drag: frames of movement
    double seconds = 0;  // Wait
    engine::Key key = engine::Key::Unknown;
    std::string text;      // Type: the text; Screenshot: the name; Expect: the value
    std::string property;  // Expect
};

struct InputScript {
    std::vector<ScriptCommand> commands;

    // Parses the whole script; on the first bad line answers nullopt and sets
    // `error` to "line N: what is wrong".
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
};

// The key named in a script ("escape", "enter", "a", "f5", ...), Unknown if none.
engine::Key KeyFromName(std::string_view name);

}  // namespace storygame
