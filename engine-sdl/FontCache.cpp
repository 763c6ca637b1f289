/*
 * Resolves a requested face to a font file and keeps the opened SDL_ttf fonts for reuse. Roles are
 * settled once, at construction: built-in files first, then the content folder's list, then the
 * environment override, each replacing what came before. After that a request goes through Choose,
 * which picks the file and what style must be faked, and Get, which opens that file at a size
 * rounded to quarter pixels or returns the font already open. Files that would not open are
 * remembered, so they are not tried again.
 */
#include "engine-sdl/FontCache.h"

#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/storage/ContentFolder.h"
#include "engine/storage/SafePath.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

bool FileExists(const std::string& path) {
    // The error_code overload does not throw; a path that cannot be examined counts as not
    // existing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Used when the content folder has no font list (tools, tests without content).
const std::pair<std::string_view, std::string_view> kBuiltIn[] = {
    {"body", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"bodyBold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"bodyItalic", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf"},
};

}  // namespace

FontCache::FontCache(const ContentFolder* content) {
    if (TTF_Init() != 0) {
        LogError("Fonts: SDL_ttf failed to start: {}", TTF_GetError());
        return;
    }
    // Set only after SDL_ttf has started: Get refuses to work without it, and the destructor calls
    // TTF_Quit only when it is set.
    ttfStarted = true;
    LoadRoles(content);
}

FontCache::~FontCache() {
    // Fonts must be closed before TTF_Quit shuts the library down. The cache owns them, so
    // pointers returned by Get end here and callers must not close them.
    for (auto& [key, font] : open)
        if (font) TTF_CloseFont(font);
    open.clear();
    if (ttfStarted) TTF_Quit();
}

void FontCache::LoadRoles(const ContentFolder* content) {
    // Built-in files that exist go in first, so a role the list leaves out, or lists without an
    // existing file, keeps its built-in path.
    for (const auto& [role, path] : kBuiltIn)
        if (FileExists(std::string(path))) roles[std::string(role)] = std::string(path);
    std::string overrideEnv = "STORYGAME_FONT";
    if (content) {
        contentRoot = content->Root();
        if (std::optional<std::string> text = content->ReadText(kFile)) {
            JsonDocument document;
            std::optional<JsonObject> fonts;
            if (!document.Parse(*text) || !(fonts = document.Root()["fonts"].Object())) {
                LogWarning("Fonts: {} is not a font list; using the built-in fonts", kFile);
            } else {
                // The font list may name a different environment variable for the body override.
                if (auto env = document.Root()["bodyOverrideEnv"].Text())
                    overrideEnv = std::string(*env);
                for (JsonMember font : *fonts) {
                    std::vector<std::string> candidates;
                    if (auto p = font.value["path"].Text()) candidates.emplace_back(*p);
                    if (auto fallbacks = font.value["fallbacks"].Array())
                        for (JsonValue f : *fallbacks)
                            if (auto p = f.Text()) candidates.emplace_back(*p);
                    bool found = false;
                    // Candidates are tried in order, the main path before the fallbacks, and the
                    // first existing file wins.
                    for (const std::string& c : candidates)
                        if (FileExists(c)) {
                            roles[std::string(font.key)] = c;
                            found = true;
                            break;
                        }
                    // Text asked for in this font is drawn in the body font instead.
                    if (!found) missing.emplace(font.key);
                }
            }
        }
    }
    for (const std::string& role : missing) {
        // A missing font is one warning, not one more for each of its cuts.
        std::string_view base = role;
        // For "titleBold" the base is "title". When "title" is missing too, its own warning covers
        // both; when "title" has a file, the missing cut is reported by itself.
        for (std::string_view cut : {"Bold", "Italic"})
            if (base.ends_with(cut)) base.remove_suffix(cut.size());
        if (base != role && missing.count(base)) continue;
        LogWarning("Fonts: no file of the {} font exists", role);
    }
    // Comes after the list so that the override wins over it. A variable set to nothing counts as
    // unset, and one naming a missing file leaves the body as it was.
    if (const char* env = std::getenv(overrideEnv.c_str()); env && *env) {
        if (FileExists(env))
            roles["body"] = env;
        else
            LogWarning("Fonts: {} names a missing file: {}", overrideEnv, env);
    }
    if (!roles.count("body")) LogError("Fonts: no body font found; text will not be drawn");
}

std::string FontCache::RolePath(std::string_view role) const {
    auto it = roles.find(role);
    return it == roles.end() ? std::string() : it->second;
}

FontCache::Choice FontCache::Choose(const FontFace& face) const {
    Choice choice;
    // Starts as the full requested style; each real cut found below removes its bit, and what
    // remains is left for SDL_ttf to fake.
    int wanted = (face.bold ? TTF_STYLE_BOLD : 0) | (face.italic ? TTF_STYLE_ITALIC : 0);
    // A role the font list names but has no file for is drawn in the body font.
    const bool body = face.font.empty() || face.font == "body" || missing.count(face.font) > 0;
    const std::string role = body ? std::string("body") : std::string(face.font);
    if (std::string path = RolePath(role); !path.empty()) {
        // A role's real bold and italic cuts (bodyBold, readableItalic) look far better
        // than faked ones.
        const std::string bold = RolePath(role + "Bold"), italic = RolePath(role + "Italic");
        // Bold is looked for first. Bold italic text with a bold cut uses that file and keeps the
        // italic bit, so only the slant is faked; without a bold cut it takes the plain file with
        // both styles faked, even if an italic cut exists.
        if (face.bold && !bold.empty()) {
            choice.path = bold;
            wanted &= ~TTF_STYLE_BOLD;
        } else if (face.italic && !face.bold && !italic.empty()) {
            choice.path = italic;
            wanted &= ~TTF_STYLE_ITALIC;
        } else {
            choice.path = path;
        }
    } else if (auto file =
                   contentRoot.empty() ? std::nullopt : ResolveInside(contentRoot, face.font)) {
        // A name that is no known role is taken as a file under the content folder. Such a file
        // has no cuts, so bold and italic stay faked.
        choice.path = file->string();
    } else {
        // May itself be empty when no body font was found; Get then returns nullptr.
        choice.path = RolePath("body");
    }
    choice.fakedStyle = wanted;
    return choice;
}

namespace {
// Fonts open at points of 1/72 inch; at 18 dots per inch a point is a quarter pixel.
constexpr int kQuartersPerPixel = 4;
// With 72 / 4 = 18 dots per inch, a size of 50 points opens at 50 * 18 / 72 = 12.5 pixels, so
// whole point sizes can express quarter pixels.
constexpr unsigned kQuarterPixelDpi = 72 / kQuartersPerPixel;

// Rounds to the nearest quarter and never goes below one whole pixel: 12.6 gives 50.4, so 50
// quarters, and 0 gives 4.
int Quarters(float pixelSize) {
    return std::max(kQuartersPerPixel,
                    static_cast<int>(std::lround(pixelSize * kQuartersPerPixel)));
}
}  // namespace

float FontCache::OpenedSize(float pixelSize) {
    return static_cast<float>(Quarters(pixelSize)) / kQuartersPerPixel;
}

// Swaps the whole text to the body font at the first letter the face lacks, so one text does not
// mix two fonts. The returned face keeps its size, bold and italic. The body itself is returned
// unchecked, as there is nothing further to fall back to.
FontFace FontCache::Covering(const FontFace& face, std::string_view text) {
    if (face.font.empty() || face.font == "body") return face;
    TTF_Font* font = Get(face, face.size);
    if (!font) return face;
    for (size_t i = 0; i < text.size(); i += Utf8CharLength(text, i)) {
        const char32_t c = Utf8Decode(text, i);
        // Spaces and control characters need no glyph and must not cause a swap.
        if (c > U' ' && !TTF_GlyphIsProvided32(font, c)) {
            FontFace body = face;
            body.font = "";
            return body;
        }
    }
    return face;
}

TTF_Font* FontCache::Get(const FontFace& face, float pixelSize) {
    if (!ttfStarted) return nullptr;
    Choice choice = Choose(face);
    if (choice.path.empty()) return nullptr;
    int quarters = Quarters(pixelSize);
    // The faked style is part of the key because it is set on the font object itself; sharing one
    // object between styles would change text already using it.
    auto key = std::make_tuple(choice.path, quarters, choice.fakedStyle);
    if (auto it = open.find(key); it != open.end()) return it->second;
    // Failures are kept by file alone, so one failed size stops further attempts and warnings for
    // every size. Fonts of that file already open are still returned, as they are looked up first.
    if (failed.count(choice.path)) return nullptr;
    TTF_Font* font =
        TTF_OpenFontDPI(choice.path.c_str(), quarters, kQuarterPixelDpi, kQuarterPixelDpi);
    if (!font) {
        LogWarning("Fonts: cannot open {}: {}", choice.path, TTF_GetError());
        failed[choice.path] = true;
        return nullptr;
    }
    TTF_SetFontStyle(font, choice.fakedStyle);
    // Light hinting with sub-pixel advances: the shapes stay true and a line is as
    // long at every scale of the window, so text drawn small still fits its layout.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT_SUBPIXEL);
    open.emplace(key, font);
    return font;
}

}  // namespace engine
