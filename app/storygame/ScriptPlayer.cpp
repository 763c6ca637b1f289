#include "app/storygame/ScriptPlayer.h"

#include <fmt/format.h>

#include "app/storygame/WidgetProperties.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace storygame {

using engine::PointerPhase;

namespace {
engine::PointerInput Pointer(PointerPhase phase, engine::Vec2 at) {
    engine::PointerInput p;
    p.phase = phase;
    p.position = at;
    return p;
}
}  // namespace

ScriptPlayer::ScriptPlayer(InputScript s, Hooks h) : script(std::move(s)), hooks(std::move(h)) {}

bool ScriptPlayer::BeforeFrame(engine::World& world, engine::Input& input) {
    while (!finished) {
        if (index >= script.commands.size()) {
            Finish(0);
            break;
        }
        if (Step(script.commands[index], world, input)) return true;
        if (finished) break;
        ++index;
        step = 0;
    }
    return false;
}

void ScriptPlayer::Finish(int code) {
    finished = true;
    exitCode = code;
}

void ScriptPlayer::Fail(const ScriptCommand& cmd, const std::string& what) {
    error = fmt::format("line {}: {}", cmd.line, what);
    engine::LogError("Input script: {}", error);
    Finish(1);
}

std::optional<engine::Vec2> ScriptPlayer::ResolvePoint(const ScriptCommand& cmd,
                                                       engine::World& world) {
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
    return rect->WorldRect().Center();
}

bool ScriptPlayer::Step(const ScriptCommand& cmd, engine::World& world, engine::Input& input) {
    const int s = step++;
    switch (cmd.op) {
        case ScriptOp::Wait:
            if (s == 0) waitUntil = world.clock.unscaledTime + cmd.seconds;
            // A hair of slack so 1.0 s at 1/60 s frames is 60 frames, not 61.
            return world.clock.unscaledTime + 1e-6 < waitUntil;
        case ScriptOp::Frames:
            return s < cmd.frames;
        case ScriptOp::Tap:
            if (s == 0) {
                auto p = ResolvePoint(cmd, world);
                if (!p) return false;
                from = *p;
                input.QueuePointer(Pointer(PointerPhase::Down, from));
                return true;
            }
            if (s == 1) {
                input.QueuePointer(Pointer(PointerPhase::Up, from));
                return true;
            }
            return false;
        case ScriptOp::Drag:
            if (s == 0) {
                auto p = ResolvePoint(cmd, world);
                if (!p) return false;
                from = *p;
                input.QueuePointer(Pointer(PointerPhase::Down, from));
                return true;
            }
            if (s <= cmd.frames) {
                float t = static_cast<float>(s) / static_cast<float>(cmd.frames);
                input.QueuePointer(Pointer(PointerPhase::Move, engine::Lerp(from, cmd.to, t)));
                return true;
            }
            if (s == cmd.frames + 1) {
                input.QueuePointer(Pointer(PointerPhase::Up, cmd.to));
                return true;
            }
            return false;
        case ScriptOp::Key:
            if (s == 0) {
                input.QueueKey({cmd.key, engine::KeyPhase::Down});
                return true;
            }
            if (s == 1) {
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
            if (!hooks.screenshot)
                engine::LogWarning("Input script: line {}: no --screenshot-dir, {} not saved",
                                   cmd.line, cmd.text);
            else if (!hooks.screenshot(cmd.text, what))
                Fail(cmd, fmt::format("screenshot {} not saved: {}", cmd.text, what));
            return false;
        }
        case ScriptOp::Expect:
            RunExpect(cmd, world);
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

}  // namespace storygame
