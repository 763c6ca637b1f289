/*
 * Draws a frame into a texture of its own and copies the pixels back to memory, optionally saving
 * them as a PNG. The texture is made on the first Render and reused, so reading pixels needs a
 * Render before it. Render leaves that texture as the render target, and ReadPixels hands drawing
 * back to the window once it has copied the frame.
 */
#include "engine-sdl/FrameCapture.h"

#include <SDL.h>

#include "engine-sdl/SdlWindow.h"
#include "engine/core/Log.h"

namespace engine {

FrameCapture::FrameCapture(SDL_Renderer* r, int w, int h, Vec2 ref)
    : renderer(r), width(w), height(h), reference(ref) {}

FrameCapture::~FrameCapture() {
    if (target) SDL_DestroyTexture(target);
}

bool FrameCapture::Render(const std::function<void(const Letterbox&)>& draw) {
    // Made on first use and kept; after a failure target stays null, so the next call tries again.
    if (!target) {
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET,
                                   width, height);
        if (!target) {
            LogError("Capture: cannot make a {}x{} target: {}", width, height, SDL_GetError());
            return false;
        }
    }
    if (SDL_SetRenderTarget(renderer, target) != 0) {
        LogError("Capture: cannot draw offscreen: {}", SDL_GetError());
        return false;
    }
    // With the clip off, draw can reach the whole target, whatever clip an earlier frame left.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, (kLetterboxRgb >> 16) & 0xFF, (kLetterboxRgb >> 8) & 0xFF,
                           kLetterboxRgb & 0xFF, 255);
    SDL_RenderClear(renderer);
    Letterbox fit =
        Letterbox::Fit(static_cast<float>(width), static_cast<float>(height), reference);
    draw(fit);
    return true;
}

bool FrameCapture::ReadPixels(std::vector<uint8_t>& rgba) {
    // Nothing has been rendered yet, so there is nothing to read.
    if (!target) return false;
    // Every byte is overwritten: resizing a kept buffer costs nothing.
    rgba.resize(static_cast<size_t>(width) * height * 4);
    // SDL reads from the current target, which draw may have changed, so it is selected again.
    SDL_SetRenderTarget(renderer, target);
    // ABGR8888 is R, G, B, A in memory order on little-endian machines.
    int ok =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4);
    // Done before the result is checked, so a failed read also returns drawing to the window.
    SDL_SetRenderTarget(renderer, nullptr);
    if (ok != 0) {
        LogError("Capture: cannot read the frame back: {}", SDL_GetError());
        return false;
    }
    return true;
}

bool FrameCapture::SavePng(const std::function<void(const Letterbox&)>& draw,
                           const std::filesystem::path& file, std::string& error) {
    // The order matters: ReadPixels runs only if Render succeeded, and otherwise the file is not
    // touched.
    if (!Render(draw) || !ReadPixels(pixels)) {
        error = "the frame could not be drawn offscreen";
        return false;
    }
    std::error_code ec;
    // With an error code this does not throw; a folder that cannot be made does not stop the write
    // from being tried.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The target's alpha is meaningless after blending: the file has none.
    return png.Write(file, pixels.data(), width, height, width * 4, error);
}

}  // namespace engine
