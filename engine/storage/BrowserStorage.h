#pragma once
// In the browser the data folder lives in the page's memory and is kept in the
// page's IndexedDB (the page mounts it there before the game starts). After a frame
// has committed its writes, PersistDataFolder hands the changed files to IndexedDB in
// one transaction, so a tab closed at any moment loses at most the frame still being
// written. Elsewhere the files are on disk already and it does nothing.
#include <filesystem>

namespace engine {

void PersistDataFolder(const std::filesystem::path& folder);

}  // namespace engine
