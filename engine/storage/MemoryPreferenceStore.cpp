/*
 * Forwards each read and write of a preference to one PreferenceValues member, which holds all the
 * data and goes away with the object. Setters write there directly, without waiting for a Commit.
 */
#include "engine/storage/MemoryPreferenceStore.h"

namespace engine {

int32_t MemoryPreferenceStore::GetInt(std::string_view key, int32_t def) const {
    return values.GetInt(key, def);
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float def) const {
    return values.GetFloat(key, def);
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view def) const {
    return values.GetString(key, def);
}

void MemoryPreferenceStore::SetInt(std::string_view key, int32_t value) {
    values.Set(key, value);
}

void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
    values.Set(key, value);
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    // Copied into an owned string, so the caller's buffer need not outlive the call.
    values.Set(key, std::string(value));
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return values.Has(key);
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    values.Delete(key);
}

void MemoryPreferenceStore::DeleteAll() {
    // commitCount is left as it is, so the count runs on across a wipe.
    values.Clear();
}

std::vector<PrefEntry> MemoryPreferenceStore::All() const {
    return values.All();
}

}  // namespace engine
