/*
 * Works through a parsed script with two counters: index picks the command and step counts the
 * calls made for it. BeforeFrame keeps calling Step until a command uses up the frame (true);
 * false means the command is done, and the next one starts in the same frame. Touch and key
 * commands queue their events over one or more frames, while checks, dumps and clock moves finish
 * in a single call. A command that fails goes through Fail, which marks the run finished so that
 * no later command runs.
 */
#include "app/storygame/ScriptPlayer.h"

#include <cstdio>

#include <fmt/format.h>

#include "app/storygame/WidgetProperties.h"
#include "engine/core/Log.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRuntime.h"
#include "playerdata/DateTimeManager.h"

namespace storygame {

using engine::PointerPhase;

namespace {
// Single-finger commands keep the default id 0, so a press, its moves and its release belong to
// one finger across frames; only a pinch adds id 1.
engine::PointerInput Pointer(PointerPhase phase, engine::Vec2 at, int id = 0) {
    engine::PointerInput p;
    p.pointerId = id;
    p.phase = phase;
    p.position = at;
    return p;
}

// The two fingers of a pinch, side by side around the centre.
void QueuePinch(engine::Input& input, PointerPhase phase, engine::Vec2 centre, float distance) {
    // A distance of 200 puts the fingers 100 to the left and 100 to the right of the centre.
    const engine::Vec2 half{distance / 2, 0};
    input.QueuePointer(Pointer(phase, centre - half, 0));
    input.QueuePointer(Pointer(phase, centre + half, 1));
}

// Climbs from the object through its parents, so a label inside a button counts as the button. A
// null object is inside nothing.
bool IsInside(const engine::GameObject* object, const engine::GameObject* widget) {
    for (const engine::GameObject* o = object; o; o = o->Parent())
        if (o == widget) return true;
    return false;
}

// Parents print before their children. An object without a RectTransform gets no line, but its
// children are still visited.
void DumpTree(engine::GameObject& object, const std::function<void(std::string_view)>& print) {
    if (object.GetComponent<engine::RectTransform>()) print(DumpLine(object) + "\n");
    for (const auto& child : object.Children()) DumpTree(*child, print);
}

// Falls back to UTC in a world without device services, so clock commands still have a zone to
// convert with.
std::string ZoneOf(const engine::World& world) {
    return world.services.device ? world.services.device->TimeZoneId() : "Etc/UTC";
}

// What the clock shows, to the second, as a script writes it.
std::string ClockText(std::string_view zone, std::chrono::system_clock::time_point t) {
    return engine::FormatLocalDateTime(engine::ToLocal(zone, t));
}
}  // namespace

ScriptPlayer::ScriptPlayer(InputScript s, Hooks h) : script(std::move(s)), hooks(std::move(h)) {}

bool ScriptPlayer::BeforeFrame(engine::World& world, engine::Input& input) {
    while (!finished) {
        // Reached only after the last command has let go of its frame; an empty script ends here
        // on the first call with code 0.
        if (index >= script.commands.size()) {
            Finish(0);
            break;
        }
        if (Step(script.commands[index], world, input)) return true;
        // Finish and Fail only set flags, so this is what keeps a false from a failed command or
        // quit from starting the next one.
        if (finished) break;
        ++index;
        step = 0;
    }
    return false;
}

bool ScriptPlayer::WaitGoesOn(const engine::Clock& clock) const {
    // A hair of slack so 1.0 s at 1/60 s frames is 60 frames, not 61.
    return clock.unscaledTime + 1e-6 < waitUntil;
}

// step > 0 shows that Step has already set waitUntil for this wait; before that it still holds the
// value of an earlier one, or 0.
bool ScriptPlayer::WaitHolds(const engine::Clock& clock) const {
    return !finished && index < script.commands.size() &&
           script.commands[index].op == ScriptOp::Wait && step > 0 && WaitGoesOn(clock);
}

void ScriptPlayer::Finish(int code) {
    finished = true;
    exitCode = code;
}

// Records the failure but does not leave the caller, which has to return by itself afterwards.
void ScriptPlayer::Fail(const ScriptCommand& cmd, const std::string& what) {
    error = fmt::format("line {}: {}", cmd.line, what);
    engine::LogError("Input script: {}", error);
    Finish(1);
}

std::optional<engine::Vec2> ScriptPlayer::ResolvePoint(const ScriptCommand& cmd,
                                                       engine::World& world) {
    // Plain coordinates skip all the checks below, so such a command may touch empty space or a
    // disabled widget.
    if (cmd.path.empty()) return cmd.point;
    engine::GameObject* widget = world.Find(cmd.path);
    if (!widget) {
        Fail(cmd, fmt::format("no widget at {}", cmd.path));
        return std::nullopt;
    }
    if (!widget->activeInHierarchy()) {
        Fail(cmd, fmt::format("the widget {} is not active", cmd.path));
        return std::nullopt;
    }
    auto* rect = widget->GetComponent<engine::RectTransform>();
    if (!rect) {
        Fail(cmd, fmt::format("{} is not a widget (it has no RectTransform)", cmd.path));
        return std::nullopt;
    }
    const char* verb = cmd.op == ScriptOp::Tap     ? "tap"
                       : cmd.op == ScriptOp::Wheel ? "wheel"
                                                   : "drag";
    // A drag on a disabled button inside a scroll view still scrolls; a tap on one
    // does nothing, and a script that meant it should say so with "tap X Y".
    auto* selectable = widget->GetComponent<engine::Selectable>();
    if (cmd.op == ScriptOp::Tap && selectable && !selectable->IsInteractable()) {
        Fail(cmd, fmt::format("cannot tap {}: it is not interactable", cmd.path));
        return std::nullopt;
    }
    engine::UiRuntime* ui = engine::UiRuntime::Of(world);
    if (ui) ui->RunLayout();  // where the player sees it now
    engine::Vec2 centre = rect->WorldRect().Center();
    // Without a UI runtime there is nothing to raycast with, so the centre is used unchecked.
    if (!ui) return centre;
    // The touch goes to whatever is on top there, as on a phone: a panel over the
    // widget takes it, and a test must not pass by touching through one.
    engine::GameObject* hit = ui->Events().RaycastObject(centre);
    if (!hit) {
        Fail(cmd, fmt::format("cannot {} {}: nothing takes touches at its centre ({:g}, {:g})",
                              verb, cmd.path, centre.x, centre.y));
        return std::nullopt;
    }
    // A hit on a child is accepted, since a touch often lands on a label or picture within the
    // widget; a hit on a parent or sibling is not.
    if (!IsInside(hit, widget)) {
        Fail(cmd, fmt::format("cannot {} {}: {} is over it at its centre ({:g}, {:g})", verb,
                              cmd.path, hit->Path(), centre.x, centre.y));
        return std::nullopt;
    }
    return centre;
}

bool ScriptPlayer::Step(const ScriptCommand& cmd, engine::World& world, engine::Input& input) {
    // s is 0 on a command's first call and grows by one per frame it holds; BeforeFrame resets
    // step when it moves on.
    const int s = step++;
    switch (cmd.op) {
        case ScriptOp::Wait:
            // The deadline is set and tested in the same call, so a wait of 0 seconds holds no
            // frame.
            if (s == 0) waitUntil = world.clock.unscaledTime + cmd.seconds;
            return WaitGoesOn(world.clock);
        case ScriptOp::Frames:
            // For 3 frames, the calls with s = 0, 1 and 2 each hold one, and the fourth lets the
            // next command start.
            return s < cmd.frames;
        case ScriptOp::Tap:
            if (s == 0) {
                auto p = ResolvePoint(cmd, world);
                // ResolvePoint has already called Fail, so this false ends the run.
                if (!p) return false;
                from = *p;
                input.QueuePointer(Pointer(PointerPhase::Down, from));
                return true;
            }
            if (s == 1) {
                // Lifts at the remembered point one frame later, without looking the widget up
                // again, as the press may have moved or closed it.
                input.QueuePointer(Pointer(PointerPhase::Up, from));
                return true;
            }
            // The release has been through a whole frame by now, so an expect that follows a tap
            // sees its effect.
            return false;
        case ScriptOp::Drag:
            if (s == 0) {
                auto p = ResolvePoint(cmd, world);
                if (!p) return false;
                from = *p;
                input.QueuePointer(Pointer(PointerPhase::Down, from));
                return true;
            }
            // With 4 frames t is 0.25, 0.5, 0.75 and 1, so the last move reaches the end point
            // before the release. With 0 frames this branch is never entered, which also avoids a
            // division by zero.
            if (s <= cmd.frames) {
                float t = static_cast<float>(s) / static_cast<float>(cmd.frames);
                input.QueuePointer(Pointer(PointerPhase::Move, engine::Lerp(from, cmd.to, t)));
                return true;
            }
            if (s == cmd.frames + 1) {
                // No Up is queued: the finger stays down while the following commands run, the
                // first of them in this same frame.
                if (cmd.hold) {
                    holding = true;
                    heldAt = cmd.to;
                    return false;
                }
                input.QueuePointer(Pointer(PointerPhase::Up, cmd.to));
                return true;
            }
            return false;
        case ScriptOp::Release:
            if (s == 0) {
                if (!holding) {
                    Fail(cmd, "release: no finger is held down (drag ... hold leaves one)");
                    return false;
                }
                // Cleared so that a second release without a new hold fails.
                holding = false;
                input.QueuePointer(Pointer(PointerPhase::Up, heldAt));
                return true;
            }
            return false;
        case ScriptOp::Wheel:
            if (s == 0) {
                auto p = ResolvePoint(cmd, world);
                if (!p) return false;
                // A wheel turn has no press or release; one event carries all the steps on the
                // vertical axis.
                engine::PointerInput turn = Pointer(PointerPhase::Scroll, *p);
                turn.scrollDelta = {0, cmd.steps};
                input.QueuePointer(turn);
                return true;
            }
            return false;
        case ScriptOp::Pinch:
            if (s == 0) {
                // For a pinch, cmd.to is not a point: x is the distance between the fingers at the
                // start and y at the end. From 100 to 300 over 4 frames they are 150, 200, 250 and
                // 300 apart, then lift at 300.
                QueuePinch(input, PointerPhase::Down, cmd.point, cmd.to.x);
                return true;
            }
            if (s <= cmd.frames) {
                float t = static_cast<float>(s) / static_cast<float>(cmd.frames);
                QueuePinch(input, PointerPhase::Move, cmd.point,
                           cmd.to.x + (cmd.to.y - cmd.to.x) * t);
                return true;
            }
            if (s == cmd.frames + 1) {
                QueuePinch(input, PointerPhase::Up, cmd.point, cmd.to.y);
                return true;
            }
            return false;
        case ScriptOp::Key:
            if (s == 0) {
                input.QueueKey({cmd.key, engine::KeyPhase::Down});
                return true;
            }
            if (s == 1) {
                // Down and Up go into separate frames, so the key is held for one whole frame.
                input.QueueKey({cmd.key, engine::KeyPhase::Up});
                return true;
            }
            return false;
        case ScriptOp::Type:
            if (s == 0) {
                input.QueueText(cmd.text);
                return true;
            }
            return false;
        case ScriptOp::Screenshot: {
            std::string what;
            // A missing hook only warns, so the same script can run without saving pictures; a
            // save that was tried and failed ends the run.
            if (!hooks.screenshot)
                engine::LogWarning("Input script: line {}: no --screenshot-dir, {} not saved",
                                   cmd.line, cmd.text);
            else if (!hooks.screenshot(cmd.text, what))
                Fail(cmd, fmt::format("screenshot {} not saved: {}", cmd.text, what));
            return false;
        }
        case ScriptOp::Clock:
            RunClock(cmd, world);
            return false;
        case ScriptOp::Dump:
            RunDump(cmd, world);
            return false;
        case ScriptOp::Expect:
            RunExpect(cmd, world);
            return false;
        case ScriptOp::ExpectScene:
            if (world.ActiveSceneName() != cmd.text)
                Fail(cmd, fmt::format("expected the scene {}, it is {}", cmd.text,
                                      world.ActiveSceneName()));
            else
                engine::LogInfo("Input script: line {}: the scene is {}", cmd.line, cmd.text);
            return false;
        case ScriptOp::ExpectClock:
            RunExpectClock(cmd);
            return false;
        case ScriptOp::Quit:
            Finish(0);
            return false;
    }
    return false;
}

void ScriptPlayer::RunExpect(const ScriptCommand& cmd, engine::World& world) {
    engine::GameObject* widget = world.Find(cmd.path);
    if (!widget) {
        Fail(cmd, fmt::format("no widget at {}", cmd.path));
        return;
    }
    std::string what;
    std::optional<std::string> actual =
        hooks.readProperty ? hooks.readProperty(*widget, cmd.property, what) : std::nullopt;
    // The reader's own message is preferred; the general one covers an unset hook or a reader that
    // gave no reason.
    if (!actual) {
        Fail(cmd,
             what.empty() ? fmt::format("cannot read {} of {}", cmd.property, cmd.path) : what);
        return;
    }
    if (!PropertyMatches(cmd.text, *actual)) {
        Fail(cmd, fmt::format("expected {} {} to be \"{}\", it is \"{}\"", cmd.path, cmd.property,
                              cmd.text, *actual));
        return;
    }
    engine::LogInfo("Input script: line {}: {} {} is \"{}\"", cmd.line, cmd.path, cmd.property,
                    *actual);
}

void ScriptPlayer::RunClock(const ScriptCommand& cmd, engine::World& world) {
    using namespace std::chrono;
    if (!hooks.clock) {
        Fail(cmd, "the device clock cannot be moved in this run");
        return;
    }
    const std::string zone = ZoneOf(world);
    if (cmd.clockAt) {
        // clockAt is local time in the device's zone and has to be converted before the clock can
        // take it.
        hooks.clock->Set(engine::FromLocal(zone, *cmd.clockAt));
    } else {
        // Checked in whole seconds first: far enough out, the clock's nanoseconds
        // would overflow before the year could be looked at.
        const sys_seconds target = floor<seconds>(hooks.clock->Now()) + cmd.clockShift;
        // The bounds are a day wider than the allowed years because the local date can differ from
        // UTC: at UTC+9 the new year starts at 15:00 UTC on 31 December. The exact test is the one
        // on the local year below.
        const sys_seconds earliest{sys_days{year{engine::kEarliestClockYear} / 1 / 1} - days{1}};
        const sys_seconds latest{sys_days{year{engine::kLatestClockYear + 1} / 1 / 1} + days{1}};
        // A target outside the bounds is never converted; it gets year 0, which the next test
        // turns down.
        const int32_t shownYear =
            target < earliest || target > latest ? 0 : engine::ToLocal(zone, target).year;
        if (shownYear < engine::kEarliestClockYear || shownYear > engine::kLatestClockYear) {
            Fail(cmd, fmt::format("the clock cannot leave the years {} to {}",
                                  engine::kEarliestClockYear, engine::kLatestClockYear));
            return;
        }
        // The floored target served only for the check; the clock is moved by the shift itself.
        hooks.clock->Shift(cmd.clockShift);
    }
    engine::LogInfo("Input script: line {}: the clock reads {}", cmd.line,
                    ClockText(zone, hooks.clock->Now()));
}

void ScriptPlayer::RunExpectClock(const ScriptCommand& cmd) {
    // Read the way the daily rules read it, so this checks what the game sees.
    const std::string zone = DateTimeManager::TimeZoneId();
    // clockAt must be set for this command, as it is read without a test.
    const std::string expected = engine::FormatLocalDateTime(*cmd.clockAt);
    // Frames rarely end on a whole second: the nearest one counts.
    const std::string actual =
        ClockText(zone, std::chrono::round<std::chrono::seconds>(DateTimeManager::Now()));
    // Both sides are text to the second: a clock at 11:59:59.983 was rounded to 12:00:00 and
    // matches noon.
    if (actual != expected) {
        Fail(cmd, fmt::format("expected the clock to read {}, it reads {}", expected, actual));
        return;
    }
    engine::LogInfo("Input script: line {}: the clock reads {}", cmd.line, actual);
}

void ScriptPlayer::RunDump(const ScriptCommand& cmd, engine::World& world) {
    auto print = hooks.print ? hooks.print : [](std::string_view line) {
        // Written by length because a string_view need not end in a null character, and flushed
        // per line so that the output appears at once.
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    };
    if (!cmd.path.empty()) {
        engine::GameObject* root = world.Find(cmd.path);
        if (!root) {
            Fail(cmd, fmt::format("no widget at {}", cmd.path));
            return;
        }
        // A dump with a path includes the named widget itself.
        DumpTree(*root, print);
        return;
    }
    // Without a path the scene's objects come first, then the persistent ones; the two roots get
    // no line of their own.
    for (engine::GameObject* root : {&world.SceneRoot(), &world.PersistentRoot()})
        for (const auto& child : root->Children()) DumpTree(*child, print);
}

}  // namespace storygame
