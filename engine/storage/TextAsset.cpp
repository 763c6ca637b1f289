/*
 * Reads a file through the content folder and names the result after the path's last part.
 */
#include "engine/storage/TextAsset.h"

#include <filesystem>

namespace engine {

std::optional<TextAsset> LoadTextAsset(const ContentFolder& folder, std::string_view rel) {
    auto text = folder.ReadText(rel);
    if (!text) return std::nullopt;
    return TextAsset{std::filesystem::path(rel).stem().string(), std::move(*text)};
}

}  // namespace engine
