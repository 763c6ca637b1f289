#pragma once
// The size the player last gave the game's window, kept in the data folder as
// "settings/window.txt" ("600x1066") so the next start opens the same. A desktop
// setting only: it is not game data, so it stays out of the preference store.
#include <optional>

#include "engine-sdl/SdlWindow.h"
#include "engine/storage/DataFolder.h"

namespace storygame {

// The saved size; nullopt when none was saved or the file does not read as one.
std::optional<engine::WindowSize> ReadWindowSize(const engine::DataFolder& data);
// False (logged by the data folder) when it cannot be written.
bool SaveWindowSize(const engine::DataFolder& data, engine::WindowSize size);

}  // namespace storygame
