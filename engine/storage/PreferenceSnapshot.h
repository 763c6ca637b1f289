#pragma once
// What a preference store held at one moment, to undo a step that failed half-way
// (a chapter that could not start) without touching anything the step left alone.
#include <vector>

#include "engine/storage/PreferenceStore.h"

namespace engine {

class PreferenceSnapshot {
  public:
    explicit PreferenceSnapshot(const PreferenceStore& store) : entries(store.All()) {}

    // Sets back every key whose value differs from the snapshot, deletes the keys
    // added since and commits. Keys that did not change are not written, so a value
    // that reached the file some other way is never erased.
    void Restore(PreferenceStore& store) const;

  private:
    std::vector<PrefEntry> entries;  // sorted by key, as All() lists them
};

}  // namespace engine
