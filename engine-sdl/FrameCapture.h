#pragma once
// Renders a frame into an offscreen target and reads it back: screenshots of scripted
// runs at the full reference resolution (1080 x 1920, whatever the window's size),
// and smaller or differently shaped captures with the reference letterboxed in them.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine-sdl/Letterbox.h"
#include "engine-sdl/PngWriter.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class FrameCapture {
  public:
    FrameCapture(SDL_Renderer* renderer, int width = 1080, int height = 1920,
                 Vec2 reference = {1080, 1920});
    ~FrameCapture();
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    // Clears the target in the letterbox colour and calls draw with the fit of the
    // reference in the target;
    // leaves the window as the render target afterwards. False (logged) when the
    // target cannot be made.
    bool Render(const std::function<void(const Letterbox&)>& draw);
    // The target's pixels as RGBA bytes, rows top first.
    bool ReadPixels(std::vector<uint8_t>& rgba);
    // Render, then save the pixels as an opaque PNG (parent folders created). The
    // pixel and compression buffers are kept for the next screenshot.
    bool SavePng(const std::function<void(const Letterbox&)>& draw,
                 const std::filesystem::path& file, std::string& error);

    int Width() const { return width; }
    int Height() const { return height; }

  private:
    SDL_Renderer* renderer;
    int width, height;
    Vec2 reference;
    SDL_Texture* target = nullptr;
    std::vector<uint8_t> pixels;
    PngWriter png;
};

}  // namespace engine
