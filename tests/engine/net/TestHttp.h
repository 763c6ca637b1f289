#pragma once
// Shared by the tests that talk to a server on 127.0.0.1.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>

#include "engine/net/HttpClient.h"

namespace enginetest {

// Short delays and a quick stall verdict keep the failing cases fast.
inline engine::HttpOptions TestHttpOptions() {
    engine::HttpOptions options;
    options.retries = 2;
    options.firstRetryDelay = 0.05;
    options.stallSeconds = 1;
    options.connectTimeoutSeconds = 5;
    return options;
}

// Until the client has written `bytes` to the file (it writes them as they arrive).
inline void WaitForBytesOnDisk(const std::filesystem::path& file, int64_t bytes) {
    for (;;) {
        std::error_code ec;
        auto size = std::filesystem::file_size(file, ec);
        if (!ec && static_cast<int64_t>(size) >= bytes) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace enginetest
