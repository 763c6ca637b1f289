#include "engine/storage/SafePath.h"

namespace engine {

std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root,
                                                   std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return std::nullopt;
    // A backslash is a separator on Windows and never part of our names; NUL would
    // cut the path short in every C call below us.
    if (relative.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos)
        return std::nullopt;
    std::filesystem::path out = root;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        std::string_view segment = relative.substr(start, end - start);
        // "." and empty segments are harmless on their own but never appear in a
        // real name, so refusing them keeps the rule short and the check obvious.
        if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
        out /= std::filesystem::path(segment);
        start = end + 1;
    }
    return out;
}

}  // namespace engine
