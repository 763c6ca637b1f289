#include "engine/storage/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DamagedFile.h"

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
// failure (locked by another process, disk full, read-only) leaves the file alone,
// because the player's data in it may be perfectly fine.
struct OpenProblem {
    bool damaged = false;
    std::string reason;
};

bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

std::string Describe(sqlite3* db, int rc) {
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return msg ? msg : sqlite3_errstr(rc);
}

OpenProblem Failure(sqlite3* db, int rc) {
    return {IsDamage(rc), Describe(db, rc)};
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

// Opens the file with the settings every connection gets.
std::optional<OpenProblem> Connect(SqlitePreferenceStore::Connection& conn,
                                   const std::filesystem::path& file) {
    int rc = sqlite3_open_v2(file.c_str(), &conn.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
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
    if (sqlite3_db_readonly(conn.db, "main") == 1)
        return OpenProblem{false, "the file is read-only"};
    return std::nullopt;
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
    std::optional<OpenProblem> p = Connect(*conn, file);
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
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        LogError(
            "PreferenceStore: cannot create the folder of {} ({}); settings are kept in "
            "memory for this session",
            name, ec.message());
        return store;
    }

    // Never move a folder or a device aside: that is a wrong path, not a damaged file.
    if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
        LogError("PreferenceStore: {} is not a file; settings are kept in memory for this session",
                 name);
        return store;
    }

    OpenProblem problem;
    store->connection = TryOpen(file, store->values, problem);
    if (store->connection) return store;
    store->values.Clear();
    if (!problem.damaged) {
        LogError(
            "PreferenceStore: cannot open {} ({}); settings are kept in memory for this "
            "session and the file is left as it is",
            name, problem.reason);
        return store;
    }

    std::string moveError;
    auto kept = MoveDamagedFileAside(file, moveError);
    if (!kept) {
        LogError(
            "PreferenceStore: cannot read {} ({}) and cannot move it aside ({}); settings "
            "are kept in memory for this session",
            name, problem.reason, moveError);
        return store;
    }
    OpenProblem fresh;
    store->connection = TryOpen(file, store->values, fresh);
    if (!store->connection) {
        store->values.Clear();
        LogError(
            "PreferenceStore: cannot read {} ({}); the damaged file was kept as {} but a new "
            "store cannot be created ({}); settings are kept in memory for this session",
            name, problem.reason, kept->string(), fresh.reason);
        return store;
    }
    LogError(
        "PreferenceStore: cannot read {}; the game starts with an empty store and the "
        "damaged file was kept as {} ({})",
        name, kept->string(), problem.reason);
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(OpenKey, std::filesystem::path file)
    : file(std::move(file)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    Commit();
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

void SqlitePreferenceStore::Commit() {
    if (dirty.empty() && !clearPending) return;
    if (!connection) {
        dirty.clear();
        clearPending = false;
        return;
    }
    std::string error = WriteDirty();
    if (!error.empty()) {
        if (error != lastCommitError)
            LogError("PreferenceStore: cannot save to {} ({}); will retry at the next commit",
                     file.string(), error);
        lastCommitError = error;
        return;
    }
    if (!lastCommitError.empty())
        LogInfo("PreferenceStore: saving to {} works again", file.string());
    lastCommitError.clear();
    dirty.clear();
    clearPending = false;
    ++transactionsWritten;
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
