/*
 * Tells damage apart from other SQLite failures and turns a file path into an escaped URI.
 */
#include "engine/storage/SqliteFile.h"

#include <sqlite3.h>

#include <cctype>

#include <fmt/format.h>

namespace engine {

bool IsSqliteDamage(int resultCode) {
    // The low byte is the primary code: extended 779 (SQLITE_CORRUPT_INDEX) gives 11,
    // SQLITE_CORRUPT.
    switch (resultCode & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

std::string SqliteFileUri(const std::filesystem::path& file) {
    std::string out = "file:";
    // Unsigned because std::isalnum is undefined for negative values; a space becomes %20.
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~')
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

}  // namespace engine
