#pragma once
// One published asset of the remote catalogue, and the catalogue's whole list.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the bytes are, so the game knows which decoder to hand them to.
enum class AssetType { Image, Skeleton, Data, Audio };

// "image", "skeleton", "data", "audio".
std::string_view AssetTypeName(AssetType type);
std::optional<AssetType> AssetTypeFromName(std::string_view name);

struct AssetEntry {
    std::string name;               // not unique: "beach" may be a background and an effect
    std::vector<std::string> keys;  // the labels loads and downloads select by
    std::string file;               // '/'-separated, relative to the source root
    int64_t size = 0;               // bytes
    std::string sha256;             // 64 lowercase hex digits
    AssetType type = AssetType::Data;

    bool HasKey(std::string_view key) const;
};

struct CatalogueContents {
    std::string version;
    std::vector<AssetEntry> entries;
};

}  // namespace engine
