/*
 * Copies text to and from the desktop clipboard, refusing while SDL's video subsystem is not
 * running.
 */
#include "engine-sdl/SdlClipboard.h"

#include <SDL.h>

namespace engine {

bool SetSystemClipboard(std::string_view text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    // The view may lack a terminator; the string copy adds one.
    return SDL_SetClipboardText(std::string(text).c_str()) == 0;
}

std::optional<std::string> SystemClipboard() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    // Copied first, because SDL's buffer must be released with SDL_free.
    std::string out(text);
    SDL_free(text);
    return out;
}

}  // namespace engine
