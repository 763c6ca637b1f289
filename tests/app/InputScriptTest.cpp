// The input-script language of `storygame --input` and the game's command line:
// every command's good forms and the exact message a bad line gets.
#include "app/storygame/InputScript.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/storygame/AppOptions.h"

namespace storygame {
namespace {

using namespace std::chrono_literals;
using engine::FormatLocalDateTime;

// Turns a line that must hold exactly one command into that command. A refused line, or one that
// gives another number of commands, is recorded as a failure without ending the caller's test: it
// gets a default ScriptCommand and still runs its own checks, so one bad row brings several
// failures.
ScriptCommand ParseOne(const std::string& line) {
    std::string error;
    auto script = InputScript::Parse(line, error);
    // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and would not
    // compile in a function that returns a ScriptCommand.
    EXPECT_TRUE(script) << line << ": " << error;
    // The null test has to stand first, since a refused script has no commands to count. A refusal
    // therefore reports twice: once with the parser's message above and once here.
    if (!script || script->commands.size() != 1) {
        ADD_FAILURE() << line << " should give one command";
        return {};
    }
    // Returned by value, as the script that owns the command is gone when the function ends.
    return script->commands.front();
}

// Each row goes through ParseOne, then its operation is compared, then its own check looks at the
// fields that operation fills. A field that a check does not name is not tested for that row.
TEST(InputScriptTest, GoodLinesGiveTheirCommands) {
    struct Case {
        const char* line;
        ScriptOp op;
        // A generic lambda fits here, its argument deduced as a const ScriptCommand. A failing
        // ASSERT inside one leaves only that lambda, and the loop goes on with the next row.
        std::function<void(const ScriptCommand&)> check;
    };
    // Several rows sit on the edge of what is accepted: 0 and 86400 seconds, 1000000 frames, 36500
    // days. The matching table of refusals below steps just past some of them, with 86401 and
    // 36501d. A # starts a comment after a wait, so "wait 3 # for the fade" reads 3, while the
    // last row keeps it as part of the expected text.
    const Case cases[] = {
        {"wait 1.5", ScriptOp::Wait, [](auto& c) { EXPECT_EQ(c.seconds, 1.5); }},
        {"wait 0", ScriptOp::Wait, [](auto& c) { EXPECT_EQ(c.seconds, 0); }},
        {"wait 86400", ScriptOp::Wait, [](auto& c) { EXPECT_EQ(c.seconds, 86400); }},
        {"wait 3 # for the fade", ScriptOp::Wait, [](auto& c) { EXPECT_EQ(c.seconds, 3); }},
        {"frames 1000000", ScriptOp::Frames, [](auto& c) { EXPECT_EQ(c.frames, 1000000); }},
        {"tap Canvas/Next", ScriptOp::Tap, [](auto& c) { EXPECT_EQ(c.path, "Canvas/Next"); }},
        {"tap 540 960.5", ScriptOp::Tap,
         [](auto& c) {
             // Two numbers make a point where one word makes a path. Both 540 and 960.5 have an
             // exact float value, so plain equality is enough.
             EXPECT_EQ(c.point.x, 540);
             EXPECT_EQ(c.point.y, 960.5f);
         }},
        {"drag Canvas/List to 100 900 1000000", ScriptOp::Drag,
         [](auto& c) { EXPECT_EQ(c.frames, 1000000); }},
        {"drag 1 2 to 3 4", ScriptOp::Drag,
         [](auto& c) {
             // Without a frame count a drag takes 10 frames, and without the last word the finger
             // is lifted at the end.
             EXPECT_EQ(c.frames, 10);
             EXPECT_FALSE(c.hold);
         }},
        {"drag Canvas/List to 100 900 30 hold", ScriptOp::Drag,
         [](auto& c) {
             EXPECT_EQ(c.path, "Canvas/List");
             EXPECT_EQ(c.frames, 30);
             EXPECT_TRUE(c.hold);
         }},
        {"drag 1 2 to 3 4 hold", ScriptOp::Drag,
         [](auto& c) {
             // "hold" may follow the target directly. It must not be taken for the frame count,
             // which keeps its default of 10.
             EXPECT_EQ(c.frames, 10);
             EXPECT_TRUE(c.hold);
         }},
        {"release", ScriptOp::Release, [](auto&) {}},
        {"wheel Canvas/Viewer 3", ScriptOp::Wheel,
         [](auto& c) {
             EXPECT_EQ(c.path, "Canvas/Viewer");
             EXPECT_EQ(c.steps, 3);
         }},
        {"wheel 540 960 -1.5", ScriptOp::Wheel,
         [](auto& c) {
             // With three numbers the first two are the point and the last is the steps, so the
             // path stays empty. Steps may be negative and fractional.
             EXPECT_EQ(c.path, "");
             EXPECT_EQ(c.point, engine::Vec2(540, 960));
             EXPECT_EQ(c.steps, -1.5f);
         }},
        {"pinch 540 960 200 to 600", ScriptOp::Pinch,
         [](auto& c) {
             EXPECT_EQ(c.point, engine::Vec2(540, 960));
             // For a pinch, `to` is not a place: x carries the distance between the fingers at the
             // start, 200, and y the distance at the end, 600.
             EXPECT_EQ(c.to, engine::Vec2(200, 600));
             EXPECT_EQ(c.frames, 10);
         }},
        {"pinch 540 960 800 to 0 25", ScriptOp::Pinch, [](auto& c) { EXPECT_EQ(c.frames, 25); }},
        {"clock +25h", ScriptOp::Clock, [](auto& c) { EXPECT_EQ(c.clockShift, 25h); }},
        {"clock +30m", ScriptOp::Clock, [](auto& c) { EXPECT_EQ(c.clockShift, 30min); }},
        {"clock +1d", ScriptOp::Clock, [](auto& c) { EXPECT_EQ(c.clockShift, 24h); }},
        {"clock +90s", ScriptOp::Clock, [](auto& c) { EXPECT_EQ(c.clockShift, 90s); }},
        {"clock -1d12h30m", ScriptOp::Clock,
         [](auto& c) { EXPECT_EQ(c.clockShift, -(36h + 30min)); }},
        {"clock +36500d", ScriptOp::Clock, [](auto& c) { EXPECT_EQ(c.clockShift, 36500 * 24h); }},
        {"clock set 2027-01-06T00:00:00", ScriptOp::Clock,
         [](auto& c) {
             // Guards the dereference below: clockAt is empty unless the command names a date and
             // time.
             ASSERT_TRUE(c.clockAt);
             // Formatting the parsed time back to text checks all its parts at once, from the year
             // to the seconds.
             EXPECT_EQ(FormatLocalDateTime(*c.clockAt), "2027-01-06T00:00:00");
         }},
        {"dump", ScriptOp::Dump, [](auto& c) { EXPECT_EQ(c.path, ""); }},
        {"dump Canvas/Panel", ScriptOp::Dump, [](auto& c) { EXPECT_EQ(c.path, "Canvas/Panel"); }},
        {"expect scene Gameplay", ScriptOp::ExpectScene,
         [](auto& c) { EXPECT_EQ(c.text, "Gameplay"); }},
        {"expect clock 2027-01-06T10:00:00", ScriptOp::ExpectClock,
         [](auto& c) {
             // The expected time travels in the same field that "clock set" uses; only the
             // operation tells the two apart.
             ASSERT_TRUE(c.clockAt);
             EXPECT_EQ(c.clockAt->hour, 10);
         }},
        {"expect Canvas/Label text Hello # not a comment", ScriptOp::Expect,
         [](auto& c) { EXPECT_EQ(c.text, "Hello # not a comment"); }},
    };
    for (const Case& c : cases) {
        // The checks know nothing of the line they belong to, so the trace adds it to whatever
        // fails inside them.
        SCOPED_TRACE(c.line);
        ScriptCommand cmd = ParseOne(c.line);
        // Not fatal, so the fields are still checked when the operation is wrong.
        EXPECT_EQ(cmd.op, c.op);
        c.check(cmd);
    }
}

TEST(InputScriptTest, BadLinesAreRefusedWithTheirLineAndWhatIsWrong) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Besides values just out of range (86401, 36501d, 101, 4001), the rows hold numbers too large
    // for the integer types, such as 99999999999999999999, which must be refused and not wrap
    // round to something acceptable. "inf" and "nan" are refused for the same commands that take
    // fractions. Zero depends on the command: a wait or a frame count may be 0, but a drag or a
    // pinch has to move over at least one frame and a wheel has to turn.
    const Case cases[] = {
        // Waits that never end, or end at once although they say otherwise.
        {"wait inf",
         "line 1: wait needs a number of seconds from 0 to 86400 (wait 1.5), not \"inf\""},
        {"frames 1\nwait 1e308",
         "line 2: wait needs a number of seconds from 0 to 86400 (wait 1.5), not \"1e308\""},
        {"wait nan",
         "line 1: wait needs a number of seconds from 0 to 86400 (wait 1.5), not \"nan\""},
        {"wait -1",
         "line 1: wait needs a number of seconds from 0 to 86400 (wait 1.5), not \"-1\""},
        {"wait 86401",
         "line 1: wait needs a number of seconds from 0 to 86400 (wait 1.5), not \"86401\""},
        {"wait", "line 1: wait needs a number of seconds from 0 to 86400 (wait 1.5), not \"\""},
        {"frames 2e9",
         "line 1: frames needs a whole number of frames from 0 to 1000000 (frames 10), not "
         "\"2e9\""},
        {"frames 2000000000",
         "line 1: frames needs a whole number of frames from 0 to 1000000 (frames 10), not "
         "\"2000000000\""},
        {"frames 99999999999999999999",
         "line 1: frames needs a whole number of frames from 0 to 1000000 (frames 10), not "
         "\"99999999999999999999\""},
        {"drag 1 2 to 3 4 2147483647",
         "line 1: drag moves over 1 to 1000000 frames, not \"2147483647\""},
        {"drag 1 2 to 3 4 0", "line 1: drag moves over 1 to 1000000 frames, not \"0\""},
        {"drag 1 2 to 3",
         "line 1: drag needs PATH or X Y, then \"to X Y\" and optionally frames "
         "(drag Canvas/Scroll to 100 900 12)"},
        {"tap inf 5", "line 1: tap takes a widget path or X Y, not \"inf 5\""},
        {"drag nan 5 to 1 1",
         "line 1: drag needs PATH or X Y, then \"to X Y\" and optionally frames "
         "(drag Canvas/Scroll to 100 900 12)"},
        {"clock 25h",
         "line 1: clock needs +DURATION, -DURATION (whole d, h, m, s; at most 36500 days) or set "
         "YYYY-MM-DDTHH:MM:SS (clock +25h), not \"25h\""},
        {"clock +1.5h",
         "line 1: clock needs +DURATION, -DURATION (whole d, h, m, s; at most 36500 days) or set "
         "YYYY-MM-DDTHH:MM:SS (clock +25h), not \"+1.5h\""},
        {"clock +36501d",
         "line 1: clock needs +DURATION, -DURATION (whole d, h, m, s; at most 36500 days) or set "
         "YYYY-MM-DDTHH:MM:SS (clock +25h), not \"+36501d\""},
        {"clock +9999999999999999999s",
         "line 1: clock needs +DURATION, -DURATION (whole d, h, m, s; at most 36500 days) or set "
         "YYYY-MM-DDTHH:MM:SS (clock +25h), not \"+9999999999999999999s\""},
        {"clock +2w",
         "line 1: clock needs +DURATION, -DURATION (whole d, h, m, s; at most 36500 days) or set "
         "YYYY-MM-DDTHH:MM:SS (clock +25h), not \"+2w\""},
        {"clock",
         "line 1: clock needs +DURATION, -DURATION (whole d, h, m, s; at most 36500 days) or set "
         "YYYY-MM-DDTHH:MM:SS (clock +25h), not \"\""},
        {"clock set 2027-02-30T00:00:00",
         "line 1: clock set needs a local date and time from 1970 to 2199 like "
         "2027-01-05T09:00:00, not \"2027-02-30T00:00:00\""},
        {"clock set 2027-01-06",
         "line 1: clock set needs a local date and time from 1970 to 2199 like "
         "2027-01-05T09:00:00, not \"2027-01-06\""},
        {"expect clock tomorrow",
         "line 1: expect clock needs a local date and time from 1970 to 2199 like "
         "2027-01-05T09:00:00, not \"tomorrow\""},
        {"expect scene", "line 1: expect scene needs a scene name"},
        {"dump Canvas/A Canvas/B", "line 1: dump takes at most one widget path"},
        {"release now", "line 1: release takes nothing after it"},
        {"wheel 540 960",
         "line 1: wheel needs PATH or X Y, then the steps from -100 to 100, not 0 "
         "(wheel Canvas/Viewer 3), not \"540 960\""},
        {"wheel Canvas/Viewer 0",
         "line 1: wheel needs PATH or X Y, then the steps from -100 to 100, not 0 "
         "(wheel Canvas/Viewer 3), not \"Canvas/Viewer 0\""},
        {"wheel 1 2 101",
         "line 1: wheel needs PATH or X Y, then the steps from -100 to 100, not 0 "
         "(wheel Canvas/Viewer 3), not \"1 2 101\""},
        {"wheel 1 2 nan",
         "line 1: wheel needs PATH or X Y, then the steps from -100 to 100, not 0 "
         "(wheel Canvas/Viewer 3), not \"1 2 nan\""},
        {"pinch 540 960 200 600",
         "line 1: pinch needs X Y, the fingers' distance from 0 to 4000, \"to\" and the "
         "distance they end at, then optionally frames (pinch 540 960 200 to 600)"},
        {"pinch 540 960 -5 to 600",
         "line 1: pinch needs X Y, the fingers' distance from 0 to 4000, \"to\" and the "
         "distance they end at, then optionally frames (pinch 540 960 200 to 600)"},
        {"pinch 540 960 5 to 4001",
         "line 1: pinch needs X Y, the fingers' distance from 0 to 4000, \"to\" and the "
         "distance they end at, then optionally frames (pinch 540 960 200 to 600)"},
        {"pinch 540 960 5 to 40 0", "line 1: pinch moves over 1 to 1000000 frames, not \"0\""},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so a message left by the row before cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.script, error)) << c.script;
        // The whole message is compared, so a change of wording or of a limit in the parser has to
        // be made here too.
        EXPECT_EQ(error, c.error) << c.script;
    }
}

// Reads the option in its good form, then left out, then with values it must refuse, and last with
// no value at all.
TEST(InputScriptTest, TheClockOptionTakesALocalTimeOnly) {
    std::string error;
    auto options = AppOptions::Parse({"--clock", "2027-01-05T09:00:00"}, error);
    // Both levels are asserted in this order: the options have to exist before their clock can be
    // asked for, and the clock before it is formatted.
    ASSERT_TRUE(options) << error;
    ASSERT_TRUE(options->clock);
    EXPECT_EQ(FormatLocalDateTime(*options->clock), "2027-01-05T09:00:00");
    EXPECT_FALSE(AppOptions::Parse({}, error)->clock) << "the system clock without it";

    // One value with a zone suffix, one that is no date, and one whose form is right but whose
    // hour, 25, does not exist.
    for (const char* bad : {"2027-01-05T09:00:00Z", "tomorrow", "2027-01-05T25:00:00"}) {
        // The error string is shared by all the rounds, but each expected message quotes its own
        // value, so an old message would not match.
        EXPECT_FALSE(AppOptions::Parse({"--clock", bad}, error));
        EXPECT_EQ(error, fmt::format("--clock needs a local date and time from 1970 to 2199 like "
                                     "2027-01-05T09:00:00, not \"{}\"",
                                     bad));
    }
    // A flag at the end of the arguments gets a message of its own, different from the one for a
    // value that cannot be read.
    EXPECT_FALSE(AppOptions::Parse({"--clock"}, error));
    EXPECT_EQ(error, "--clock needs a value");
}

}  // namespace
}  // namespace storygame
