#pragma once
// The waits every transport of HttpClient.h shares: a cancel flag, the retry backoff
// and a sleep that a cancel ends early.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/net/HttpClient.h"

namespace engine::http {

inline bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load();
}

// The wait before try number `tries` + 1: the first delay, doubling with each try.
inline double RetryDelay(const HttpOptions& options, int tries) {
    return options.firstRetryDelay * std::pow(2.0, std::max(0, tries - 1));
}

// Sleeps in short slices so a cancel is seen quickly.
inline void WaitFor(double seconds, const std::atomic<bool>* cancel) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(seconds));
    while (Clock::now() < until && !Cancelled(cancel))
        std::this_thread::sleep_for(
            std::min<Clock::duration>(std::chrono::milliseconds(20), until - Clock::now()));
}

}  // namespace engine::http
