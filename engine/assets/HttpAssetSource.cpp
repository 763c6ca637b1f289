/*
 * Turns catalogue paths into addresses under one base and passes them to the HTTP client. Fetch
 * gets a single file into memory and reports no progress, while FetchFiles hands over a whole
 * batch with its checks, progress and cancel flag.
 */
#include "engine/assets/HttpAssetSource.h"

#include "engine/storage/SafePath.h"

namespace engine {

HttpAssetSource::HttpAssetSource(std::string base, HttpOptions o)
    : baseUrl(std::move(base)), options(o) {
    // Gives the base one form whether or not the caller ended it with a slash; an empty base stays
    // empty.
    if (!baseUrl.empty() && baseUrl.back() != '/') baseUrl += '/';
}

FetchResult HttpAssetSource::Fetch(std::string_view relativePath, const FetchProgress&) const {
    FetchResult result;
    // There is no local root here, so the call serves to test the path itself, before any request
    // is made.
    if (!ResolveInside({}, relativePath)) {
        result.error = fmt::format("refused path outside the content address: {}", relativePath);
        result.failure = TransferFailure::Refused;
        return result;
    }
    HttpResult got = HttpGet(JoinUrl(baseUrl, relativePath), options, stopped.get());
    result.bytes = std::move(got.bytes);
    result.error = std::move(got.error);
    result.failure = got.failure;
    return result;
}

std::vector<TransferOutcome> HttpAssetSource::FetchFiles(const std::vector<FileRequest>& files,
                                                         const TransferCheck& check,
                                                         const TransferProgress& progress,
                                                         const std::atomic<bool>& cancel) const {
    std::vector<FileTransfer> transfers;
    transfers.reserve(files.size());
    for (const auto& file : files)
        transfers.push_back({JoinUrl(baseUrl, file.relativePath), file.partial, file.size});
    return HttpDownloadFiles(transfers, options, check, progress, &cancel);
}

}  // namespace engine
