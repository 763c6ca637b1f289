#pragma once
// A checked reference to one load of the asset catalogue. The catalogue owns the load
// until AssetCatalogue::Release gives it back; the handle names it by slot and
// generation, so a released (or default) handle is simply invalid: it reports no
// status and no result, and never points at freed data.
//
//   LoadHandle h = catalogue.LoadAssets({"beach", "bg"});
//   co_await h;                       // inside a routine
//   if (h.Succeeded()) show(h.Result().front());
//   catalogue.Release(h);
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "engine/core/StdCompat.h"

#include "engine/assets/LoadedAsset.h"
#include "engine/core/Routine.h"

namespace engine {

enum class LoadStatus { None, Succeeded, Failed };

namespace detail {
// The catalogue's bookkeeping for its loads (main thread only).
struct LoadSlot {
    uint32_t generation = 1;
    bool live = false;
    LoadStatus status = LoadStatus::None;
    std::vector<int32_t> entries;  // catalogue entries this load holds a reference on
    int pending = 0;               // entries still being read
    std::vector<LoadedAsset> result;
    std::string error;
};
struct LoadTable {
    std::vector<LoadSlot> slots;
    std::vector<uint32_t> freeSlots;
};
}  // namespace detail

class LoadHandle {
  public:
    LoadHandle() = default;

    // False for a default handle, after Release, and once its catalogue is gone.
    bool IsValid() const { return Slot() != nullptr; }
    // None while loading (and for an invalid handle).
    LoadStatus Status() const;
    // Done when it finished either way; an invalid handle counts as done (nothing to wait for).
    bool IsDone() const { return Status() != LoadStatus::None || !IsValid(); }
    bool Succeeded() const { return Status() == LoadStatus::Succeeded; }
    // The loaded assets in catalogue order; empty unless the load succeeded.
    std::vector<LoadedAsset> Result() const;
    // Why the load failed; empty otherwise.
    std::string Error() const;

    // Awaiting a handle in a routine waits until it is done.
    bool await_ready() const { return IsDone(); }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrent(h,
                               {WaitKind::Event, 0, 0, [self = *this] { return self.IsDone(); }});
    }
    void await_resume() const noexcept {}

  private:
    friend class AssetCatalogue;
    LoadHandle(std::weak_ptr<detail::LoadTable> t, uint32_t i, uint32_t g)
        : table(std::move(t)), index(i), generation(g) {}
    const detail::LoadSlot* Slot() const;

    std::weak_ptr<detail::LoadTable> table;
    uint32_t index = 0;
    uint32_t generation = 0;
};

}  // namespace engine
