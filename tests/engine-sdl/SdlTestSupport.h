#pragma once
// Shared pieces of the window-layer tests: an offscreen window with the software
// renderer (each test opens its own) and a temporary folder.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include "tests/engine/storage/TempFolder.h"

#include <filesystem>
#include <memory>
#include <string>

#include "engine-sdl/SdlWindow.h"

namespace sdltest {

inline std::unique_ptr<engine::SdlWindow> OpenTestWindow(int width = 540, int height = 960) {
    engine::WindowOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    return engine::SdlWindow::Open(options);
}

using TempFolder = enginetest::TempFolder;

// A square picture: a frame `border` pixels wide in one colour around another.
inline void WriteFramedPng(const std::filesystem::path& file, int size, int border, SDL_Color edge,
                           SDL_Color middle) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, edge.r, edge.g, edge.b, edge.a));
    SDL_Rect inner{border, border, size - 2 * border, size - 2 * border};
    SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, middle.r, middle.g, middle.b, middle.a));
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

// The authored content folder of the source tree (holds Fonts/fonts.json).
inline std::string SourceContentDir() {
    const char* source = std::getenv("STORYGAME_SOURCE");
    return source ? std::string(source) + "/content" : std::string("content");
}

}  // namespace sdltest
