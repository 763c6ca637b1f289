#pragma once
// The player's key-value preferences: int32 integers, floats and UTF-8 texts under
// text keys. A key holds one value of one type; setting a value of another type
// replaces it, and reading a key with the wrong type answers the default (the way
// mobile engines' player preferences behave). Reads always come from memory.
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PrefType { Int, Float, String };

// One stored value, as listed by All(); only the field of `type` is meaningful.
struct PrefEntry {
    std::string key;
    PrefType type = PrefType::Int;
    int32_t i = 0;
    float f = 0;
    std::string s;

    bool operator==(const PrefEntry&) const = default;
};

class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;

    virtual int32_t GetInt(std::string_view key, int32_t def = 0) const = 0;
    virtual float GetFloat(std::string_view key, float def = 0) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view def = "") const = 0;

    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // True when the key holds a value of any type.
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Makes every change since the last commit durable in one step. The frame loop
    // calls it at the end of each frame and when the game pauses or quits.
    virtual void Commit() = 0;
    // True when every change up to the last Commit is on the disk (always, for a
    // store that has none). What must not be lost, such as the grant of a paid order,
    // commits and checks this before anything outside the game hears of it.
    virtual bool Saved() const { return true; }
    // Whether a Commit now would try to write: changes wait, or a failed save is being
    // tried again. A run that leaves out idle frames keeps the frames (and so the
    // commits) such a store counts on.
    virtual bool HasPendingCommit() const { return false; }

    // Every stored value, sorted by the bytes of the key (for tools that print them).
    virtual std::vector<PrefEntry> All() const = 0;
};

// Stores `entry` under its key with its type (the way back from All()).
inline void SetEntry(PreferenceStore& store, const PrefEntry& entry) {
    switch (entry.type) {
        case PrefType::Int:
            store.SetInt(entry.key, entry.i);
            break;
        case PrefType::Float:
            store.SetFloat(entry.key, entry.f);
            break;
        case PrefType::String:
            store.SetString(entry.key, entry.s);
            break;
    }
}

}  // namespace engine
