/*
 * Converts asset types to and from their catalogue names and tests an entry for a key, comparing
 * exact, case-sensitive text.
 */
#include "engine/assets/AssetEntry.h"

#include <algorithm>

namespace engine {

std::string_view AssetTypeName(AssetType type) {
    switch (type) {
        case AssetType::Image:
            return "image";
        case AssetType::Skeleton:
            return "skeleton";
        case AssetType::Data:
            return "data";
        case AssetType::Audio:
            return "audio";
    }
    return "data";
}

std::optional<AssetType> AssetTypeFromName(std::string_view name) {
    // Reverses AssetTypeName by trying each listed type, so a type left out of this list is never
    // recognised by name.
    for (AssetType t : {AssetType::Image, AssetType::Skeleton, AssetType::Data, AssetType::Audio})
        if (AssetTypeName(t) == name) return t;
    return std::nullopt;
}

bool AssetEntry::HasKey(std::string_view key) const {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace engine
