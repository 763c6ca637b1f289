/*
 * Keeps typed values in one ordered map and tells the caller whether a write altered it. The typed
 * getters go through Find and fall back to the default when the key is absent or holds another
 * type. Set relies on SameValue to spot a write that changes nothing, and All copies the map out
 * as entries.
 */
#include "engine/storage/PreferenceValues.h"

#include <bit>

#include "engine/core/StdCompat.h"

namespace engine {
namespace {

// Floats compare by bits: NaN equals itself and -0 differs from 0, so a changed
// bit pattern is always written and an identical one never is.
bool SameValue(const PreferenceValues::Value& a, const PreferenceValues::Value& b) {
    // Types are compared first because std::get<float>(b) below would throw if b held another
    // type. An int 1 and a float 1.0 therefore count as different.
    if (a.index() != b.index()) return false;
    if (const auto* fa = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace

int32_t PreferenceValues::GetInt(std::string_view key, int32_t def) const {
    const auto* v = Find(key);
    const auto* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : def;
}

float PreferenceValues::GetFloat(std::string_view key, float def) const {
    const auto* v = Find(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string PreferenceValues::GetString(std::string_view key, std::string_view def) const {
    const auto* v = Find(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(def);
}

bool PreferenceValues::Set(std::string_view key, Value value) {
    auto it = values.find(key);
    if (it == values.end()) {
        // The key is copied into a string only here, for a new entry; the lookup above works on
        // the view.
        values.emplace(std::string(key), std::move(value));
        return true;
    }
    if (SameValue(it->second, value)) return false;
    it->second = std::move(value);
    return true;
}

bool PreferenceValues::Delete(std::string_view key) {
    auto it = values.find(key);
    if (it == values.end()) return false;
    values.erase(it);
    return true;
}

bool PreferenceValues::Clear() {
    if (values.empty()) return false;
    values.clear();
    return true;
}

bool PreferenceValues::Has(std::string_view key) const {
    return values.find(key) != values.end();
}

// The pointer leads into the map's own node: it survives adding or erasing other keys, but dangles
// once this key is deleted or the table is cleared.
const PreferenceValues::Value* PreferenceValues::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

std::vector<PrefEntry> PreferenceValues::All() const {
    std::vector<PrefEntry> out;
    out.reserve(values.size());
    // The map already iterates in key order, so the list needs no sort.
    for (const auto& [key, value] : values) {
        PrefEntry e;
        e.key = key;
        if (const auto* i = std::get_if<int32_t>(&value)) {
            e.type = PrefType::Int;
            e.i = *i;
        } else if (const auto* f = std::get_if<float>(&value)) {
            e.type = PrefType::Float;
            e.f = *f;
        } else {
            e.type = PrefType::String;
            e.s = std::get<std::string>(value);
        }
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace engine
