#pragma once
// The in-memory table of preference values behind every PreferenceStore: typed
// get/set with the "wrong type answers the default" rule in one place. Setters
// report whether anything changed so a store can skip writing unchanged values
// (game code often sets the same volume every frame).
#include "engine/storage/PreferenceStore.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class PreferenceValues {
  public:
    using Value = std::variant<int32_t, float, std::string>;

    int32_t GetInt(std::string_view key, int32_t def) const;
    float GetFloat(std::string_view key, float def) const;
    std::string GetString(std::string_view key, std::string_view def) const;

    // Each returns true when the stored value or its type changed.
    bool Set(std::string_view key, Value value);
    bool Delete(std::string_view key);
    bool Clear();

    bool Has(std::string_view key) const;
    // The value under key, or nullptr when absent.
    const Value* Find(std::string_view key) const;
    std::vector<PrefEntry> All() const;
    bool Empty() const { return values.empty(); }

  private:
    // std::less<> compares std::string bytes as unsigned char, which is the
    // byte order All() promises, and allows lookups by string_view.
    std::map<std::string, Value, std::less<>> values;
};

}  // namespace engine
