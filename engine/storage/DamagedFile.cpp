/*
 * Renames a damaged file to a time-stamped name not yet in use, then gives its companions the
 * matching names. NameIsFree picks a candidate and RenameNoReplace claims it, since another
 * process could take the name between the two steps. The main file goes first because its final
 * name decides what the companions are called.
 */
#include "engine/storage/DamagedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fmt/format.h>

namespace engine {
namespace {

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as taken; so does a name
    // whose status cannot be read, as only not_found means free.
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
}

// rename() that fails with EEXIST instead of replacing the target.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL and ENOSYS mean the flag or the call is unsupported, so the fallbacks below are
    // tried; any other error is final.
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // File systems (and C libraries) without RENAME_NOREPLACE: a hard link fails on an
    // existing target.
    if (link(from.c_str(), to.c_str()) == 0) return unlink(from.c_str()) == 0 ? 0 : errno;
    if (errno == EEXIST) return EEXIST;
    // No hard links either (or a folder): the target was checked free just before.
    if (Exists(to)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

const char* const kCompanions[] = {"-wal", "-shm"};

// The -wal and -shm forms must be free as well, so that the companions can follow the main file to
// the same name.
bool NameIsFree(const std::filesystem::path& candidate) {
    if (Exists(candidate)) return false;
    for (const char* suffix : kCompanions)
        if (Exists(candidate.string() + suffix)) return false;
    return true;
}

}  // namespace

std::optional<std::filesystem::path> MoveDamagedFileAside(const std::filesystem::path& file,
                                                          std::string& error) {
    // Stamped once, so all tries share one base: x.db gives x.db.damaged-20250102T030405Z, then
    // the same with -2.
    const std::string base = file.string() + ".damaged-" + UtcStamp();
    std::filesystem::path kept;
    for (int n = 1;; ++n) {
        if (n > 1000) {
            error = "no free name for the damaged file";
            return std::nullopt;
        }
        std::filesystem::path candidate = n == 1 ? base : fmt::format("{}-{}", base, n);
        if (!NameIsFree(candidate)) continue;
        int rc = RenameNoReplace(file, candidate);
        if (rc == EEXIST) continue;
        if (rc != 0) {
            error = std::strerror(rc);
            return std::nullopt;
        }
        kept = candidate;
        break;
    }
    for (const char* suffix : kCompanions) {
        std::filesystem::path companion = file.string() + suffix;
        if (!Exists(companion)) continue;
        if (RenameNoReplace(companion, kept.string() + suffix) == 0) continue;
        std::error_code ec;
        // remove also returns false when the companion has already gone, which is no failure,
        // hence the second look.
        if (!std::filesystem::remove(companion, ec) && Exists(companion)) {
            error = fmt::format("cannot move or delete {}", companion.string());
            return std::nullopt;
        }
    }
    return kept;
}

}  // namespace engine
