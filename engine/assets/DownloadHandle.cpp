/*
 * Reads the shared download state as a progress fraction and an awaitable outcome; a handle
 * without state gives 0 and false.
 */
#include "engine/assets/DownloadHandle.h"

#include <algorithm>

namespace engine {

float DownloadHandle::PercentComplete() const {
    if (!state) return 0;
    if (state->done && state->succeeded) return 1;
    const int64_t total = state->total.load();
    // The total is 0 until counted, and must not be divided by.
    if (total <= 0) return 0;
    return std::min(1.0f, static_cast<float>(static_cast<double>(state->downloaded.load()) /
                                             static_cast<double>(total)));
}

Task<bool> DownloadHandle::Completion() const {
    if (!state) return CompletedTask(false);
    return state->completion.GetTask();
}

}  // namespace engine
