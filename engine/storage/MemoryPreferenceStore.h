#pragma once
// A preference store that lives in memory only (unit tests). Commit writes nothing
// and only counts, so tests can check that a caller commits when it should.
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/PreferenceValues.h"

namespace engine {

class MemoryPreferenceStore : public PreferenceStore {
  public:
    int32_t GetInt(std::string_view key, int32_t def = 0) const override;
    float GetFloat(std::string_view key, float def = 0) const override;
    std::string GetString(std::string_view key, std::string_view def = "") const override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Commit() override { ++commitCount; }
    // A test of a caller that must wait for its data to be saved sets failSaves.
    bool Saved() const override { return !failSaves; }
    bool failSaves = false;
    std::vector<PrefEntry> All() const override;

    // How many times Commit was called.
    int32_t CommitCount() const { return commitCount; }

  private:
    PreferenceValues values;
    int32_t commitCount = 0;
};

}  // namespace engine
