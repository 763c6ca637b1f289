/*
 * Keeps purchase orders in a SQLite file and mirrors them in the vector `orders`. Open checks the
 * file, loads its rows, replaces a damaged file with a fresh one holding what could be salvaged,
 * and closes orders still in the placed state. After that Place and SetState write to the database
 * first and touch the vector once the write has succeeded, so the two agree. Without a connection
 * both refuse to work. ReadAll goes another way, through OpenForReading, which avoids creating,
 * repairing or checkpointing the file.
 */
#include "engine/platform/PurchaseLedger.h"

#include <sqlite3.h>

#include <random>

#include "engine/core/Log.h"
#include "engine/storage/DamagedFile.h"
#include "engine/storage/SqliteFile.h"

namespace engine {
namespace {

// Type and state are stored by name, so the texts of ProductTypeName and LedgerStateName are part
// of the file layout.
constexpr const char* kCreateOrders =
    "CREATE TABLE orders(number INTEGER PRIMARY KEY, id TEXT NOT NULL UNIQUE, "
    "product TEXT NOT NULL, type TEXT NOT NULL, state TEXT NOT NULL, placed INTEGER NOT NULL, "
    "updated INTEGER NOT NULL, failure TEXT NOT NULL)";
// Load reads these columns by position, 0 to 7. The sort by number also matters: Place takes the
// last order in memory as the one with the highest number.
constexpr const char* kSelectOrders =
    "SELECT number, id, product, type, state, placed, updated, failure FROM orders "
    "ORDER BY number";
constexpr const char* kInsertOrder =
    "INSERT INTO orders(number, id, product, type, state, placed, updated, failure) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
// ?1 is the id although it stands last in the statement. Number, product, type and placing time
// keep the values they were inserted with.
constexpr const char* kUpdateOrder =
    "UPDATE orders SET state = ?2, updated = ?3, failure = ?4 WHERE id = ?1";

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// The result of a database step: an empty optional means success. `damaged` decides what Open does
// next: true has the file moved aside and salvaged, false leaves it where it is.
struct DbProblem {
    bool damaged = false;  // SQLite's verdict on the bytes, or a layout that is not ours
    std::string reason;
};

// Call it before another SQLite call on the same connection, since sqlite3_errmsg describes the
// latest one. Without a handle the text comes from the code alone.
DbProblem Failure(sqlite3* db, int rc) {
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {IsSqliteDamage(rc), msg ? msg : sqlite3_errstr(rc)};
}

// The inverse of LedgerStateName, matched exactly: "pending" gives Pending, "Pending" gives
// nullopt. A new state has to be added to this list too, or Load skips the rows that carry it.
std::optional<LedgerState> ParseState(std::string_view name) {
    for (LedgerState s : {LedgerState::Placed, LedgerState::Pending, LedgerState::Confirmed,
                          LedgerState::Consumed, LedgerState::Failed})
        if (LedgerStateName(s) == name) return s;
    return std::nullopt;
}

std::string Column(sqlite3_stmt* s, int i) {
    // The text is fetched before its byte count, because fetching may convert the value and change
    // its length. SQL NULL becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, i)));
}

// "order-000007-3f9a0c12": the number for people, the random part so that no id is
// ever given twice, even by a fresh ledger after a damaged one was moved aside.
std::string NewOrderId(int64_t number) {
    static std::mt19937 random{std::random_device{}()};
    // Six digits are a minimum width: 7 becomes 000007, while 1234567 is written in full.
    return fmt::format("order-{:06}-{:08x}", number, static_cast<uint32_t>(random()));
}

}  // namespace

std::string_view LedgerStateName(LedgerState state) {
    switch (state) {
        case LedgerState::Placed:
            return "placed";
        case LedgerState::Pending:
            return "pending";
        case LedgerState::Confirmed:
            return "confirmed";
        case LedgerState::Consumed:
            return "consumed";
        case LedgerState::Failed:
            return "failed";
    }
    // Reached just for a value outside the enum.
    return "failed";
}

// Owns one database handle. Its methods answer a DbProblem or an error text instead of throwing,
// and finalize their statements before they return.
struct PurchaseLedger::Connection {
    sqlite3* db = nullptr;
    // SQLite usually hands out a handle even when opening fails, and that one must be closed as
    // well; closing a null handle does nothing.
    ~Connection() { sqlite3_close_v2(db); }

    std::optional<DbProblem> Open(const std::string& name, int flags) {
        int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) return Failure(db, rc);
        sqlite3_extended_result_codes(db, 1);
        // The file comes from the device: nothing in its schema runs, nothing rewrites it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        // Waits up to 250 ms for a lock held by another connection before a call fails as busy.
        sqlite3_busy_timeout(db, 250);
        // Until the file has passed its checks, closing must not fold the WAL into it:
        // a damaged or newer file is kept exactly as it was found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // SQLite quietly falls back to read-only access when it may not write, and the open still
        // succeeds. Asking here reports that at once instead of at the first order.
        if ((flags & SQLITE_OPEN_READWRITE) && sqlite3_db_readonly(db, "main") == 1)
            return DbProblem{false, "the file is read-only"};
        return std::nullopt;
    }
    std::optional<DbProblem> Exec(const char* sql) {
        char* error = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        if (rc == SQLITE_OK) return std::nullopt;
        // The message is copied into `p` before SQLite's buffer is freed.
        DbProblem p{IsSqliteDamage(rc), error ? error : sqlite3_errstr(rc)};
        sqlite3_free(error);
        return p;
    }
    // The single integer a pragma answers.
    std::optional<DbProblem> Pragma(const char* sql, int64_t& value) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        Statement stmt(raw);
        if (rc != SQLITE_OK) return Failure(db, rc);
        rc = sqlite3_step(stmt.get());
        // A statement that yields no row counts as a failure, and `value` then keeps what the
        // caller put there.
        if (rc != SQLITE_ROW) return Failure(db, rc);
        value = sqlite3_column_int64(stmt.get(), 0);
        return std::nullopt;
    }
    // Reads the orders; `rows` keeps those read before a failure (a damaged file).
    std::optional<DbProblem> Load(std::vector<LedgerOrder>& rows, int& skipped) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, kSelectOrders, -1, &raw, nullptr);
        Statement stmt(raw);
        if (rc != SQLITE_OK) {
            DbProblem p = Failure(db, rc);
            // A table that is not ours is damage to us.
            p.damaged = true;
            return p;
        }
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            sqlite3_stmt* s = stmt.get();
            LedgerOrder o;
            o.number = sqlite3_column_int64(s, 0);
            o.orderId = Column(s, 1);
            o.productId = Column(s, 2);
            auto type = ParseProductType(Column(s, 3));
            auto state = ParseState(Column(s, 4));
            o.placedAt = sqlite3_column_int64(s, 5);
            o.updatedAt = sqlite3_column_int64(s, 6);
            o.failure = Column(s, 7);
            // A row with an unknown type or state name, or without an id, is left out and counted;
            // the rows after it are still read.
            if (!type || !state || o.orderId.empty()) {
                ++skipped;
                continue;
            }
            o.type = *type;
            o.state = *state;
            rows.push_back(std::move(o));
        }
        // The loop also ends on an error, and just SQLITE_DONE means that the whole table was
        // read.
        if (rc != SQLITE_DONE) return Failure(db, rc);
        return std::nullopt;
    }
    // Inserts the whole order, or updates state, time and failure text of the one with its id.
    // Outside an explicit transaction the statement commits by itself.
    bool Write(const LedgerOrder& o, bool insert, std::string& error) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, insert ? kInsertOrder : kUpdateOrder, -1, &raw, nullptr);
        Statement stmt(raw);
        if (rc == SQLITE_OK) {
            sqlite3_stmt* s = stmt.get();
            auto text = [&](int i, std::string_view t) {
                // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive the
                // call.
                sqlite3_bind_text(s, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            };
            // This is the id for the update's WHERE; an insert binds its number over it, as ?1 is
            // the number there.
            text(1, o.orderId);
            if (insert) {
                sqlite3_bind_int64(s, 1, o.number);
                text(2, o.orderId);
                text(3, o.productId);
                text(4, ProductTypeName(o.type));
                text(5, LedgerStateName(o.state));
                sqlite3_bind_int64(s, 6, o.placedAt);
                sqlite3_bind_int64(s, 7, o.updatedAt);
                text(8, o.failure);
            } else {
                text(2, LedgerStateName(o.state));
                sqlite3_bind_int64(s, 3, o.updatedAt);
                text(4, o.failure);
            }
            rc = sqlite3_step(s);
            // An update that matches no row also ends with SQLITE_DONE, so the count of changed
            // rows tells an unknown id from a real change.
            if (rc == SQLITE_DONE && sqlite3_changes(db) == 1) return true;
        }
        error = rc == SQLITE_DONE ? "no such order" : Failure(db, rc).reason;
        return false;
    }
};

namespace {

// Checks a just-opened file and loads it; creates the table in a new one. `newer`
// tells a file of a later layout apart (it is not damaged, only not ours to change).
std::optional<DbProblem> CheckAndLoad(PurchaseLedger::Connection& c, std::vector<LedgerOrder>& rows,
                                      bool& newer, int& skipped) {
    int64_t version = 0, objects = 0;
    if (auto p = c.Pragma("PRAGMA user_version", version)) return p;
    // Asked before the integrity check, so that a newer file is never judged damaged and moved
    // aside.
    if (version > PurchaseLedger::kVersion) {
        newer = true;
        return DbProblem{false, fmt::format("it was written by a newer version of the game (layout "
                                            "{}, this build knows {})",
                                            version, PurchaseLedger::kVersion)};
    }
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(c.db, "PRAGMA quick_check", -1, &raw, nullptr);
    Statement check(raw);
    if (rc != SQLITE_OK) return Failure(c.db, rc);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return Failure(c.db, rc);
    // A sound file answers the single row "ok"; otherwise the first row names a problem, which
    // becomes the reason.
    if (Column(check.get(), 0) != "ok")
        return DbProblem{true, "integrity check failed: " + Column(check.get(), 0)};
    check.reset();
    if (auto p = c.Pragma("SELECT count(*) FROM sqlite_master", objects)) return p;
    // No schema objects means a new, empty database. Table and version are set in one transaction,
    // so a stop halfway cannot leave a table with version 0, which the check below would take for
    // damage.
    if (objects == 0) {
        std::optional<DbProblem> p = c.Exec("BEGIN IMMEDIATE");
        if (!p) p = c.Exec(kCreateOrders);
        if (!p)
            p = c.Exec(fmt::format("PRAGMA user_version = {}", PurchaseLedger::kVersion).c_str());
        if (!p) p = c.Exec("COMMIT");
        // The result is ignored: `p` keeps the first problem, and a rollback with no transaction
        // open merely fails.
        if (p) c.Exec("ROLLBACK");
        return p;
    }
    // Newer layouts have returned already, so this catches lower values, such as version 0 in a
    // file that does have tables.
    if (version != PurchaseLedger::kVersion)
        return DbProblem{true, fmt::format("unknown layout version {}", version)};
    return c.Load(rows, skipped);
}

// A connection that changes nothing on disk, as the store's own reader would make it:
// beside the game (which keeps the WAL index), after a clean close (no WAL: the file
// alone), or after a crash (a WAL it may not fold in: its index is kept in memory and
// nothing is checkpointed). Answers the file's layout version.
std::optional<DbProblem> OpenForReading(const std::filesystem::path& file,
                                        std::unique_ptr<PurchaseLedger::Connection>& c,
                                        int64_t& version) {
    std::error_code ec;
    const auto walSize = std::filesystem::file_size(file.string() + "-wal", ec);
    // For a missing WAL file_size sets `ec` and returns a huge value, so the size counts only when
    // `ec` is clear.
    const bool walHasFrames = !ec && walSize > 0;
    c = std::make_unique<PurchaseLedger::Connection>();
    std::optional<DbProblem> p =
        c->Open(SqliteFileUri(file) + (walHasFrames ? "?mode=ro" : "?mode=ro&immutable=1"),
                SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (!p) p = c->Pragma("PRAGMA user_version", version);
    // Opening reads little of the file, so the version query is the real test. With no WAL frames
    // there is no second way to try, and its result stands.
    if (!p || !walHasFrames) return p;
    c = std::make_unique<PurchaseLedger::Connection>();
    p = c->Open(SqliteFileUri(file), SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI);
    // Has to come before the first read: only then does SQLite keep the WAL index in memory
    // instead of in a shared file.
    if (!p) p = c->Exec("PRAGMA locking_mode = EXCLUSIVE");
    if (!p) p = c->Pragma("PRAGMA user_version", version);
    return p;
}

// What can still be read from a damaged file.
std::vector<LedgerOrder> Salvage(const std::filesystem::path& file) {
    std::vector<LedgerOrder> rows;
    std::unique_ptr<PurchaseLedger::Connection> c;
    int64_t version = 0;
    int skipped = 0;
    // A failure inside Load is ignored on purpose, since `rows` keeps what was read up to it.
    if (!OpenForReading(file, c, version)) c->Load(rows, skipped);
    return rows;
}

}  // namespace

PurchaseLedger::~PurchaseLedger() = default;

std::unique_ptr<PurchaseLedger> PurchaseLedger::Open(const std::filesystem::path& path) {
    std::unique_ptr<PurchaseLedger> ledger(new PurchaseLedger());
    ledger->file = path;
    std::error_code ec;
    // An error here is not looked at; a folder that is still missing makes the open below fail.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);

    auto conn = std::make_unique<Connection>();
    std::vector<LedgerOrder> rows;
    bool newer = false;
    int skipped = 0;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::optional<DbProblem> p = conn->Open(path.string(), flags);
    if (!p) p = CheckAndLoad(*conn, rows, newer, skipped);
    if (p && p->damaged) {
        // The file is closed before it is read again and moved. Checkpointing on close is still
        // switched off, so its WAL stays as found.
        conn.reset();
        std::vector<LedgerOrder> salvaged = Salvage(path);
        std::string error;
        auto moved = MoveDamagedFileAside(path, error);
        if (!moved) {
            ledger->problem = fmt::format("{} is damaged ({}) and cannot be moved aside ({})",
                                          path.string(), p->reason, error);
            LogError("PurchaseLedger: {}; purchases are off this session", ledger->problem);
            return ledger;
        }
        LogError(
            "PurchaseLedger: {} is damaged ({}); it was moved aside as {} and the {} orders "
            "that could still be read go on in a new ledger",
            path.string(), p->reason, moved->string(), salvaged.size());
        conn = std::make_unique<Connection>();
        // The failed load may have left some rows here, which must not mix with the salvaged ones.
        rows.clear();
        p = conn->Open(path.string(), flags);
        if (!p) p = CheckAndLoad(*conn, rows, newer, skipped);
        std::string writeError;
        for (const LedgerOrder& o : salvaged) {
            if (p) break;
            // Salvaged orders keep their number, id and times, so an id the game already knows
            // still finds its order.
            if (!conn->Write(o, true, writeError)) p = DbProblem{false, writeError};
        }
        if (!p) rows = std::move(salvaged);
    }
    if (p) {
        ledger->problem = fmt::format("{} cannot be used: {}", path.string(), p->reason);
        LogError("PurchaseLedger: {}; it is left as it is and purchases are off this session",
                 ledger->problem);
        return ledger;
    }
    // WAL with FULL: each change of an order is synced to the disk before the call
    // returns (a power cut loses no paid order), at one sync per change.
    sqlite3_db_config(conn->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    std::optional<DbProblem> mode = conn->Exec("PRAGMA journal_mode = WAL");
    if (!mode) mode = conn->Exec("PRAGMA synchronous = FULL");
    if (mode) LogWarning("PurchaseLedger: {}: {}", path.string(), mode->reason);
    if (skipped > 0)
        LogWarning("PurchaseLedger: ignored {} unreadable orders in {}", skipped, path.string());
    // Handed over before the loop below, because SetState needs both the connection and the loaded
    // orders.
    ledger->connection = std::move(conn);
    ledger->orders = std::move(rows);
    // The game stopped while the payment sheet was up: the player paid nothing.
    for (const LedgerOrder& o : std::vector<LedgerOrder>(ledger->orders))
        if (o.state == LedgerState::Placed)
            ledger->SetState(o.orderId, LedgerState::Failed, o.updatedAt,
                             "abandoned: the game stopped before the payment was answered");
    return ledger;
}

std::optional<std::vector<LedgerOrder>> PurchaseLedger::ReadAll(const std::filesystem::path& file,
                                                                std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = fmt::format("no purchase ledger at {}", file.string());
        return std::nullopt;
    }
    std::unique_ptr<Connection> c;
    std::vector<LedgerOrder> rows;
    int64_t version = 0;
    int skipped = 0;
    std::optional<DbProblem> p = OpenForReading(file, c, version);
    // Stricter than the check in Open: an empty database with version 0 is refused here too, as
    // nothing may be created.
    if (!p && version != kVersion)
        p = DbProblem{false,
                      fmt::format("layout version {}, this build reads {}", version, kVersion)};
    // Unlike Salvage, a failure partway gives no partial list; rows skipped as unreadable are not
    // reported.
    if (!p) p = c->Load(rows, skipped);
    if (p) {
        error = fmt::format("cannot read the purchase ledger {}: {}", file.string(), p->reason);
        return std::nullopt;
    }
    return rows;
}

std::optional<LedgerOrder> PurchaseLedger::Place(std::string_view productId, ProductType type,
                                                 int64_t now) {
    if (!connection) return std::nullopt;
    LedgerOrder o;
    // One above the last order: after number 7 comes 8, and an empty ledger starts at 1.
    o.number = orders.empty() ? 1 : orders.back().number + 1;
    o.orderId = NewOrderId(o.number);
    o.productId = std::string(productId);
    o.type = type;
    o.state = LedgerState::Placed;
    o.placedAt = o.updatedAt = now;
    std::string error;
    if (!connection->Write(o, true, error)) {
        LogError("PurchaseLedger: cannot record an order for {} in {}: {}", productId,
                 file.string(), error);
        return std::nullopt;
    }
    orders.push_back(o);
    return o;
}

// Changes a copy, writes it and only then replaces the order in memory, so a failed write alters
// neither. The step from old to new state is not checked here. The failure text is replaced each
// time, so leaving it out clears an earlier one.
bool PurchaseLedger::SetState(std::string_view orderId, LedgerState state, int64_t now,
                              std::string_view failure) {
    auto it = std::find_if(orders.begin(), orders.end(),
                           [&](const LedgerOrder& o) { return o.orderId == orderId; });
    if (!connection || it == orders.end()) return false;
    LedgerOrder changed = *it;
    changed.state = state;
    changed.updatedAt = now;
    changed.failure = std::string(failure);
    std::string error;
    if (!connection->Write(changed, false, error)) {
        LogError("PurchaseLedger: cannot record order {} as {} in {}: {}", orderId,
                 LedgerStateName(state), file.string(), error);
        return false;
    }
    *it = std::move(changed);
    return true;
}

// The pointer leads into `orders`: a later Place may move the elements and leave it dangling, and
// SetState changes the order it points to.
const LedgerOrder* PurchaseLedger::Find(std::string_view orderId) const {
    for (const LedgerOrder& o : orders)
        if (o.orderId == orderId) return &o;
    return nullptr;
}

}  // namespace engine
