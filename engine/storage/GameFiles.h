#pragma once
// Where the game keeps its files inside its data folder; the game and its tools agree.
#include <filesystem>

namespace engine {

inline std::filesystem::path PreferencesFile(const std::filesystem::path& dataDir) {
    return dataDir / "prefs.db";
}

}  // namespace engine
