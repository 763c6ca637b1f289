#include "engine/storage/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DamagedFile.h"
#include "engine/storage/SqliteFile.h"

namespace engine {
namespace {

// Version 1 of the file layout. The value column has no declared type on purpose:
// without affinity SQLite keeps every value exactly as bound (a text "12" stays
// text). Floats are bound as REAL; SQLite stores a NaN as NULL, read back as NaN.
constexpr int kSchemaVersion = 1;
// A rowid table (not WITHOUT ROWID): long texts then live on overflow pages that are
// reused cleanly, where a WITHOUT ROWID table grows the file on every rewrite.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
// The index SQLite makes for the primary key; the file holds nothing else.
constexpr const char* kKeyIndex = "sqlite_autoindex_prefs_1";

enum TypeCode : int { kIntCode = 0, kFloatCode = 1, kStringCode = 2 };

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Why an open failed. A damaged file is moved aside and replaced; any other
// failure (disk full, an I/O error, cannot open, locked by another process,
// read-only) leaves the file alone, because the player's data in it may be
// perfectly fine: a full disk makes even a read fail when SQLite cannot create its
// WAL index.
struct OpenProblem {
    bool damaged = false;
    std::string reason;
};

std::string Describe(sqlite3* db, int rc) {
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return msg ? msg : sqlite3_errstr(rc);
}

OpenProblem Failure(sqlite3* db, int rc) {
    return {IsSqliteDamage(rc), Describe(db, rc)};
}

OpenProblem Damage(std::string reason) {
    return {true, std::move(reason)};
}

// Runs one statement without parameters and collects the first column of each row.
std::optional<OpenProblem> Query(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement stmt(raw);
    if (rc != SQLITE_OK) return Failure(db, rc);
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        if (!rows) continue;
        const auto* text = sqlite3_column_text(stmt.get(), 0);
        rows->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    if (rc != SQLITE_DONE) return Failure(db, rc);
    return std::nullopt;
}

std::optional<OpenProblem> Exec(sqlite3* db, const char* sql) {
    return Query(db, sql, nullptr);
}

}  // namespace

struct SqlitePreferenceStore::Connection {
    sqlite3* db = nullptr;
    Statement begin, commit, rollback, upsert, erase, eraseAll;

    ~Connection() {
        // Statements first: a connection closes only when none is left.
        for (Statement* s : {&begin, &commit, &rollback, &upsert, &erase, &eraseAll}) s->reset();
        sqlite3_close_v2(db);
    }

    std::optional<OpenProblem> Prepare(Statement& out, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        if (rc != SQLITE_OK) return Failure(db, rc);
        return std::nullopt;
    }
};

namespace {

// Checks that the file is ours and whole. Returns whether it is a new, empty file.
std::optional<OpenProblem> CheckFile(sqlite3* db, bool& isNew) {
    std::vector<std::string> rows;
    if (auto p = Query(db, "PRAGMA quick_check", &rows)) return p;
    if (rows.size() != 1 || rows[0] != "ok")
        return Damage("integrity check failed: " + (rows.empty() ? std::string() : rows[0]));

    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master", -1, &raw, nullptr);
    Statement stmt(raw);
    if (rc != SQLITE_OK) return Failure(db, rc);
    int objects = 0;
    int ours = 0;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        ++objects;
        auto column = [&](int i) {
            const auto* t = sqlite3_column_text(stmt.get(), i);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        const std::string type = column(0), name = column(1), sql = column(2);
        if ((type == "table" && name == "prefs" && sql == kCreateTable) ||
            (type == "index" && name == kKeyIndex && sql.empty()))
            ++ours;
    }
    if (rc != SQLITE_DONE) return Failure(db, rc);
    isNew = objects == 0;
    if (isNew) return std::nullopt;
    // Anything else (another table, a trigger, a view) means the file is not ours.
    if (objects != 2 || ours != 2) return Damage("unknown tables in the file");

    rows.clear();
    if (auto p = Query(db, "PRAGMA user_version", &rows)) return p;
    if (rows.size() != 1 || rows[0] != std::to_string(kSchemaVersion))
        return Damage("unknown file version " + (rows.empty() ? std::string() : rows[0]));
    return std::nullopt;
}

// Reads every row into `values`. Rows of an unknown shape are skipped and counted.
std::optional<OpenProblem> LoadValues(sqlite3* db, PreferenceValues& values, int& skipped) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &raw, nullptr);
    Statement stmt(raw);
    if (rc != SQLITE_OK) return Failure(db, rc);
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = stmt.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        const int valueType = sqlite3_column_type(s, 2);
        const int64_t code = sqlite3_column_int64(s, 1);
        if (code == kIntCode && valueType == SQLITE_INTEGER) {
            int64_t v = sqlite3_column_int64(s, 2);
            if (v >= std::numeric_limits<int32_t>::min() &&
                v <= std::numeric_limits<int32_t>::max()) {
                values.Set(key, static_cast<int32_t>(v));
                continue;
            }
        } else if (code == kFloatCode &&
                   (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
            values.Set(key, static_cast<float>(sqlite3_column_double(s, 2)));
            continue;
        } else if (code == kFloatCode && valueType == SQLITE_NULL) {
            values.Set(key, std::numeric_limits<float>::quiet_NaN());
            continue;
        } else if (code == kStringCode && valueType == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            values.Set(key, std::string(text ? text : "",
                                        static_cast<size_t>(sqlite3_column_bytes(s, 2))));
            continue;
        }
        ++skipped;
    }
    if (rc != SQLITE_DONE) return Failure(db, rc);
    return std::nullopt;
}

std::optional<OpenProblem> CreateTable(sqlite3* db) {
    if (auto p = Exec(db, "BEGIN IMMEDIATE")) return p;
    std::optional<OpenProblem> p = Exec(db, kCreateTable);
    if (!p) p = Exec(db, fmt::format("PRAGMA user_version = {}", kSchemaVersion).c_str());
    if (!p) p = Exec(db, "COMMIT");
    if (p) Exec(db, "ROLLBACK");
    return p;
}

// Opens `name` (a path, or a URI with SQLITE_OPEN_URI) with the settings every
// connection gets.
std::optional<OpenProblem> Connect(SqlitePreferenceStore::Connection& conn, const std::string& name,
                                   int flags) {
    int rc = sqlite3_open_v2(name.c_str(), &conn.db, flags, nullptr);
    if (rc != SQLITE_OK) return Failure(conn.db, rc);
    sqlite3_extended_result_codes(conn.db, 1);
    // The file comes from the device, so it is treated like input: no functions run
    // from its schema and no statement may rewrite the schema by hand.
    sqlite3_db_config(conn.db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(conn.db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Until the file has passed its checks, closing must not checkpoint the WAL
    // into it (or delete the WAL): a damaged file is kept exactly as it was found.
    sqlite3_db_config(conn.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Another process (a tool reading the prefs) may hold the lock for a moment;
    // short, because the main thread waits.
    sqlite3_busy_timeout(conn.db, 250);
    if ((flags & SQLITE_OPEN_READWRITE) && sqlite3_db_readonly(conn.db, "main") == 1)
        return OpenProblem{false, "the file is read-only"};
    return std::nullopt;
}

std::optional<OpenProblem> ConnectForWriting(SqlitePreferenceStore::Connection& conn,
                                             const std::filesystem::path& file) {
    return Connect(conn, file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

// Switches a checked connection to WAL and creates the table in a new file.
std::optional<OpenProblem> PrepareForWriting(sqlite3* db, bool isNew) {
    std::vector<std::string> mode;
    if (auto p = Query(db, "PRAGMA journal_mode = WAL", &mode)) return p;
    if (mode.size() != 1 || mode[0] != "wal") return OpenProblem{false, "WAL mode not available"};
    // NORMAL, not FULL: in WAL mode a committed transaction is in the kernel once
    // Commit returns, so a crash or kill of the game never loses it; only a power
    // cut can lose the last commits (the file stays consistent). FULL would fsync
    // on every frame that changed a value, stalling the frame loop on phones.
    if (auto p = Exec(db, "PRAGMA synchronous = NORMAL")) return p;
    return isNew ? CreateTable(db) : std::nullopt;
}

std::optional<OpenProblem> PrepareStatements(SqlitePreferenceStore::Connection& c) {
    std::optional<OpenProblem> p = c.Prepare(c.begin, "BEGIN IMMEDIATE");
    if (!p) p = c.Prepare(c.commit, "COMMIT");
    if (!p) p = c.Prepare(c.rollback, "ROLLBACK");
    if (!p)
        p = c.Prepare(c.upsert,
                      "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
                      "value = excluded.value");
    if (!p) p = c.Prepare(c.erase, "DELETE FROM prefs WHERE key = ?1");
    if (!p) p = c.Prepare(c.eraseAll, "DELETE FROM prefs");
    return p;
}

// Opens, checks and loads the file; on failure `problem` says why.
std::unique_ptr<SqlitePreferenceStore::Connection> TryOpen(const std::filesystem::path& file,
                                                           PreferenceValues& values,
                                                           OpenProblem& problem) {
    auto conn = std::make_unique<SqlitePreferenceStore::Connection>();
    // Read-only checks come before anything writes, so a damaged file is kept with
    // exactly the bytes it had.
    bool isNew = false;
    int skipped = 0;
    std::optional<OpenProblem> p = ConnectForWriting(*conn, file);
    if (!p) p = CheckFile(conn->db, isNew);
    if (!p && !isNew) p = LoadValues(conn->db, values, skipped);
    if (!p) {
        sqlite3_db_config(conn->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        p = PrepareForWriting(conn->db, isNew);
    }
    if (!p) p = PrepareStatements(*conn);
    if (p) {
        problem = *p;
        return nullptr;
    }
    if (skipped > 0)
        LogWarning("PreferenceStore: ignored {} unreadable values in {}", skipped, file.string());
    return conn;
}

// Reads the file's values and writes nothing: no folder, no file, no WAL switch,
// no checkpoint. `besideWriter`: another process may have the file open (a tool
// reading while the game runs); otherwise nobody else does (the game after its
// normal open failed on a full disk).
std::optional<OpenProblem> ReadWithoutWriting(const std::filesystem::path& file,
                                              PreferenceValues& values, bool besideWriter) {
    std::error_code ec;
    const auto walSize = std::filesystem::file_size(file.string() + "-wal", ec);
    const bool walHasFrames = !ec && walSize > 0;
    std::string uri = SqliteFileUri(file);
    int flags = SQLITE_OPEN_URI;
    bool exclusive = false;
    if (!walHasFrames) {
        // Everything is in the main file: read it as an unchanging file, which
        // needs neither a WAL nor its index to be created.
        uri += "?mode=ro&immutable=1";
        flags |= SQLITE_OPEN_READONLY;
    } else if (besideWriter) {
        // The writer keeps the WAL index; a read-only connection shares it.
        uri += "?mode=ro";
        flags |= SQLITE_OPEN_READONLY;
    } else {
        // The last session's commits are still in the WAL. In exclusive locking
        // mode SQLite keeps the WAL index in memory, so no -shm has to be made.
        flags |= SQLITE_OPEN_READWRITE;
        exclusive = true;
    }
    SqlitePreferenceStore::Connection conn;
    std::optional<OpenProblem> p = Connect(conn, uri, flags);
    if (!p && exclusive) p = Exec(conn.db, "PRAGMA locking_mode = EXCLUSIVE");
    bool isNew = false;
    int skipped = 0;
    if (!p) p = CheckFile(conn.db, isNew);
    if (!p && !isNew) p = LoadValues(conn.db, values, skipped);
    if (p) return p;
    if (skipped > 0)
        LogWarning("PreferenceStore: ignored {} unreadable values in {}", skipped, file.string());
    return std::nullopt;
}

// Why the path itself cannot hold the store, or an empty text when it can.
std::string PathProblem(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return "cannot create its folder: " + ec.message();
    // Never move a folder or a device aside: that is a wrong path, not a damaged file.
    if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec))
        return "not a file";
    return {};
}

// Commits skipped after the n-th failed try in a row: 1, 2, 4, ... up to about four
// seconds of frames.
int32_t CommitsBeforeNextTry(int32_t failedTries) {
    constexpr int32_t kMost = 240;
    return failedTries >= 9 ? kMost : std::min(kMost, int32_t{1} << (failedTries - 1));
}

// Steps a prepared statement once and makes it ready for the next use.
int Run(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(
    const std::filesystem::path& file) {
    auto store = std::make_unique<SqlitePreferenceStore>(OpenKey{}, file);
    const std::string name = file.string();
    if (std::string why = PathProblem(file); !why.empty()) {
        LogError(
            "PreferenceStore: cannot use {} ({}); settings are kept in memory and saving is "
            "tried again later",
            name, why);
        store->KeepInMemory(why, true);
        return store;
    }

    OpenProblem problem;
    store->connection = TryOpen(file, store->values, problem);
    if (store->connection) return store;
    store->values.Clear();
    if (!problem.damaged) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec) && !ec) {
            LogError(
                "PreferenceStore: cannot create {} ({}); settings are kept in memory and "
                "saving is tried again later",
                name, problem.reason);
            store->KeepInMemory(problem.reason, true);
        } else if (!ReadWithoutWriting(file, store->values, false)) {
            LogError(
                "PreferenceStore: cannot write {} ({}); the saved settings were read, changes "
                "are kept in memory and saving is tried again later",
                name, problem.reason);
            store->KeepInMemory(problem.reason, true);
        } else {
            store->values.Clear();
            LogError(
                "PreferenceStore: cannot read {} ({}); the file is left as it is and nothing "
                "is saved this session",
                name, problem.reason);
            store->KeepInMemory(problem.reason, false);
        }
        return store;
    }

    std::string moveError;
    auto kept = MoveDamagedFileAside(file, moveError);
    if (!kept) {
        LogError(
            "PreferenceStore: cannot read {} ({}) and cannot move it aside ({}); settings "
            "are kept in memory for this session",
            name, problem.reason, moveError);
        store->KeepInMemory(problem.reason, false);
        return store;
    }
    OpenProblem fresh;
    store->connection = TryOpen(file, store->values, fresh);
    if (!store->connection) {
        store->values.Clear();
        LogError(
            "PreferenceStore: cannot read {} ({}); the damaged file was kept as {} but a new "
            "store cannot be created ({}); settings are kept in memory and saving is tried "
            "again later",
            name, problem.reason, kept->string(), fresh.reason);
        store->KeepInMemory(fresh.reason, true);
        return store;
    }
    LogError(
        "PreferenceStore: cannot read {}; the game starts with an empty store and the "
        "damaged file was kept as {} ({})",
        name, kept->string(), problem.reason);
    return store;
}

std::optional<std::vector<PrefEntry>> SqlitePreferenceStore::ReadAll(
    const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const auto kind = std::filesystem::status(file, ec).type();
    if (kind == std::filesystem::file_type::not_found) {
        error = fmt::format("there is no preference store at {}", file.string());
        return std::nullopt;
    }
    if (kind != std::filesystem::file_type::regular) {
        error = fmt::format("{} is not a file", file.string());
        return std::nullopt;
    }
    PreferenceValues values;
    if (auto p = ReadWithoutWriting(file, values, true)) {
        error = fmt::format("cannot read {} ({})", file.string(), p->reason);
        return std::nullopt;
    }
    return values.All();
}

void SqlitePreferenceStore::KeepInMemory(std::string reason, bool readable) {
    status = readable ? SaveStatus::Retrying : SaveStatus::MemoryOnly;
    lastLoggedError = reason;  // the opening message said it
    statusReason = std::move(reason);
    failedTries = 1;
    commitsToSkip = CommitsBeforeNextTry(failedTries);
}

SqlitePreferenceStore::SqlitePreferenceStore(OpenKey, std::filesystem::path file)
    : file(std::move(file)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (status == SaveStatus::MemoryOnly || (dirty.empty() && !clearPending)) return;
    // The player is leaving: one more try whatever the back-off says.
    TryToSave();
    if (!dirty.empty() || clearPending)
        LogError("PreferenceStore: the last changes could not be saved to {} ({})", file.string(),
                 statusReason);
}

int32_t SqlitePreferenceStore::GetInt(std::string_view key, int32_t def) const {
    return values.GetInt(key, def);
}

float SqlitePreferenceStore::GetFloat(std::string_view key, float def) const {
    return values.GetFloat(key, def);
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view def) const {
    return values.GetString(key, def);
}

void SqlitePreferenceStore::SetInt(std::string_view key, int32_t value) {
    if (values.Set(key, value)) MarkDirty(key);
}

void SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
    if (values.Set(key, value)) MarkDirty(key);
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (values.Set(key, std::string(value))) MarkDirty(key);
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    return values.Has(key);
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    if (values.Delete(key)) MarkDirty(key);
}

void SqlitePreferenceStore::DeleteAll() {
    // One "delete everything" replaces the per-key work; keys set after it are
    // dirty again and written after the delete.
    if (values.Clear() || !dirty.empty()) clearPending = true;
    dirty.clear();
}

std::vector<PrefEntry> SqlitePreferenceStore::All() const {
    return values.All();
}

void SqlitePreferenceStore::MarkDirty(std::string_view key) {
    if (dirty.find(key) == dirty.end()) dirty.emplace(key);
}

bool SqlitePreferenceStore::HasPendingCommit() const {
    if (status == SaveStatus::MemoryOnly) return false;
    // Without a file a try is made even with nothing to write, so the game learns
    // as soon as saving works again.
    return !connection || !dirty.empty() || clearPending;
}

void SqlitePreferenceStore::Commit() {
    if (!HasPendingCommit()) return;
    if (commitsToSkip > 0) {
        --commitsToSkip;
        return;
    }
    TryToSave();
}

void SqlitePreferenceStore::TryToSave() {
    std::string error;
    if (!connection) error = Reconnect();
    const bool pending = !dirty.empty() || clearPending;
    if (error.empty() && pending) error = WriteDirty();
    if (!error.empty()) {
        if (error != lastLoggedError)
            LogError(
                "PreferenceStore: cannot save to {} ({}); the changes are kept in memory and "
                "saving is tried again later",
                file.string(), error);
        lastLoggedError = error;
        status = SaveStatus::Retrying;
        statusReason = std::move(error);
        ++failedTries;
        commitsToSkip = CommitsBeforeNextTry(failedTries);
        return;
    }
    if (status != SaveStatus::Saving)
        LogInfo("PreferenceStore: saving to {} works again", file.string());
    status = SaveStatus::Saving;
    statusReason.clear();
    lastLoggedError.clear();
    failedTries = 0;
    commitsToSkip = 0;
    if (!pending) return;
    dirty.clear();
    clearPending = false;
    ++transactionsWritten;
}

std::string SqlitePreferenceStore::Reconnect() {
    if (std::string why = PathProblem(file); !why.empty()) return why;
    PreferenceValues fresh;
    OpenProblem problem;
    auto conn = TryOpen(file, fresh, problem);
    if (!conn) return problem.reason;
    // Only this process writes the data folder, so the file holds what it held when
    // the session started (or nothing); this session's changes go on top of it.
    if (clearPending) fresh.Clear();
    for (const std::string& key : dirty) {
        if (const PreferenceValues::Value* value = values.Find(key))
            fresh.Set(key, *value);
        else
            fresh.Delete(key);
    }
    values = std::move(fresh);
    connection = std::move(conn);
    return {};
}

std::string SqlitePreferenceStore::WriteDirty() {
    Connection& c = *connection;
    auto fail = [&](int rc) {
        std::string why = Describe(c.db, rc);
        if (!sqlite3_get_autocommit(c.db)) Run(c.rollback.get());
        return why;
    };
    if (int rc = Run(c.begin.get()); rc != SQLITE_DONE) return fail(rc);
    if (clearPending)
        if (int rc = Run(c.eraseAll.get()); rc != SQLITE_DONE) return fail(rc);
    for (const std::string& key : dirty) {
        const PreferenceValues::Value* value = values.Find(key);
        sqlite3_stmt* stmt = value ? c.upsert.get() : c.erase.get();
        BindText(stmt, 1, key);
        if (value) {
            if (const auto* i = std::get_if<int32_t>(value)) {
                sqlite3_bind_int(stmt, 2, kIntCode);
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const auto* f = std::get_if<float>(value)) {
                sqlite3_bind_int(stmt, 2, kFloatCode);
                sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
            } else {
                sqlite3_bind_int(stmt, 2, kStringCode);
                BindText(stmt, 3, std::get<std::string>(*value));
            }
        }
        if (int rc = Run(stmt); rc != SQLITE_DONE) return fail(rc);
    }
    if (int rc = Run(c.commit.get()); rc != SQLITE_DONE) return fail(rc);
    return {};
}

}  // namespace engine
