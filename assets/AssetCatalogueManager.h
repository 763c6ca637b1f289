#pragma once
// Owns the game's one remote asset catalogue (character templates, backgrounds, effect
// pictures, phone icons) for as long as the game runs. It lives with the managers of
// the start-up scene and reads the published catalogue from the content folder, the
// source the offline game ships with; the catalogues of figures and pictures load
// through it.
//
// The catalogue keeps its download cache in the data folder. Headless tools and tests
// that run without a data folder get a private temporary one, removed with this
// manager, so the same loads work there too.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Singleton.h"
#include "engine/core/Task.h"

namespace engine {
class DataFolder;
}

class AssetCatalogueManager : public engine::PersistentSingleton<AssetCatalogueManager> {
  public:
    AssetCatalogueManager();
    ~AssetCatalogueManager() override;

    // Editor field: the published catalogue's path inside the content folder.
    std::string catalogueFile = "catalogue.json";

    // Null until Awake, and when there is no content folder or no published catalogue.
    engine::AssetCatalogue* Catalogue() const { return catalogue.get(); }
    // Completes once the catalogue has read its entry list: true when loads can start.
    engine::Task<bool> Ready() const { return ready; }

    // The live manager's catalogue once it is ready; null (without waiting) when there
    // is no manager. Routines: `auto* c = co_await AssetCatalogueManager::WhenReady();`
    static engine::Task<engine::AssetCatalogue*> WhenReady();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    std::unique_ptr<engine::AssetCatalogue> catalogue;
    std::unique_ptr<engine::DataFolder> privateData;
    engine::Task<bool> ready;
};
