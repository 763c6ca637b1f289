#pragma once
// Serves the catalogue from a folder: the game's built content folder stands in for the
// remote server, so the whole download flow runs offline on one machine.
#include <filesystem>

#include "engine/assets/AssetSource.h"

namespace engine {

class FolderAssetSource : public AssetSource {
  public:
    explicit FolderAssetSource(std::filesystem::path root);

    // Refuses paths that would leave the folder (see ResolveInside).
    FetchResult Fetch(std::string_view relativePath, const FetchProgress& progress) const override;
    bool IsLocal() const override { return true; }
    std::string Describe() const override;

    const std::filesystem::path& Root() const { return root; }

  private:
    std::filesystem::path root;
};

}  // namespace engine
