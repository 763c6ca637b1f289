#include "engine/assets/CataloguePublisher.h"

#include <algorithm>

#include "engine/assets/CatalogueJson.h"
#include "engine/assets/Sha256.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SafePath.h"

namespace engine {
namespace {

bool IsHidden(const std::filesystem::path& relative) {
    for (const auto& part : relative)
        if (part.string().starts_with(".")) return true;
    return false;
}

// Relative '/'-separated paths of the regular files under `folder`, sorted by bytes.
std::optional<std::vector<std::string>> ListFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        LogError("Publish: {} is not a folder", folder.string());
        return std::nullopt;
    }
    std::vector<std::string> files;
    std::filesystem::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const auto relative = it->path().lexically_relative(folder);
        if (IsHidden(relative)) {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
        files.push_back(relative.generic_string());
    }
    if (ec) {
        LogError("Publish: cannot read {}: {}", folder.string(), ec.message());
        return std::nullopt;
    }
    std::sort(files.begin(), files.end());
    return files;
}

const KeyRule* FirstMatch(const KeyRules& rules, std::string_view path) {
    for (const auto& rule : rules.rules)
        if (GlobMatch(rule.match, path)) return &rule;
    return nullptr;
}

}  // namespace

std::optional<std::vector<AssetEntry>> CollectEntries(const std::filesystem::path& folder,
                                                      const KeyRules& rules) {
    auto files = ListFiles(folder);
    if (!files) return std::nullopt;
    std::vector<AssetEntry> entries;
    for (const auto& file : *files) {
        const KeyRule* rule = FirstMatch(rules, file);
        if (!rule) continue;
        // The client refuses such paths, so publishing one would ship a dead entry.
        if (!ResolveInside(folder, file)) {
            LogWarning("Publish: {} has a name the catalogue cannot list; skipped", file);
            continue;
        }
        std::string error;
        auto output = ApplyRule(*rule, file, error);
        if (!output) {
            LogError("Publish: {}", error);
            return std::nullopt;
        }
        std::error_code ec;
        const auto size = std::filesystem::file_size(folder / file, ec);
        auto hash = ec ? std::nullopt : Sha256OfFile(folder / file);
        if (!hash) {
            LogError("Publish: cannot read {}", (folder / file).string());
            return std::nullopt;
        }
        entries.push_back({std::move(output->name), std::move(output->keys), file,
                           static_cast<int64_t>(size), std::move(*hash), rule->type});
    }
    return entries;
}

std::optional<std::string> PublishCatalogue(const std::filesystem::path& folder,
                                            const KeyRules& rules, std::string version) {
    auto entries = CollectEntries(folder, rules);
    if (!entries) return std::nullopt;
    CatalogueContents contents{"", std::move(*entries)};
    if (version.empty()) version = "content-" + Sha256Hex(CatalogueToJson(contents)).substr(0, 12);
    contents.version = std::move(version);
    return CatalogueToJson(contents);
}

bool PublishCatalogueTo(const std::filesystem::path& folder, const KeyRules& rules,
                        std::string version, const std::filesystem::path& outFile) {
    auto text = PublishCatalogue(folder, rules, std::move(version));
    if (!text) return false;
    const auto absolute = std::filesystem::absolute(outFile);
    // DataFolder writes through a temporary file and a rename, as a catalogue should be
    // replaced: a client never reads half of one.
    return DataFolder(absolute.parent_path()).WriteAllText(absolute.filename().string(), *text);
}

int RunPublish(const std::vector<std::string>& args) {
    if (args.size() < 3 || args.size() > 4) {
        LogError("usage: publish FOLDER RULES OUT [VERSION]");
        return 2;
    }
    const std::filesystem::path rulesFile = args[1];
    auto rulesText = DataFolder(std::filesystem::absolute(rulesFile).parent_path())
                         .ReadAllText(rulesFile.filename().string());
    if (!rulesText) {
        LogError("Publish: cannot read the rules file {}", rulesFile.string());
        return 1;
    }
    auto rules = ParseKeyRules(*rulesText, rulesFile.string());
    if (!rules) return 1;
    if (!PublishCatalogueTo(args[0], *rules, args.size() == 4 ? args[3] : "", args[2])) return 1;
    LogInfo("Publish: wrote {}", args[2]);
    return 0;
}

}  // namespace engine
