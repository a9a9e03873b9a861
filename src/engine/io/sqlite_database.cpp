/*
 * Wraps SQLite's connection and statement handles in owning objects and turns its result codes
 * into return values. SqliteDatabase::Open() makes the connection, Prepare() compiles a statement
 * on it, and the caller binds, steps and then reads columns. The error text stays with the
 * connection, so LastError() should be read before another call on it. SqliteTransaction works
 * through the same connection with Exec().
 */
#include "engine/io/sqlite_database.h"

#include <sqlite3.h>

namespace jig {

void SqliteStatement::Finalize::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

// The flag stays set: a later bind that succeeds does not clear it, so Step() keeps refusing.
void SqliteStatement::Bound(int rc) {
  if (rc != SQLITE_OK) bindFailed = true;
}

void SqliteStatement::BindInt64(int index, int64_t value) {
  if (statement) Bound(sqlite3_bind_int64(statement.get(), index, value));
}

void SqliteStatement::BindDouble(int index, double value) {
  if (statement) Bound(sqlite3_bind_double(statement.get(), index, value));
}

void SqliteStatement::BindText(int index, std::string_view value) {
  // A null pointer would bind NULL, not an empty text.
  const char* data = value.empty() ? "" : value.data();
  if (statement) Bound(sqlite3_bind_text64(statement.get(), index, data, value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void SqliteStatement::BindBlob(int index, std::span<const uint8_t> value) {
  if (!statement) return;
  // As with text, an empty span's null pointer would bind NULL.
  Bound(value.empty() ? sqlite3_bind_zeroblob(statement.get(), index, 0)
                      : sqlite3_bind_blob64(statement.get(), index, value.data(), value.size(), SQLITE_TRANSIENT));
}

void SqliteStatement::BindNull(int index) {
  if (statement) Bound(sqlite3_bind_null(statement.get(), index));
}

// Error also covers a lock that outlasted the busy timeout.
SqliteStep SqliteStatement::Step() {
  if (!statement || bindFailed) return SqliteStep::Error;
  const int rc = sqlite3_step(statement.get());
  return rc == SQLITE_ROW ? SqliteStep::Row : rc == SQLITE_DONE ? SqliteStep::Done : SqliteStep::Error;
}

// Like the other column readers, this does not check the statement, so call it only after Step()
// gave Row.
int64_t SqliteStatement::ColumnInt64(int column) const { return sqlite3_column_int64(statement.get(), column); }

double SqliteStatement::ColumnDouble(int column) const { return sqlite3_column_double(statement.get(), column); }

std::string SqliteStatement::ColumnText(int column) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), column));
  // Asked after the text, because fetching the text may convert the value and change its length.
  // Using the length keeps embedded zero bytes.
  const int n = sqlite3_column_bytes(statement.get(), column);
  return p && n > 0 ? std::string(p, static_cast<size_t>(n)) : std::string();
}

std::vector<uint8_t> SqliteStatement::ColumnBlob(int column) const {
  // SQLite gives a null pointer for an empty blob as well as for NULL; ColumnIsNull() tells them
  // apart.
  const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(statement.get(), column));
  const int n = sqlite3_column_bytes(statement.get(), column);
  return p && n > 0 ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>();
}

// Ask this before reading the column: SQLite leaves the type undefined once a read has converted
// the value.
bool SqliteStatement::ColumnIsNull(int column) const {
  return sqlite3_column_type(statement.get(), column) == SQLITE_NULL;
}

// close_v2: a statement still alive keeps the connection until it is finalized instead of leaking it.
void SqliteDatabase::Close::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

SqliteDatabase SqliteDatabase::Open(const std::filesystem::path& path, const SqliteOpenOptions& options) {
  SqliteDatabase database;
  int flags = SQLITE_OPEN_READWRITE;
  if (options.create) flags |= SQLITE_OPEN_CREATE;
  if (options.serialized) flags |= SQLITE_OPEN_FULLMUTEX;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.string().c_str(), &raw, flags, nullptr);
  // Owned before the result is checked, since a failed open usually still yields a handle that
  // must be closed.
  std::unique_ptr<sqlite3, Close> handle(raw);
  if (rc != SQLITE_OK) {
    database.openCode = rc;
    // The message is copied while the handle is alive. `raw` is null when SQLite could not
    // allocate the connection.
    database.openError = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return database;
  }
  if (options.busyTimeoutMs > 0) sqlite3_busy_timeout(raw, options.busyTimeoutMs);
  database.db = std::move(handle);
  return database;
}

bool SqliteDatabase::Exec(std::string_view sql) {
  if (!db) return false;
  // The copy supplies the terminating zero that a string_view may lack. Several statements may be
  // given; the first failure stops the rest but does not undo those before it.
  return sqlite3_exec(db.get(), std::string(sql).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteStatement SqliteDatabase::Prepare(std::string_view sql) {
  if (!db) return {};
  sqlite3_stmt* raw = nullptr;
  // The length is passed, so no terminator is needed. Just the first statement in `sql` is
  // compiled, and text holding none succeeds with a null handle, which also tests false.
  if (sqlite3_prepare_v2(db.get(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return {};
  }
  return SqliteStatement(raw);
}

int64_t SqliteDatabase::LastInsertId() const { return db ? sqlite3_last_insert_rowid(db.get()) : 0; }

int64_t SqliteDatabase::Changes() const { return db ? sqlite3_changes64(db.get()) : 0; }

std::string SqliteDatabase::LastError() const { return db ? sqlite3_errmsg(db.get()) : openError; }

// The file itself is unusable, as opposed to a lock, a full disk or a file we may not open, where
// moving it aside would only hide the real problem.
bool SqliteDatabase::LastErrorMeansDamaged() const {
  // The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB, 267, gives 11,
  // SQLITE_CORRUPT.
  const int primary = (db ? sqlite3_extended_errcode(db.get()) : openCode) & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The database must outlive this object. Inside another transaction BEGIN fails, `open` stays
// false, and the destructor leaves the outer transaction alone.
SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : database(db), open(db.Exec("BEGIN IMMEDIATE")) {}

SqliteTransaction::~SqliteTransaction() {
  // SQLite ends a transaction itself after some failures (a full disk, no memory); ROLLBACK would
  // then only fail.
  sqlite3* db = database.db.get();
  if (open && db && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteTransaction::Commit() {
  // After a failed COMMIT `open` stays true, so the caller may try again or let the destructor
  // roll back. A second call after success returns false.
  if (!open || !database.Exec("COMMIT")) return false;
  open = false;
  return true;
}

}  // namespace jig
