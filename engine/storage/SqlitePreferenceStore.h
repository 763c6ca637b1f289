#pragma once
// The player's preferences on disk: one SQLite file in the data folder (WAL).
// Every value is loaded into memory at open and reads never touch the disk. Writes
// change memory and are remembered as dirty keys; Commit writes them all in one
// transaction, so a crash loses at most the changes since the last commit and never
// half of one. Only one process may write a data folder at a time (DataFolderLock).
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/PreferenceValues.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Whether the player's changes reach the disk.
enum class SaveStatus {
    Saving,      // every commit is written
    Retrying,    // the file cannot be written now (disk full, I/O error, read-only file,
                 // locked, no usable path); changes wait in memory and later commits
                 // try again, so nothing is lost once the disk takes them
    MemoryOnly,  // the file exists but could not be read: it is left exactly as it is
                 // and nothing is written to it this session
};

class SqlitePreferenceStore : public PreferenceStore {
    struct OpenKey {
        explicit OpenKey() = default;
    };

  public:
    // Opens the store in `file`, creating the file and its parent folders when
    // missing. Never fails. A file SQLite finds damaged (not a database, corrupt,
    // failed integrity check, unknown layout) is logged, moved aside as
    // "<name>.damaged-<UTC time>" with its -wal/-shm, and the game starts with an
    // empty store at the same path. Any other problem (a full disk, an I/O error, a
    // read-only file, a path that is not a file) leaves the file alone: its values
    // are read without writing when possible, and the store goes on in memory
    // (Status() says how) until a later commit can write again.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file);

    // Every value of `file` for tools that only look, also while the game has it
    // open: nothing on disk changes (no folder, no WAL switch, no file moved aside).
    // nullopt with `error` set when there is no readable store at `file`.
    static std::optional<std::vector<PrefEntry>> ReadAll(const std::filesystem::path& file,
                                                         std::string& error);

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
    // A failed write is logged once and kept dirty; while saving fails, the next
    // tries come after a growing number of commits (frames), up to a few seconds
    // apart, so a full disk is not hammered every frame.
    void Commit() override;
    // Nothing waits in memory and the file is open for writing.
    bool Saved() const override {
        return connection && dirty.empty() && !clearPending && status == SaveStatus::Saving;
    }
    bool HasPendingCommit() const override;
    std::vector<PrefEntry> All() const override;

    const std::filesystem::path& File() const { return file; }
    // True while the store has the file open for writing.
    bool IsPersistent() const { return connection != nullptr; }
    SaveStatus Status() const { return status; }
    // Why saving does not work (SQLite's or the system's words); empty while it does.
    const std::string& StatusReason() const { return statusReason; }
    // Transactions written since open (a commit with nothing dirty writes none).
    int32_t TransactionsWritten() const { return transactionsWritten; }

    // The open database and its prepared statements (opaque; lives in the .cpp).
    struct Connection;

  private:
    void MarkDirty(std::string_view key);
    // One try at writing what is pending (opening the file first when needed).
    void TryToSave();
    // Opens the file again after a failed start; the values it holds, with this
    // session's changes on top, become the store's values. Empty text on success.
    std::string Reconnect();
    // Writes the dirty set; returns an empty text on success, else what failed.
    std::string WriteDirty();
    // Goes on in memory after `reason`; `readable` says whether the values in
    // memory are those of the file (or there is no file), so writing them is safe.
    void KeepInMemory(std::string reason, bool readable);

    std::filesystem::path file;
    std::unique_ptr<Connection> connection;
    PreferenceValues values;
    std::set<std::string, std::less<>> dirty;
    bool clearPending = false;  // DeleteAll since the last commit
    int32_t transactionsWritten = 0;
    SaveStatus status = SaveStatus::Saving;
    std::string statusReason;
    std::string lastLoggedError;  // logged once until saving works again
    int32_t failedTries = 0;      // in a row
    int32_t commitsToSkip = 0;    // before the next try
};

}  // namespace engine
