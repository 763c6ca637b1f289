/*
 * Turns the command line into a filled AppOptions, or into an error text when an argument is bad.
 * Parse walks the arguments once from left to right, checks each value as it is read and stops at
 * the first one it refuses. After the walk it asks the Default...Dir methods for the folders that
 * were not given, so an explicit option wins over the environment and the build. Usage describes
 * the same options and the script language by hand, and nothing ties that text to the parsers.
 */
#include "app/storygame/AppOptions.h"

#include <charconv>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/net/HttpClient.h"

#ifndef STORYGAME_CONTENT_DIR
// The macro has to expand to a string literal even when the build passes no definition, since
// DefaultContentDir initialises a path from it. The same goes for the remote folder below.
#define STORYGAME_CONTENT_DIR ""
#endif
#ifndef STORYGAME_REMOTE_CONTENT_DIR
#define STORYGAME_REMOTE_CONTENT_DIR ""
#endif

namespace storygame {

// The raw literal keeps line breaks and quotes as typed and ends at the first closing parenthesis
// followed directly by a double quote, so that pair must not appear in the text. Limits quoted
// here, such as 86400 seconds or 1000000 frames, are copies of the constants in InputScript.h and
// must be changed together with them.
std::string AppOptions::Usage() {
    return R"(Usage: storygame [options]

Moonlit Stories: interactive romance stories in a portrait window.

Options:
  --headless            no window: SDL's offscreen video, dummy audio, software renderer
  --scene NAME          start in this scene (default: the first one of the build list)
  --input FILE          play a scripted input file (one command per line; see below)
  --screenshot-dir DIR  where the script's "screenshot NAME" saves NAME.png
  --data DIR            the player's data folder (default: $XDG_DATA_HOME/moonlit-stories
                        or ~/.local/share/moonlit-stories)
  --content DIR         the game's content folder (default: the build's content folder)
  --content-url URL     download the remote content (figures, story pictures, the mail
                        list) from this http:// or https:// address, as a phone does
                        from the studio's server. Without it the game serves
                        --remote-content itself on 127.0.0.1 and downloads from there
  --remote-content DIR  the published remote content the game serves without
                        --content-url (default: the build's remote-content folder)
  --catalogue-key FILE  the Ed25519 public key (PEM) the remote catalogue's signature
                        must verify with (default: the key built into the game)
  --frames N            quit after N frames
  --book B --chapter C  open chapter C of book B directly (the Gameplay scene)
  --clock YYYY-MM-DDTHH:MM:SS
                        start the device clock at this local time (years 1970 to
                        2199); it runs on from there. Without it: the system clock
  --debug               debug mode: the ` key (left of 1) opens the debug console in
                        every scene, and dialogue lines show at once
  --help                show this text

Script commands (--input):
  wait SECONDS | frames N | tap PATH | tap X Y | drag PATH|X Y to X Y [FRAMES] [hold]
  release | wheel PATH|X Y STEPS | pinch X Y FROM to TO [FRAMES]
  key NAME | type TEXT | screenshot NAME | dump [PATH] | quit
  clock +DURATION | clock -DURATION | clock set YYYY-MM-DDTHH:MM:SS
  expect PATH PROPERTY VALUE | expect scene NAME | expect clock YYYY-MM-DDTHH:MM:SS
Points are in reference units (1080 x 1920, y up); PATH names a widget from the
scene root, like Canvas/Panel/Button. "tap PATH" fails unless the widget is
active, interactable and not covered at its centre ("tap X Y" touches whatever is
there). "drag ... hold" leaves the finger down until "release". wheel turns the
mouse wheel (up is positive, -100 to 100 steps); pinch moves two fingers apart (or
together) around X Y. wait takes 0 to 86400 seconds, frames 0 to 1000000. DURATION is whole
days, hours, minutes, seconds: 25h, 30m, 1d, 90s, 1d12h. dump prints one line per
widget (path, active, interactable, text) to stdout. expect clock compares to the
nearest second. A headless run with --input uses a fixed frame time of 1/60 s and
runs as fast as it can; its clock runs with that game time.

Keys: Space or Enter advance a chapter's dialogue as a tap does; Escape (a phone's
back) closes the panel on top; F11 toggles full screen; ` (backquote, left of 1)
opens and closes the debug console with --debug. In a script, "key NAME" presses
one: escape (or back), enter, space, backspace, delete, tab, the arrows (left, right,
up, down), home, end, backquote, f1 to f12, a letter or a digit.
The window opens at the size it was left at (kept in settings/window.txt in the
data folder) when that fits the display.

Exit status: 0 done, 1 a script step failed, 2 bad arguments or unknown scene.
)";
}

std::filesystem::path AppOptions::DefaultDataDir() {
    // A variable that is set but empty counts as unset, otherwise the result would be a relative
    // folder. With XDG_DATA_HOME=/d the answer is /d/moonlit-stories; with neither variable
    // usable, the last line answers a folder relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "moonlit-stories";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/moonlit-stories";
    return std::filesystem::path("moonlit-stories-data");
}

std::filesystem::path AppOptions::DefaultContentDir() {
    std::filesystem::path built = STORYGAME_CONTENT_DIR;
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path as false instead of throwing,
    // so a game moved away from its build tree falls through to the relative folder. That fallback
    // is returned without checking that it exists.
    if (!built.empty() && std::filesystem::is_directory(built, ec)) return built;
    return std::filesystem::path("content");
}

std::filesystem::path AppOptions::DefaultRemoteContentDir() {
    std::filesystem::path built = STORYGAME_REMOTE_CONTENT_DIR;
    std::error_code ec;
    if (!built.empty() && std::filesystem::is_directory(built, ec)) return built;
    return std::filesystem::path("remote-content");
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args,
                                            std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Reads the option's value and moves `i` onto it, so the loop's own ++i then steps past
        // both. The next argument is taken whatever it looks like: "--scene --debug" names a scene
        // "--debug". `a` was bound before the move and still names the option in messages.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = fmt::format("{} needs a value", a);
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a bad argument later in the line still answers
            // nullopt.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--input") {
            if (!value(v)) return std::nullopt;
            o.inputScript = v;
        } else if (a == "--screenshot-dir") {
            if (!value(v)) return std::nullopt;
            o.screenshotDir = v;
        } else if (a == "--data") {
            if (!value(v)) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--content") {
            if (!value(v)) return std::nullopt;
            o.contentDir = v;
        } else if (a == "--content-url") {
            if (!value(o.contentUrl)) return std::nullopt;
            // Checked here so that a mistyped address is reported as a bad argument rather than as
            // a failed download later.
            if (!engine::IsHttpUrl(o.contentUrl)) {
                error = fmt::format(
                    "--content-url needs an http:// or https:// address, not \"{}\"", o.contentUrl);
                return std::nullopt;
            }
        } else if (a == "--remote-content") {
            if (!value(v)) return std::nullopt;
            o.remoteContentDir = v;
        } else if (a == "--catalogue-key") {
            if (!value(v)) return std::nullopt;
            o.catalogueKey = v;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), o.frames);
            // from_chars stops at the first character it can't use, so comparing `end` with the
            // end of the text is what refuses "12x". Overflow shows up in `ec`. Zero is refused
            // because the field's default of 0 already means no limit.
            if (ec != std::errc() || end != v.data() + v.size() || o.frames < 1) {
                error = fmt::format("--frames needs a positive whole number, not \"{}\"", v);
                return std::nullopt;
            }
        } else if (a == "--book" || a == "--chapter") {
            if (!value(v)) return std::nullopt;
            int32_t n = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // Books count from 0 and chapters from 1, so "--book 0" passes and "--chapter 0" does
            // not. The two fields stay optional: a chapter left out is still empty when Parse
            // returns.
            if (ec != std::errc() || end != v.data() + v.size() || n < (a == "--book" ? 0 : 1)) {
                error = fmt::format("{} needs a whole number, not \"{}\"", a, v);
                return std::nullopt;
            }
            (a == "--book" ? o.book : o.chapter) = n;
        } else if (a == "--clock") {
            if (!value(v)) return std::nullopt;
            // The parsed result goes straight into the optional field, whose emptiness then serves
            // as the failure test.
            o.clock = engine::ParseLocalDateTime(v);
            if (!o.clock) {
                error = fmt::format("--clock needs {}, not \"{}\"", engine::LocalDateTimeForm(), v);
                return std::nullopt;
            }
        } else {
            error = fmt::format("unknown option \"{}\"", a);
            return std::nullopt;
        }
    }
    // Defaults are filled after the loop, so the order of options doesn't matter and the
    // environment is not consulted for a data folder that was given. catalogueKey gets no default
    // here: empty is its own meaning, the built-in key.
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    if (o.contentDir.empty()) o.contentDir = DefaultContentDir();
    if (o.remoteContentDir.empty()) o.remoteContentDir = DefaultRemoteContentDir();
    return o;
}

}  // namespace storygame
