/*
 * Reads and lists files below one root folder, turning relative paths into checked ones through
 * PathOf before touching the disk. Only List with an empty folder name skips that check and uses
 * the root itself. ReadText builds on ReadBytes, so both fail alike: nullopt for a refused path, a
 * missing file or one that cannot be opened.
 */
#include "engine/storage/ContentFolder.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/SafePath.h"

namespace engine {

ContentFolder::ContentFolder(std::filesystem::path root) : root(std::move(root)) {}

std::optional<std::filesystem::path> ContentFolder::PathOf(std::string_view rel) const {
    auto path = ResolveInside(root, rel);
    if (!path) LogError("ContentFolder: refused path outside the content folder: {}", rel);
    return path;
}

std::optional<std::string> ContentFolder::ReadBytes(std::string_view rel) const {
    auto path = PathOf(rel);
    if (!path) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        LogError("ContentFolder: cannot read {}", path->string());
        return std::nullopt;
    }
    // Moving the stream lets str() hand over its buffer instead of copying the whole file.
    return std::move(bytes).str();
}

std::optional<std::string> ContentFolder::ReadText(std::string_view rel) const {
    auto text = ReadBytes(rel);
    if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    return text;
}

bool ContentFolder::Exists(std::string_view rel) const {
    auto path = PathOf(rel);
    std::error_code ec;
    return path && std::filesystem::exists(*path, ec);
}

std::vector<std::string> ContentFolder::List(std::string_view relFolder,
                                             std::string_view extension) const {
    std::vector<std::string> names;
    std::filesystem::path folder = root;
    if (!relFolder.empty()) {
        auto path = PathOf(relFolder);
        if (!path) return names;
        folder = *path;
    }
    std::error_code ec;
    // A folder that cannot be opened sets ec at once, so the body never runs; an error while
    // stepping ends the list with the names found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        // The strict size test drops a file named just like the extension: for ".json", "a.json"
        // (6 > 5) is kept and ".json" (5 > 5) is not.
        if (name.size() > extension.size() && name.ends_with(extension))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
