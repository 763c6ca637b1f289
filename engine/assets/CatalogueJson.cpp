#include "engine/assets/CatalogueJson.h"

#include "engine/core/JsonText.h"

#include <fmt/format.h>
#include <simdjson.h>

#include <algorithm>
#include <cctype>

#include "engine/assets/Sha256.h"
#include "engine/storage/SafePath.h"

namespace engine {
namespace {

using simdjson::SUCCESS;

// Reads one entry; on failure `problem` says what is wrong with it.
std::optional<AssetEntry> ReadEntry(simdjson::dom::element element, std::string& problem) {
    AssetEntry entry;
    std::string_view text;
    if (element["name"].get_string().get(text) != SUCCESS || text.empty()) {
        problem = "has no \"name\"";
        return std::nullopt;
    }
    entry.name = std::string(text);
    simdjson::dom::array keys;
    if (element["keys"].get_array().get(keys) != SUCCESS) {
        problem = "has no \"keys\" list";
        return std::nullopt;
    }
    for (auto key : keys) {
        if (key.get_string().get(text) != SUCCESS || text.empty()) {
            problem = "has a key that is not a non-empty text";
            return std::nullopt;
        }
        if (!entry.HasKey(text)) entry.keys.emplace_back(text);
    }
    if (entry.keys.empty()) {
        problem = "has no keys";
        return std::nullopt;
    }
    if (element["file"].get_string().get(text) != SUCCESS) {
        problem = "has no \"file\"";
        return std::nullopt;
    }
    // Checked against an empty root: only the shape of the path matters here.
    if (!ResolveInside({}, text)) {
        problem = fmt::format("has file path '{}' that leaves the source folder", text);
        return std::nullopt;
    }
    entry.file = std::string(text);
    int64_t size = 0;
    if (element["size"].get_int64().get(size) != SUCCESS || size < 0) {
        problem = "has no \"size\" of zero or more bytes";
        return std::nullopt;
    }
    entry.size = size;
    if (element["sha256"].get_string().get(text) != SUCCESS || !IsSha256Hex(text)) {
        problem = "has no \"sha256\" of 64 hex digits";
        return std::nullopt;
    }
    entry.sha256 = std::string(text);
    std::transform(entry.sha256.begin(), entry.sha256.end(), entry.sha256.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto type =
        element["type"].get_string().get(text) == SUCCESS ? AssetTypeFromName(text) : std::nullopt;
    if (!type) {
        problem = "has no \"type\" of image, skeleton, data or audio";
        return std::nullopt;
    }
    entry.type = *type;
    return entry;
}

}  // namespace

CatalogueParse ParseCatalogue(std::string_view json, std::string_view fileName) {
    CatalogueParse out;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (auto error = parser.parse(json.data(), json.size()).get(root); error != SUCCESS) {
        out.error =
            fmt::format("{} is not valid JSON: {}", fileName, simdjson::error_message(error));
        return out;
    }
    CatalogueContents contents;
    std::string_view version;
    if (root["version"].get_string().get(version) == SUCCESS)
        contents.version = std::string(version);
    simdjson::dom::array entries;
    if (root["entries"].get_array().get(entries) != SUCCESS) {
        out.error = fmt::format("{} has no \"entries\" list", fileName);
        return out;
    }
    size_t index = 0;
    for (auto element : entries) {
        std::string problem;
        if (auto entry = ReadEntry(element, problem)) {
            contents.entries.push_back(std::move(*entry));
        } else {
            std::string_view name;
            std::string label = element["name"].get_string().get(name) == SUCCESS
                                    ? fmt::format("entry {} ('{}')", index, name)
                                    : fmt::format("entry {}", index);
            out.warnings.push_back(fmt::format("{}: {} {}; skipped", fileName, label, problem));
        }
        ++index;
    }
    out.contents = std::move(contents);
    return out;
}

std::string CatalogueToJson(const CatalogueContents& contents) {
    std::string out = "{\n  \"version\": " + JsonQuote(contents.version) + ",\n  \"entries\": [";
    for (size_t i = 0; i < contents.entries.size(); ++i) {
        const AssetEntry& e = contents.entries[i];
        std::string keys;
        for (const auto& key : e.keys) keys += (keys.empty() ? "" : ", ") + JsonQuote(key);
        out += fmt::format(
            "{}\n    {{\"name\": {}, \"keys\": [{}], \"file\": {}, \"size\": {}, \"sha256\": {}, "
            "\"type\": {}}}",
            i == 0 ? "" : ",", JsonQuote(e.name), keys, JsonQuote(e.file), e.size,
            JsonQuote(e.sha256), JsonQuote(AssetTypeName(e.type)));
    }
    out += contents.entries.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

}  // namespace engine
