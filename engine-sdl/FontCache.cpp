#include "engine-sdl/FontCache.h"

#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/storage/ContentFolder.h"
#include "engine/storage/SafePath.h"

namespace engine {

namespace {

bool FileExists(const std::string& path) {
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
    ttfStarted = true;
    LoadRoles(content);
}

FontCache::~FontCache() {
    for (auto& [key, font] : open)
        if (font) TTF_CloseFont(font);
    open.clear();
    if (ttfStarted) TTF_Quit();
}

void FontCache::LoadRoles(const ContentFolder* content) {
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
                if (auto env = document.Root()["bodyOverrideEnv"].Text())
                    overrideEnv = std::string(*env);
                for (JsonMember font : *fonts) {
                    std::vector<std::string> candidates;
                    if (auto p = font.value["path"].Text()) candidates.emplace_back(*p);
                    if (auto fallbacks = font.value["fallbacks"].Array())
                        for (JsonValue f : *fallbacks)
                            if (auto p = f.Text()) candidates.emplace_back(*p);
                    bool found = false;
                    for (const std::string& c : candidates)
                        if (FileExists(c)) {
                            roles[std::string(font.key)] = c;
                            found = true;
                            break;
                        }
                    if (!found) LogWarning("Fonts: no file of the {} font exists", font.key);
                }
            }
        }
    }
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
    int wanted = (face.bold ? TTF_STYLE_BOLD : 0) | (face.italic ? TTF_STYLE_ITALIC : 0);
    bool body = face.font.empty() || face.font == "body";
    if (body) {
        // The real bold and italic cuts look far better than faked ones.
        std::string bold = RolePath("bodyBold"), italic = RolePath("bodyItalic");
        if (face.bold && !bold.empty()) {
            choice.path = bold;
            wanted &= ~TTF_STYLE_BOLD;
        } else if (face.italic && !face.bold && !italic.empty()) {
            choice.path = italic;
            wanted &= ~TTF_STYLE_ITALIC;
        } else {
            choice.path = RolePath("body");
        }
    } else if (std::string role = RolePath(face.font); !role.empty()) {
        choice.path = role;
    } else if (auto file =
                   contentRoot.empty() ? std::nullopt : ResolveInside(contentRoot, face.font)) {
        choice.path = file->string();
    } else {
        choice.path = RolePath("body");
    }
    choice.fakedStyle = wanted;
    return choice;
}

namespace {
// Fonts open at points of 1/72 inch; at 18 dots per inch a point is a quarter pixel.
constexpr int kQuartersPerPixel = 4;
constexpr unsigned kQuarterPixelDpi = 72 / kQuartersPerPixel;

int Quarters(float pixelSize) {
    return std::max(kQuartersPerPixel,
                    static_cast<int>(std::lround(pixelSize * kQuartersPerPixel)));
}
}  // namespace

float FontCache::OpenedSize(float pixelSize) {
    return static_cast<float>(Quarters(pixelSize)) / kQuartersPerPixel;
}

TTF_Font* FontCache::Get(const FontFace& face, float pixelSize) {
    if (!ttfStarted) return nullptr;
    Choice choice = Choose(face);
    if (choice.path.empty()) return nullptr;
    int quarters = Quarters(pixelSize);
    auto key = std::make_tuple(choice.path, quarters, choice.fakedStyle);
    if (auto it = open.find(key); it != open.end()) return it->second;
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
