#include "engine/storage/PreferenceSnapshot.h"

#include <bit>
#include <cstdint>

#include "engine/core/StdCompat.h"

namespace engine {
namespace {

bool SameValue(const PrefEntry& a, const PrefEntry& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case PrefType::Int:
            return a.i == b.i;
        case PrefType::Float:
            // Bit for bit, so a NaN counts as unchanged and -0 as changed from 0.
            return std::bit_cast<uint32_t>(a.f) == std::bit_cast<uint32_t>(b.f);
        case PrefType::String:
            return a.s == b.s;
    }
    return false;
}

}  // namespace

void PreferenceSnapshot::Restore(PreferenceStore& store) const {
    // Both lists are sorted by key: one walk finds what was added, changed or deleted.
    const std::vector<PrefEntry> now = store.All();
    auto saved = entries.begin();
    auto current = now.begin();
    while (saved != entries.end() || current != now.end()) {
        if (current == now.end() || (saved != entries.end() && saved->key < current->key)) {
            SetEntry(store, *saved++);  // deleted since
        } else if (saved == entries.end() || current->key < saved->key) {
            store.DeleteKey((current++)->key);  // added since
        } else {
            if (!SameValue(*saved, *current)) SetEntry(store, *saved);
            ++saved;
            ++current;
        }
    }
    store.Commit();
}

}  // namespace engine
