#pragma once
// The progress and outcome of one DownloadDependencies call. Progress counters are
// written by the downloading worker and read on the main thread; the outcome is set on
// the main thread when the download ends. Letting go of the handle does not cancel
// the download.
//
//   DownloadHandle d = catalogue.DownloadDependencies(keys, MergeMode::Union);
//   while (!d.IsDone()) { bar.value = d.PercentComplete(); co_await NextFrame(); }
//   if (!d.Succeeded()) LogError("{}", d.Error());
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include "engine/core/StdCompat.h"

#include "engine/core/Task.h"
#include "engine/net/HttpClient.h"

namespace engine {

namespace detail {
struct DownloadState {
    std::atomic<int64_t> downloaded{0};
    std::atomic<int64_t> total{0};
    bool done = false;
    bool succeeded = false;
    std::string error;
    TransferFailure failure = TransferFailure::None;
    TaskSource<bool> completion;
};
}  // namespace detail

class DownloadHandle {
  public:
    DownloadHandle() = default;

    bool IsValid() const { return static_cast<bool>(state); }
    // 0..1: downloaded bytes over the bytes that were missing; 1 once it succeeded,
    // also when nothing was missing.
    float PercentComplete() const;
    int64_t DownloadedBytes() const { return state ? state->downloaded.load() : 0; }
    // Bytes that were missing when the download began; 0 until they are counted.
    int64_t TotalBytes() const { return state ? state->total.load() : 0; }
    bool IsDone() const { return !state || state->done; }
    bool Succeeded() const { return state && state->done && state->succeeded; }
    // Why it failed, naming the entry; empty otherwise.
    std::string Error() const { return state ? state->error : std::string(); }
    // The kind of that failure; None otherwise.
    TransferFailure Failure() const { return state ? state->failure : TransferFailure::None; }
    // Completes on the main thread with Succeeded() when the download ends.
    Task<bool> Completion() const;

    bool await_ready() const { return IsDone(); }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrent(h, {WaitKind::Event, 0, 0, [s = state] { return s->done; }});
    }
    bool await_resume() const noexcept { return Succeeded(); }

  private:
    friend class AssetCatalogue;
    explicit DownloadHandle(std::shared_ptr<detail::DownloadState> s) : state(std::move(s)) {}
    std::shared_ptr<detail::DownloadState> state;
};

}  // namespace engine
