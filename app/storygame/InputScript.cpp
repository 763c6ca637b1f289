/*
 * Translates the text of an input script into a list of ScriptCommand records and runs none of
 * them. InputScript::Parse takes one line at a time, splits off the command word and checks the
 * rest against that command's form and limits, so a script with a bad line is refused before its
 * first step is played. Commands with free text, type and expect, are handled first because a '#'
 * may belong to their text; the others lose a trailing comment and are cut into words. The helpers
 * pass string_views into the caller's text, and what a command keeps is copied into its own
 * strings.
 */
#include "app/storygame/InputScript.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/StdCompat.h"

namespace storygame {

namespace {

using engine::Key;

// The cast to unsigned char matters: isspace is undefined for negative values, which the bytes of
// UTF-8 text have where char is signed.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Splits off the first word; `rest` keeps what follows, trimmed.
std::string_view NextWord(std::string_view& rest) {
    // Trimming before and after the cut means `rest` starts at the next word or is empty, which
    // callers use to test for a missing argument. At the end of the text the word comes back
    // empty.
    rest = Trim(rest);
    size_t end = 0;
    while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end]))) ++end;
    std::string_view word = rest.substr(0, end);
    rest = Trim(rest.substr(end));
    return word;
}

// `s` is a copy of the view, so eating words from it leaves the caller's text whole for error
// messages. The words point into that text and must not outlive it.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    while (!Trim(s).empty()) out.push_back(NextWord(s));
    return out;
}

// A trailing "# comment" after a space, for commands that take no free text.
std::string_view StripComment(std::string_view s) {
    // A '#' inside a word is kept, so "Canvas/Item#2" stays a path, while "540 960 # middle"
    // becomes "540 960".
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(s[i - 1]))))
            return Trim(s.substr(0, i));
    return Trim(s);
}

// Succeeds only if the whole text is one number that fits T. from_chars takes no leading '+', so
// it is dropped first to let "+3" read as 3. The empty test must come before front(), which is
// undefined on an empty view.
template <typename T>
bool ParseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// The finite test is needed because from_chars reads "inf" and "nan" as floating-point numbers. On
// failure `out` may already hold x, so callers must drop the command, as Parse does.
bool ParsePoint(std::string_view x, std::string_view y, engine::Vec2& out) {
    return ParseNumber(x, out.x) && ParseNumber(y, out.y) && std::isfinite(out.x) &&
           std::isfinite(out.y);
}

// A count of frames from `least` to kMaxFrames.
bool ParseFrames(std::string_view s, int least, int& out) {
    return ParseNumber(s, out) && out >= least && out <= kMaxFrames;
}

// A name of a screenshot: it becomes a file name, so nothing that could leave the
// screenshot folder.
bool IsSafeFileName(std::string_view name) {
    // "." and ".." consist of permitted characters, so the loop below would let them through; they
    // need this test of their own. Path separators fail the loop.
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
            return false;
    return true;
}

}  // namespace

std::optional<std::chrono::seconds> ParseClockShift(std::string_view text) {
    // The shortest move has three characters: a sign, a digit and a unit, as in "+1d".
    if (text.size() < 3 || (text.front() != '+' && text.front() != '-')) return std::nullopt;
    const bool back = text.front() == '-';
    text.remove_prefix(1);
    int64_t total = 0;
    // The limit applies to each number and to the running total. A number of at most 3,153,600,000
    // times 86400 is about 2.7e14, far inside int64_t.
    constexpr int64_t kLimit = kMaxClockShiftDays * 86400;
    while (!text.empty()) {
        size_t digits = 0;
        while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))
            ++digits;
        // Each round needs at least one digit and a unit after it, so "+h" and "+1d12" are both
        // refused. For "+1d12h" the rounds add 86400 and 43200, giving 129600 seconds.
        if (digits == 0 || digits == text.size()) return std::nullopt;
        int64_t n = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + digits, n);
        if (ec != std::errc() || n > kLimit) return std::nullopt;
        int64_t unit = 0;
        switch (text[digits]) {
            case 'd':
                unit = 86400;
                break;
            case 'h':
                unit = 3600;
                break;
            case 'm':
                unit = 60;
                break;
            case 's':
                unit = 1;
                break;
            default:
                return std::nullopt;
        }
        // n and unit are both small enough here that the product cannot overflow.
        total += n * unit;
        if (total > kLimit) return std::nullopt;
        text.remove_prefix(digits + 1);
    }
    // The sign is applied once at the end, so it covers every part: "-1d12h" goes back 36 hours.
    return std::chrono::seconds{back ? -total : total};
}

Key KeyFromName(std::string_view raw) {
    std::string name;
    // Names are compared in lower case, so "Escape" and "ESCAPE" both match. Entries added to the
    // table must be lower case themselves or they will never be found.
    for (char c : raw) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::pair<std::string_view, Key> named[] = {
        {"escape", Key::Escape},
        {"esc", Key::Escape},
        {"back", Key::Escape},
        {"enter", Key::Enter},
        {"return", Key::Enter},
        {"backspace", Key::Backspace},
        {"delete", Key::Delete},
        {"tab", Key::Tab},
        {"space", Key::Space},
        {"left", Key::Left},
        {"right", Key::Right},
        {"up", Key::Up},
        {"down", Key::Down},
        {"home", Key::Home},
        {"end", Key::End},
        {"backquote", Key::BackQuote},
        {"`", Key::BackQuote},
        {"leftshift", Key::LeftShift},
        {"rightshift", Key::RightShift},
        {"leftcontrol", Key::LeftControl},
        {"rightcontrol", Key::RightControl},
    };
    for (const auto& [n, k] : named)
        if (name == n) return k;
    // Letters, digits and function keys are found by offset from the first of their kind, which
    // relies on those Key values being consecutive and in order. "f5" becomes F1 + 4. A lone "f"
    // is caught here as a letter before the function key test.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'a'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Num0) + (name[0] - '0'));
    int f = 0;
    if (name.size() >= 2 && name[0] == 'f' && ParseNumber(std::string_view(name).substr(1), f) &&
        f >= 1 && f <= 12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (f - 1));
    return Key::Unknown;
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    int lineNumber = 0;
    while (!text.empty()) {
        size_t eol = text.find('\n');
        std::string_view raw = text.substr(0, eol);
        // The last line may lack a newline; `text` is then emptied to end the loop. Blank and
        // comment lines are counted too, so numbers in errors match the file. An empty script
        // gives an empty command list.
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        ++lineNumber;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;

        // Answering nullopt from here lets each check set the message and leave Parse in one
        // return statement.
        auto fail = [&](const std::string& what) {
            error = fmt::format("line {}: {}", lineNumber, what);
            return std::nullopt;
        };
        std::string_view rest = line;
        std::string_view op = NextWord(rest);
        ScriptCommand cmd;
        cmd.line = lineNumber;

        if (op == "type") {
            // The text is taken as written, after the single space that ends the word.
            std::string_view afterOp = Trim(raw).substr(op.size());
            if (!afterOp.empty() && afterOp.front() == ' ') afterOp.remove_prefix(1);
            if (afterOp.empty()) return fail("type needs the text to type");
            cmd.op = ScriptOp::Type;
            cmd.text = std::string(afterOp);
            script.commands.push_back(std::move(cmd));
            continue;
        }
        if (op == "expect") {
            // Works on a copy, so that if the next word is neither "scene" nor "clock", `rest`
            // still begins with the widget path.
            std::string_view afterExpect = rest;
            std::string_view what = NextWord(afterExpect);
            if (what == "scene") {
                if (afterExpect.empty()) return fail("expect scene needs a scene name");
                cmd.op = ScriptOp::ExpectScene;
                cmd.text = std::string(afterExpect);
                script.commands.push_back(std::move(cmd));
                continue;
            }
            if (what == "clock") {
                // A clock time has no free text in it, so this form may carry a trailing comment,
                // unlike the other expect forms.
                cmd.clockAt = engine::ParseLocalDateTime(StripComment(afterExpect));
                if (!cmd.clockAt)
                    return fail(fmt::format("expect clock needs {}, not \"{}\"",
                                            engine::LocalDateTimeForm(),
                                            StripComment(afterExpect)));
                cmd.op = ScriptOp::ExpectClock;
                script.commands.push_back(std::move(cmd));
                continue;
            }
            std::string_view path = NextWord(rest);
            std::string_view property = NextWord(rest);
            if (path.empty() || property.empty())
                return fail("expect needs a widget path, a property and a value");
            cmd.op = ScriptOp::Expect;
            cmd.path = std::string(path);
            cmd.property = std::string(property);
            // A pair of quotes stands for the empty text, as in: expect Canvas/Name text "". Other
            // quotes are kept as part of the value.
            cmd.text = rest == "\"\"" ? std::string() : std::string(rest);
            script.commands.push_back(std::move(cmd));
            continue;
        }

        rest = StripComment(rest);
        auto words = Words(rest);
        if (op == "wait") {
            // "nan" and "inf" read as numbers; neither is a wait that ends sensibly.
            if (words.size() != 1 || !ParseNumber(words[0], cmd.seconds) ||
                !(cmd.seconds >= 0 && cmd.seconds <= kMaxWaitSeconds))
                return fail(fmt::format(
                    "wait needs a number of seconds from 0 to {} (wait 1.5), not \"{}\"",
                    kMaxWaitSeconds, rest));
            cmd.op = ScriptOp::Wait;
        } else if (op == "frames") {
            if (words.size() != 1 || !ParseFrames(words[0], 0, cmd.frames))
                return fail(fmt::format(
                    "frames needs a whole number of frames from 0 to {} (frames 10), not \"{}\"",
                    kMaxFrames, rest));
            cmd.op = ScriptOp::Frames;
        } else if (op == "tap") {
            cmd.op = ScriptOp::Tap;
            if (words.empty()) return fail("tap needs a widget path or a point (tap 540 960)");
            // The branch is empty because ParsePoint has already stored the point. Two words that
            // aren't both numbers fall to the error below, so a path can't contain spaces.
            if (words.size() == 2 && ParsePoint(words[0], words[1], cmd.point)) {
            } else if (words.size() == 1) {
                cmd.path = std::string(words[0]);
            } else {
                return fail(fmt::format("tap takes a widget path or X Y, not \"{}\"", rest));
            }
        } else if (op == "drag") {
            cmd.op = ScriptOp::Drag;
            cmd.frames = 10;
            // "hold" is taken off the end first, so the counts below see the same words with or
            // without it.
            if (!words.empty() && words.back() == "hold") {
                cmd.hold = true;
                words.pop_back();
            }
            size_t toIndex = 0;
            while (toIndex < words.size() && words[toIndex] != "to") ++toIndex;
            bool fromOk =
                (toIndex == 1) || (toIndex == 2 && ParsePoint(words[0], words[1], cmd.point));
            // `after` counts the words behind "to". "Canvas/Scroll to 100 900 12" has five words
            // with "to" at index 1, so `after` is 3 and the frame count is word 4. Without a "to",
            // the min keeps the unsigned subtraction from wrapping and `after` is 0.
            size_t after = words.size() - std::min(words.size(), toIndex + 1);
            bool toOk = toIndex < words.size() && (after == 2 || after == 3) &&
                        ParsePoint(words[toIndex + 1], words[toIndex + 2], cmd.to);
            if (!fromOk || !toOk)
                return fail(
                    "drag needs PATH or X Y, then \"to X Y\" and optionally frames "
                    "(drag Canvas/Scroll to 100 900 12)");
            if (after == 3 && !ParseFrames(words[toIndex + 3], 1, cmd.frames))
                return fail(fmt::format("drag moves over 1 to {} frames, not \"{}\"", kMaxFrames,
                                        words[toIndex + 3]));
            if (toIndex == 1) cmd.path = std::string(words[0]);
        } else if (op == "release") {
            if (!words.empty()) return fail("release takes nothing after it");
            cmd.op = ScriptOp::Release;
        } else if (op == "wheel") {
            cmd.op = ScriptOp::Wheel;
            // The number of words decides the form: three are X Y STEPS, two are PATH STEPS. The
            // steps come last in both.
            bool at = (words.size() == 3 && ParsePoint(words[0], words[1], cmd.point)) ||
                      words.size() == 2;
            if (!at || !ParseNumber(words.back(), cmd.steps) || !std::isfinite(cmd.steps) ||
                cmd.steps == 0 || std::abs(cmd.steps) > kMaxWheelSteps)
                return fail(
                    fmt::format("wheel needs PATH or X Y, then the steps from -{0} to {0}, not 0 "
                                "(wheel Canvas/Viewer 3), not \"{1}\"",
                                kMaxWheelSteps, rest));
            if (words.size() == 2) cmd.path = std::string(words[0]);
        } else if (op == "pinch") {
            cmd.op = ScriptOp::Pinch;
            cmd.frames = 10;
            const bool shape = (words.size() == 5 || words.size() == 6) && words[3] == "to";
            // ParsePoint is reused for the two distances, which are not a point: "540 960 200 to
            // 600" stores 200 in to.x and 600 in to.y. `shape` is tested first, so the word
            // indexes exist.
            const bool numbers = shape && ParsePoint(words[0], words[1], cmd.point) &&
                                 ParsePoint(words[2], words[4], cmd.to);
            if (!numbers || cmd.to.x < 0 || cmd.to.y < 0 || cmd.to.x > kMaxPinchDistance ||
                cmd.to.y > kMaxPinchDistance)
                return fail(fmt::format(
                    "pinch needs X Y, the fingers' distance from 0 to {}, \"to\" and the "
                    "distance they end at, then optionally frames (pinch 540 960 200 to 600)",
                    kMaxPinchDistance));
            if (words.size() == 6 && !ParseFrames(words[5], 1, cmd.frames))
                return fail(fmt::format("pinch moves over 1 to {} frames, not \"{}\"", kMaxFrames,
                                        words[5]));
        } else if (op == "key") {
            if (words.size() != 1) return fail("key needs one key name (key escape)");
            cmd.key = KeyFromName(words[0]);
            if (cmd.key == Key::Unknown) return fail(fmt::format("unknown key \"{}\"", words[0]));
            cmd.op = ScriptOp::Key;
        } else if (op == "screenshot") {
            if (words.size() != 1 || !IsSafeFileName(words[0]))
                return fail("screenshot needs a file name of letters, digits, '-', '_' or '.'");
            cmd.op = ScriptOp::Screenshot;
            cmd.text = std::string(words[0]);
        } else if (op == "clock") {
            cmd.op = ScriptOp::Clock;
            if (words.size() == 2 && words[0] == "set") {
                cmd.clockAt = engine::ParseLocalDateTime(words[1]);
                if (!cmd.clockAt)
                    return fail(fmt::format("clock set needs {}, not \"{}\"",
                                            engine::LocalDateTimeForm(), words[1]));
            } else if (auto shift = words.size() == 1 ? ParseClockShift(words[0]) : std::nullopt) {
                cmd.clockShift = *shift;
            } else {
                return fail(fmt::format(
                    "clock needs +DURATION, -DURATION (whole d, h, m, s; at most {} days) or "
                    "set YYYY-MM-DDTHH:MM:SS (clock +25h), not \"{}\"",
                    kMaxClockShiftDays, rest));
            }
        } else if (op == "dump") {
            if (words.size() > 1) return fail("dump takes at most one widget path");
            cmd.op = ScriptOp::Dump;
            if (!words.empty()) cmd.path = std::string(words[0]);
        } else if (op == "quit") {
            if (!words.empty()) return fail("quit takes nothing after it");
            cmd.op = ScriptOp::Quit;
        } else {
            return fail(fmt::format("unknown command \"{}\"", op));
        }
        // Reached by the commands of the chain above once their checks pass; type and expect add
        // their own command and skip this line.
        script.commands.push_back(std::move(cmd));
    }
    return script;
}

}  // namespace storygame
