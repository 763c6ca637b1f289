#include "engine/assets/LoadHandle.h"

namespace engine {

const detail::LoadSlot* LoadHandle::Slot() const {
    auto t = table.lock();
    if (!t || index >= t->slots.size()) return nullptr;
    const auto& slot = t->slots[index];
    // The table outlives this call only while the catalogue does; the catalogue and its
    // handles are used on the main thread alone, so the pointer stays good for the caller.
    return slot.live && slot.generation == generation ? &slot : nullptr;
}

LoadStatus LoadHandle::Status() const {
    const auto* slot = Slot();
    return slot ? slot->status : LoadStatus::None;
}

std::vector<LoadedAsset> LoadHandle::Result() const {
    const auto* slot = Slot();
    if (!slot || slot->status != LoadStatus::Succeeded) return {};
    return slot->result;
}

std::string LoadHandle::Error() const {
    const auto* slot = Slot();
    return slot ? slot->error : std::string();
}

}  // namespace engine
