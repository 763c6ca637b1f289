#pragma once
// One asset a load handed out. The bytes are shared: every handle that loaded the same
// entry sees the same copy, and the catalogue drops its reference when the last handle
// is released. Copying a LoadedAsset keeps the bytes alive for as long as the copy lives.
//
// Decoding is the caller's: text and JSON data read Text(); pictures go to the renderer
// as bytes plus name (the SDL layer makes a texture from memory, and PNG/JPEG are told
// apart by their contents, not by the file name); skeletons are JSON text for the
// skeleton runtime; sounds are bytes for the audio backend.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetEntry.h"

namespace engine {

struct LoadedAsset {
    std::string name;
    std::vector<std::string> keys;
    AssetType type = AssetType::Data;
    std::string file;  // the path the catalogue lists (its extension hints at the format)
    std::shared_ptr<const std::string> bytes;

    // The bytes; empty when there are none.
    std::string_view Bytes() const;
    // The bytes as UTF-8 text, without the byte-order mark some editors write.
    std::string_view Text() const;
};

}  // namespace engine
