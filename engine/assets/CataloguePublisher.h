#pragma once
// Publishing: turns a folder of built content into the catalogue the client reads.
// Every file is hashed (size and SHA-256) and given a name, keys and type by the rules
// (see KeyRules.h). The output depends only on the files and the rules: entries are
// sorted by file path and nothing time- or machine-dependent is written, so publishing
// the same content twice gives the same bytes.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetEntry.h"
#include "engine/assets/KeyRules.h"

namespace engine {

// The entries for `folder`, sorted by file path. Hidden files and folders (a name that
// starts with '.') and symbolic links are skipped; files no rule matches are left out.
// Nullopt (logged) when the folder cannot be read or a rule cannot give a file its keys.
std::optional<std::vector<AssetEntry>> CollectEntries(const std::filesystem::path& folder,
                                                      const KeyRules& rules);

// The catalogue JSON text for `folder`. An empty `version` becomes "content-" and the
// first 12 hex digits of the SHA-256 of the entries, so the version changes exactly
// when the content does.
std::optional<std::string> PublishCatalogue(const std::filesystem::path& folder,
                                            const KeyRules& rules, std::string version);

// Publishes and writes `outFile` in one step (temporary file, then rename). False
// (logged) on failure, with an older catalogue at `outFile` left as it was.
bool PublishCatalogueTo(const std::filesystem::path& folder, const KeyRules& rules,
                        std::string version, const std::filesystem::path& outFile);

struct PublishOptions {
    std::string version;               // "" as in PublishCatalogue
    std::filesystem::path signingKey;  // an Ed25519 private key (PEM): also write OUT.sig
    bool copyFiles = false;            // also copy every listed file beside OUT
};

// Publishes `folder` as a site a static web server can serve as it is: the catalogue
// at `outFile`, its signature beside it when a key is given, and with `copyFiles`
// each listed file at its listed path under the catalogue's folder (a file whose
// size and time already match is left alone). False (logged) on failure.
bool PublishSite(const std::filesystem::path& folder, const KeyRules& rules,
                 const PublishOptions& options, const std::filesystem::path& outFile);

// The command line `publish FOLDER RULES OUT [VERSION] [--sign KEY] [--files]`, given
// the arguments after "publish". 0 on success, 1 on failure, 2 on a usage error (all
// logged).
int RunPublish(const std::vector<std::string>& args);

}  // namespace engine
