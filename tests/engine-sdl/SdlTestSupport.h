#pragma once
// Shared pieces of the window-layer tests: an offscreen window with the software
// renderer (each test opens its own) and a temporary folder.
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

// The authored content folder of the source tree (holds Fonts/fonts.json).
inline std::string SourceContentDir() {
    const char* source = std::getenv("STORYGAME_SOURCE");
    return source ? std::string(source) + "/content" : std::string("content");
}

}  // namespace sdltest
