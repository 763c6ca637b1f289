#pragma once
// What every store of the game kept in a SQLite file of the device needs to agree on.
#include <filesystem>
#include <string>

namespace engine {

// Only SQLite's own verdict on the bytes counts as damage (not a database, corrupt,
// an unknown format): a full disk, an I/O error or a lock says nothing about the
// player's data in the file.
bool IsSqliteDamage(int resultCode);

// "file:" and the absolute path with every byte outside a safe set escaped, so no
// character of a folder name can be taken for a URI parameter.
std::string SqliteFileUri(const std::filesystem::path& file);

}  // namespace engine
