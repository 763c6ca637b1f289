#pragma once
// The catalogue file, as the publisher writes it and the client reads it:
//
//   {"version": "1.0",
//    "entries": [
//      {"name": "beach_sunset", "keys": ["bg", "beach_sunset"],
//       "file": "remote/bg/beach_sunset.png", "size": 48213,
//       "sha256": "9f86d0...", "type": "image"}]}
//
// `file` is relative to the source's root and must stay inside it; `type` is one of
// image, skeleton, data, audio.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetEntry.h"

namespace engine {

struct CatalogueParse {
    std::optional<CatalogueContents> contents;  // none when the file as a whole is unusable
    std::string error;                          // why, when contents is none
    std::vector<std::string> warnings;          // one per skipped entry, naming file and entry
};

// Validates every entry; a bad entry is skipped with a warning and the rest is kept.
// Logs nothing itself (it runs on worker threads): the caller logs the messages.
// `fileName` only names the file in the messages.
CatalogueParse ParseCatalogue(std::string_view json, std::string_view fileName);

// The same format, one entry a line, entries in the given order.
std::string CatalogueToJson(const CatalogueContents& contents);

}  // namespace engine
