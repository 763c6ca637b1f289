/*
 * Passes the data folder's path to the page's JavaScript in Emscripten builds and does nothing
 * elsewhere.
 */
#include "engine/storage/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
// web/storygame-library.js
extern "C" void storygame_sync_data_folder(const char* folder);
#endif

namespace engine {

void PersistDataFolder([[maybe_unused]] const std::filesystem::path& folder) {
#ifdef __EMSCRIPTEN__
    storygame_sync_data_folder(folder.c_str());
#endif
}

}  // namespace engine
