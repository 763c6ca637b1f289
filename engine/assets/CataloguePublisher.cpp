/*
 * Walks a folder of content, turns the files that rules match into catalogue entries and writes
 * them out as JSON, optionally with a signature and copies of the files. RunPublish parses the
 * command line and hands over to PublishSite, which takes its entries from CollectEntries and its
 * text from CatalogueText; PublishCatalogue stops at the text and writes nothing. Failures travel
 * back as nullopt or false, and RunPublish turns them into exit codes. PublishSite orders its
 * steps so that the catalogue itself is written last.
 */
#include "engine/assets/CataloguePublisher.h"

#include <algorithm>

#include "engine/assets/CatalogueJson.h"
#include "engine/assets/CatalogueSignature.h"
#include "engine/assets/Sha256.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SafePath.h"

namespace engine {
namespace {

// Tests each component, so a file under a hidden folder counts too: "bg/.cache/a.png" is hidden
// because of ".cache".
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
    // With an error code given, a folder that cannot be opened sets `ec` instead of throwing, and
    // the loop below is never entered.
    std::filesystem::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const auto relative = it->path().lexically_relative(folder);
        if (IsHidden(relative)) {
            // Without this the walk would still descend into the hidden folder and test everything
            // in it.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
        files.push_back(relative.generic_string());
    }
    // A failed step ends the loop early, so the list may be partial here; it is dropped rather
    // than published with files missing.
    if (ec) {
        LogError("Publish: cannot read {}: {}", folder.string(), ec.message());
        return std::nullopt;
    }
    // Directory order differs between file systems, and sorting makes the output repeatable. Bytes
    // decide: "bg.png" comes before "bg/a.png", since '.' is 46 and '/' is 47.
    std::sort(files.begin(), files.end());
    return files;
}

// The order of the rules matters: the first match wins, so a narrow pattern has to stand before a
// broad one that also covers it. The result points into `rules`, which must outlive it.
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
        // Unlike a name that cannot be listed, a rule that fails on a file ends the whole run, so
        // no catalogue comes out with that entry silently absent.
        if (!output) {
            LogError("Publish: {}", error);
            return std::nullopt;
        }
        std::error_code ec;
        const auto size = std::filesystem::file_size(folder / file, ec);
        // A failed size lookup skips the hashing and ends in the same error as a failed hash.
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

namespace {

// The catalogue's text; an empty version is made from the entries (see the header).
std::string CatalogueText(std::vector<AssetEntry> entries, std::string version) {
    // The version is still empty while the text is hashed, so the derived version depends on the
    // entries alone. The result is "content-" plus 12 hex digits, 20 characters in all.
    CatalogueContents contents{"", std::move(entries)};
    if (version.empty()) version = "content-" + Sha256Hex(CatalogueToJson(contents)).substr(0, 12);
    contents.version = std::move(version);
    return CatalogueToJson(contents);
}

}  // namespace

std::optional<std::string> PublishCatalogue(const std::filesystem::path& folder,
                                            const KeyRules& rules, std::string version) {
    auto entries = CollectEntries(folder, rules);
    if (!entries) return std::nullopt;
    return CatalogueText(std::move(*entries), std::move(version));
}

bool PublishCatalogueTo(const std::filesystem::path& folder, const KeyRules& rules,
                        std::string version, const std::filesystem::path& outFile) {
    // No signing key and no file copies: this writes just the catalogue.
    return PublishSite(folder, rules, {std::move(version), {}, false}, outFile);
}

namespace {

// Copies the file unless the copy there has its size and time already; through a
// temporary name, so a server never hands out half of one.
bool CopyIfChanged(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(from, ec);
    const auto size = std::filesystem::file_size(from, ec);
    // An unreadable source is a failure, checked before anything at the destination is touched.
    if (ec) return false;
    // Kept apart from `ec` because a missing destination is the normal case on a first publish and
    // must lead to a copy, not to a failure.
    std::error_code there;
    if (std::filesystem::file_size(to, there) == size && !there &&
        std::filesystem::last_write_time(to, there) == time && !there)
        return true;
    std::filesystem::create_directories(to.parent_path(), ec);
    // The temporary file sits in the destination's own folder, so the rename stays within one
    // directory.
    const auto temp = to.string() + ".publishing";
    std::filesystem::copy_file(from, temp, std::filesystem::copy_options::overwrite_existing, ec);
    // The copy takes the source's time, which is what the check above compares on the next run;
    // with a fresh time every file would be copied again.
    if (!ec) std::filesystem::last_write_time(temp, time, ec);
    if (!ec) std::filesystem::rename(temp, to, ec);
    // Uses the other error code, so that a successful removal does not clear the failure returned
    // below.
    if (ec) std::filesystem::remove(temp, there);
    return !ec;
}

}  // namespace

bool PublishSite(const std::filesystem::path& folder, const KeyRules& rules,
                 const PublishOptions& options, const std::filesystem::path& outFile) {
    // Made absolute first, since a bare "catalogue.json" has an empty parent path and would leave
    // no folder to write into.
    const auto absolute = std::filesystem::absolute(outFile);
    const auto site = absolute.parent_path();
    std::optional<std::string> key;
    // The key is read before the folder is walked, so a wrong key path fails at once instead of
    // after hashing all the content.
    if (!options.signingKey.empty()) {
        key = DataFolder(std::filesystem::absolute(options.signingKey).parent_path())
                  .ReadAllText(options.signingKey.filename().string());
        if (!key) {
            LogError("Publish: cannot read the signing key {}", options.signingKey.string());
            return false;
        }
    }
    auto entries = CollectEntries(folder, rules);
    if (!entries) return false;
    if (options.copyFiles) {
        std::error_code ec;
        // When the output folder does not exist yet this gives false, and the publish goes on;
        // CopyIfChanged creates the folders it needs.
        if (std::filesystem::equivalent(folder, site, ec)) {
            LogError("Publish: --files needs a catalogue outside the published folder {}",
                     folder.string());
            return false;
        }
        // Files go out before the catalogue that lists them, and the first failed copy stops the
        // run before a new catalogue is written.
        for (const auto& e : *entries) {
            if (CopyIfChanged(folder / e.file, site / e.file)) continue;
            LogError("Publish: cannot copy {} to {}", (folder / e.file).string(),
                     (site / e.file).string());
            return false;
        }
    }
    const std::string text = CatalogueText(std::move(*entries), options.version);
    // DataFolder writes through a temporary file and a rename, as a catalogue should be
    // replaced: a client never reads half of one.
    const DataFolder out(site);
    const std::string name = absolute.filename().string();
    // The signature is made over `text`, the same string that is written below; any change to the
    // text after this point would invalidate it.
    if (key) {
        std::string error;
        auto signature = SignCatalogue(text, *key, error);
        if (!signature) {
            LogError("Publish: cannot sign with {}: {}", options.signingKey.string(), error);
            return false;
        }
        if (!out.WriteAllText(SignatureFileFor(name), *signature)) return false;
    }
    return out.WriteAllText(name, text);
}

int RunPublish(const std::vector<std::string>& args) {
    std::vector<std::string> positional;
    PublishOptions options;
    bool unknown = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // "--sign" takes the next argument as its value. As the last argument it has none, falls
        // through to the "--" test and counts as unknown.
        if (args[i] == "--sign" && i + 1 < args.size())
            options.signingKey = args[++i];
        else if (args[i] == "--files")
            options.copyFiles = true;
        else if (args[i].starts_with("--"))
            unknown = true;
        else
            positional.push_back(args[i]);
    }
    // Options may stand anywhere among the positional arguments: "content rules.json out.json 1.2
    // --files" leaves four of them, the last being the version.
    if (unknown || positional.size() < 3 || positional.size() > 4) {
        LogError("usage: publish FOLDER RULES OUT [VERSION] [--sign KEY] [--files]");
        return 2;
    }
    const std::filesystem::path rulesFile = positional[1];
    auto rulesText = DataFolder(std::filesystem::absolute(rulesFile).parent_path())
                         .ReadAllText(rulesFile.filename().string());
    if (!rulesText) {
        LogError("Publish: cannot read the rules file {}", rulesFile.string());
        return 1;
    }
    auto rules = ParseKeyRules(*rulesText, rulesFile.string());
    if (!rules) return 1;
    if (positional.size() == 4) options.version = positional[3];
    if (!PublishSite(positional[0], *rules, options, positional[2])) return 1;
    LogInfo("Publish: wrote {}", positional[2]);
    return 0;
}

}  // namespace engine
