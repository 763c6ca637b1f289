#pragma once
// Keeping a damaged file for later inspection instead of deleting it.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Moves `file` to "<name>.damaged-<UTC time>" beside it (adding "-2", "-3", ... when
// that name is taken; an existing file is never overwritten), and its SQLite
// companions "<file>-wal" and "<file>-shm" to the same new name plus their suffix.
// Returns the new path of `file`, or nullopt with `error` set when it could not be
// moved. A companion that cannot be moved is deleted, since a stale WAL would be
// replayed into the fresh database that takes the old name.
std::optional<std::filesystem::path> MoveDamagedFileAside(const std::filesystem::path& file,
                                                          std::string& error);

}  // namespace engine
