#pragma once
// Owns the game's one remote asset catalogue (character templates, backgrounds, effect
// pictures, phone icons, the remote data object) for as long as the game runs. It
// lives with the managers of the start-up scene; the catalogues of figures and
// pictures load through it.
//
// Where the catalogue comes from: with a content address (contentUrl), a web server
// or CDN, and the catalogue must be signed by the key the game carries
// (cataloguePublicKey) or nothing of it is used. Without one, the content folder
// (tools, tests and a game started without remote content).
//
// The catalogue keeps its download cache in the data folder. Headless tools and tests
// that run without a data folder get a private temporary one, removed with this
// manager, so the same loads work there too.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Singleton.h"
#include "engine/core/Task.h"
#include "engine/net/HttpClient.h"

namespace engine {
class DataFolder;
}

class AssetCatalogueManager : public engine::PersistentSingleton<AssetCatalogueManager> {
  public:
    AssetCatalogueManager();
    ~AssetCatalogueManager() override;

    // Set by the application before the start-up scene: the remote content's base
    // address (http:// or https://; "" reads the content folder) and the PEM public
    // key its catalogue's signature must verify with.
    static std::string contentUrl;
    static std::string cataloguePublicKey;
    // How the remote content is fetched: connections, retries, the stall time.
    static inline engine::HttpOptions httpOptions;
    // The application serves the content itself on this machine (the desktop game
    // without a content address): downloading needs no network then.
    static inline bool servedOnThisDevice = false;

    // Editor field: the published catalogue's path inside the content folder or below
    // the content address.
    std::string catalogueFile = "catalogue.json";

    // Null until Awake, and when there is no content folder or no published catalogue.
    engine::AssetCatalogue* Catalogue() const { return catalogue.get(); }
    // Completes once the catalogue has read its entry list: true when loads can start.
    engine::Task<bool> Ready() const { return ready; }

    // Why the catalogue could not be read (logged too); empty while it is fine.
    std::string Error() const;
    // Reads the catalogue again when the last try failed (a server that was down, a
    // connection that was lost); otherwise the task of the try that holds. Completes
    // true once loads can start.
    engine::Task<bool> Reconnect();

    // The live manager's catalogue once it is ready; null (without waiting) when there
    // is no manager. Routines: `auto* c = co_await AssetCatalogueManager::WhenReady();`
    static engine::Task<engine::AssetCatalogue*> WhenReady();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Task<bool> StartInitialize();

    std::unique_ptr<engine::AssetCatalogue> catalogue;
    std::shared_ptr<engine::AssetSource> source;
    std::optional<std::string> publicKey;  // when the source is remote
    std::string setupError;
    std::unique_ptr<engine::DataFolder> privateData;
    engine::Task<bool> ready;
};
