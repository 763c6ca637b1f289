/*
 * Turns catalogue JSON into entries and writes entries back as JSON. ParseCatalogue fails as a
 * whole when the text is not valid JSON or lacks an entries list; a single bad entry costs only
 * itself, as ReadEntry rejects it and a warning is recorded. CatalogueToJson writes the same field
 * names that the parser looks for and does no checks of its own.
 */
#include "engine/assets/CatalogueJson.h"

#include "engine/core/JsonText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/assets/Sha256.h"
#include "engine/core/JsonReader.h"
#include "engine/storage/SafePath.h"

namespace engine {
namespace {

// Reads one entry; on failure `problem` says what is wrong with it.
std::optional<AssetEntry> ReadEntry(JsonValue element, std::string& problem) {
    // The problem text is a phrase without a subject, because ParseCatalogue puts the label in
    // front of it: "entry 3 ('beach') has no keys; skipped".
    AssetEntry entry;
    auto name = element["name"].Text();
    if (!name || name->empty()) {
        problem = "has no \"name\"";
        return std::nullopt;
    }
    entry.name = std::string(*name);
    auto keys = element["keys"].Array();
    if (!keys) {
        problem = "has no \"keys\" list";
        return std::nullopt;
    }
    for (JsonValue key : *keys) {
        auto text = key.Text();
        if (!text || text->empty()) {
            problem = "has a key that is not a non-empty text";
            return std::nullopt;
        }
        // Repeated keys collapse: ["a", "b", "a"] gives a and b, in first-seen order.
        if (!entry.HasKey(*text)) entry.keys.emplace_back(*text);
    }
    if (entry.keys.empty()) {
        problem = "has no keys";
        return std::nullopt;
    }
    auto file = element["file"].Text();
    if (!file) {
        problem = "has no \"file\"";
        return std::nullopt;
    }
    // Checked against an empty root: only the shape of the path matters here.
    if (!ResolveInside({}, *file)) {
        problem = fmt::format("has file path '{}' that leaves the source folder", *file);
        return std::nullopt;
    }
    entry.file = std::string(*file);
    auto size = element["size"].Int64();
    if (!size || *size < 0) {
        problem = "has no \"size\" of zero or more bytes";
        return std::nullopt;
    }
    entry.size = *size;
    auto sha256 = element["sha256"].Text();
    if (!sha256 || !IsSha256Hex(*sha256)) {
        problem = "has no \"sha256\" of 64 hex digits";
        return std::nullopt;
    }
    entry.sha256 = std::string(*sha256);
    // Lowercasing gives a hash a single spelling, so entries that share a file compare equal as
    // text. The unsigned char parameter matters: std::tolower is undefined for negative char
    // values other than EOF.
    std::transform(entry.sha256.begin(), entry.sha256.end(), entry.sha256.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto typeName = element["type"].Text();
    auto type = typeName ? AssetTypeFromName(*typeName) : std::nullopt;
    // A missing type and an unknown one are refused alike; neither falls back to the Data default
    // of AssetEntry.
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
    JsonDocument document;
    if (!document.Parse(json)) {
        out.error = fmt::format("{} is not valid JSON: {}", fileName, document.Error());
        return out;
    }
    JsonValue root = document.Root();
    CatalogueContents contents;
    // A missing version is not an error; the text just stays empty.
    if (auto version = root["version"].Text()) contents.version = std::string(*version);
    auto entries = root["entries"].Array();
    if (!entries) {
        out.error = fmt::format("{} has no \"entries\" list", fileName);
        return out;
    }
    size_t index = 0;
    for (JsonValue element : *entries) {
        std::string problem;
        if (auto entry = ReadEntry(element, problem)) {
            contents.entries.push_back(std::move(*entry));
        } else {
            auto name = element["name"].Text();
            std::string label = name ? fmt::format("entry {} ('{}')", index, *name)
                                     : fmt::format("entry {}", index);
            out.warnings.push_back(fmt::format("{}: {} {}; skipped", fileName, label, problem));
        }
        // Skipped entries count too, so a warning gives the position in the file: when entry 1 is
        // bad, the next one is still called entry 2, though it lands at contents.entries[1].
        ++index;
    }
    // Assigned only at the end, so both early returns leave the contents unset beside the error.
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
    // An empty list closes at once as []; otherwise the bracket gets its own line.
    out += contents.entries.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

}  // namespace engine
