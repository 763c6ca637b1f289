#pragma once
// The player's preferences on disk: one SQLite file in the data folder (WAL).
// Every value is loaded into memory at open and reads never touch the disk. Writes
// change memory and are remembered as dirty keys; Commit writes them all in one
// transaction, so a crash loses at most the changes since the last commit and never
// half of one.
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/PreferenceValues.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace engine {

class SqlitePreferenceStore : public PreferenceStore {
    struct OpenKey {
        explicit OpenKey() = default;
    };

  public:
    // Opens the store in `file`, creating the file and its parent folders when
    // missing. Never fails: a damaged file (not a database, failed integrity check,
    // unknown layout, I/O error) is logged, moved aside as
    // "<name>.damaged-<UTC time>" with its -wal/-shm, and the game starts with an
    // empty store at the same path. When no file can be used at all, the store keeps
    // its values in memory for this session.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file);

    SqlitePreferenceStore(OpenKey, std::filesystem::path file);
    ~SqlitePreferenceStore() override;  // commits what is still dirty
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t def = 0) const override;
    float GetFloat(std::string_view key, float def = 0) const override;
    std::string GetString(std::string_view key, std::string_view def = "") const override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // Writes every dirty key in one transaction; does nothing when nothing changed.
    // A failed write is logged and kept dirty, so the next commit tries again.
    void Commit() override;
    std::vector<PrefEntry> All() const override;

    const std::filesystem::path& File() const { return file; }
    // False when the store fell back to memory: nothing reaches the disk this session.
    bool IsPersistent() const { return connection != nullptr; }
    // Transactions written since open (a commit with nothing dirty writes none).
    int32_t TransactionsWritten() const { return transactionsWritten; }

    // The open database and its prepared statements (opaque; lives in the .cpp).
    struct Connection;

  private:
    void MarkDirty(std::string_view key);
    // Writes the dirty set; returns an empty text on success, else what failed.
    std::string WriteDirty();

    std::filesystem::path file;
    std::unique_ptr<Connection> connection;
    PreferenceValues values;
    std::set<std::string, std::less<>> dirty;
    bool clearPending = false;  // DeleteAll since the last commit
    int32_t transactionsWritten = 0;
    std::string lastCommitError;  // logged once until a commit succeeds again
};

}  // namespace engine
