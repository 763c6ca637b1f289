#pragma once
// The game's fonts on SDL_ttf. Fonts/fonts.json in the content folder names a file
// for each role (body, bodyBold, bodyItalic, title, script) with fallbacks; the first
// file that exists wins. STORYGAME_FONT, when set, replaces the body font.
//
// A face's `font` is a role name ("title"), "" for the body, or a font file under the
// content folder ("Fonts/Hand.ttf", checked to stay inside it). Bold and italic text
// of a role use its roleBold / roleItalic files when the list has them (bodyBold,
// readableItalic); any other combination asks SDL_ttf to fake the style
// (TTF_SetFontStyle). A role the list names but none of whose files exists is warned
// about once, at start, and its text is drawn in the body font. Each (file, pixel
// size, faked style) is opened once and kept.
//
// Sizes need not be whole pixels: a label drawn at half scale opens its font at
// 12.5 pixels, so its words take exactly half the room they take at full size.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/ui/FontMetrics.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class ContentFolder;

class FontCache {
  public:
    static constexpr std::string_view kFile = "Fonts/fonts.json";

    // Reads the roles from the content folder (nullptr: only the built-in fallbacks).
    explicit FontCache(const ContentFolder* content);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font for a face at a pixel size (the size the text is drawn at, in steps of
    // a quarter pixel); nullptr (logged once per file) when no file can be opened.
    TTF_Font* Get(const FontFace& face, float pixelSize);
    // The face to draw `text` in: the face itself, or the body font in its place when
    // the face's font lacks a letter of the text (a Latin-only font asked for Russian).
    FontFace Covering(const FontFace& face, std::string_view text);
    // The size Get really opens for a requested one (a whole number of quarters).
    static float OpenedSize(float pixelSize);
    // The file a role resolved to ("" when none exists).
    std::string RolePath(std::string_view role) const;

    // What Get picked for a face: the file and the style SDL_ttf fakes (TTF_STYLE_*).
    struct Choice {
        std::string path;
        int fakedStyle = 0;
    };
    Choice Choose(const FontFace& face) const;

  private:
    void LoadRoles(const ContentFolder* content);

    std::filesystem::path contentRoot;
    std::map<std::string, std::string, std::less<>> roles;  // role -> existing file
    std::map<std::tuple<std::string, int, int>, TTF_Font*> open;
    std::map<std::string, bool, std::less<>> failed;  // files that would not open
    std::set<std::string, std::less<>> missing;       // listed roles without a file
    bool ttfStarted = false;
};

}  // namespace engine
