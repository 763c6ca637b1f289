#pragma once
// An authored text file from the content folder (chapter scripts, tables).
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/ContentFolder.h"

namespace engine {

struct TextAsset {
    std::string name;  // the file name without its extension ("chapter1" for "books/chapter1.txt")
    std::string text;
};

// Loads rel as text; nullopt when it is missing or refused (the folder logs refusals).
std::optional<TextAsset> LoadTextAsset(const ContentFolder& folder, std::string_view rel);

}  // namespace engine
