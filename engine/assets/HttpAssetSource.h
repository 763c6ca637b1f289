#pragma once
// Serves the catalogue from a web server or CDN: every file is fetched from the base
// address plus the path the catalogue lists ("https://cdn.example.com/story/" +
// "remote/bg/cafe.png"). Downloads go several files at once and resume what an
// interrupted try left (see HttpClient.h).
#include <atomic>
#include <memory>
#include <string>

#include "engine/assets/AssetSource.h"
#include "engine/net/HttpClient.h"

namespace engine {

class HttpAssetSource : public AssetSource {
  public:
    // Only http:// and https:// addresses are used: any other one fails every fetch.
    explicit HttpAssetSource(std::string baseUrl, HttpOptions options = {});

    FetchResult Fetch(std::string_view relativePath, const FetchProgress& progress) const override;
    std::vector<TransferOutcome> FetchFiles(const std::vector<FileRequest>& files,
                                            const TransferCheck& check,
                                            const TransferProgress& progress,
                                            const std::atomic<bool>& cancel) const override;
    void Shutdown() override { stopped->store(true); }
    std::string Describe() const override { return baseUrl; }

    const std::string& BaseUrl() const { return baseUrl; }
    const HttpOptions& Options() const { return options; }

  private:
    std::string baseUrl;
    HttpOptions options;
    std::shared_ptr<std::atomic<bool>> stopped = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace engine
