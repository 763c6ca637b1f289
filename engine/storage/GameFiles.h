#pragma once
// Where the game keeps its files inside its data folder; the game and its tools agree.
#include <filesystem>

namespace engine {

inline std::filesystem::path PreferencesFile(const std::filesystem::path& dataDir) {
    return dataDir / "prefs.db";
}

// Held by the one process that may change the folder (DataFolderLock).
inline std::filesystem::path DataFolderLockFile(const std::filesystem::path& dataDir) {
    return dataDir / "storygame.lock";
}

}  // namespace engine
