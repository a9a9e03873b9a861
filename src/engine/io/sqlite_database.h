// SqliteDatabase: one connection to an SQLite file for the parts above the engine, which never see
// the C API. Open() gives a connection (IsOpen() false and LastError() saying why when it cannot);
// Exec() runs plain SQL (pragmas, schema); Prepare() gives a SqliteStatement to bind by index (from 1),
// Step() and read by column (from 0); a SqliteTransaction begins at once and rolls back unless committed.
// LastErrorMeansDamaged() tells a file that is corrupt or not a database from a lock or a full disk.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace jig {

struct SqliteOpenOptions {
  bool create = true;       // make the file when it is missing; it is always opened read-write
  bool serialized = false;  // SQLite's own lock around every call, for a connection shared by threads
  int busyTimeoutMs = 0;    // how long a statement waits for another connection's lock
};

enum class SqliteStep { Row, Done, Error };

class SqliteStatement {
 public:
  SqliteStatement() = default;
  // False when the statement could not be prepared; the database's LastError() says why.
  explicit operator bool() const { return statement != nullptr; }

  // Values are copied, so the caller's storage may go at once. A failed bind (an index out of range,
  // a value too big) makes the next Step() an Error instead of running with the parameter missing.
  void BindInt64(int index, int64_t value);
  void BindDouble(int index, double value);
  void BindText(int index, std::string_view value);
  void BindBlob(int index, std::span<const uint8_t> value);  // an empty span is a blob of no bytes
  void BindNull(int index);

  SqliteStep Step();

  // Of the row the last Step() gave. A NULL reads as 0, "" or no bytes.
  int64_t ColumnInt64(int column) const;
  double ColumnDouble(int column) const;
  std::string ColumnText(int column) const;
  std::vector<uint8_t> ColumnBlob(int column) const;
  bool ColumnIsNull(int column) const;

 private:
  friend class SqliteDatabase;
  struct Finalize {
    void operator()(sqlite3_stmt* s) const;
  };
  explicit SqliteStatement(sqlite3_stmt* s) : statement(s) {}
  void Bound(int rc);

  std::unique_ptr<sqlite3_stmt, Finalize> statement;
  bool bindFailed = false;
};

class SqliteDatabase {
 public:
  static SqliteDatabase Open(const std::filesystem::path& path, const SqliteOpenOptions& options = {});

  bool IsOpen() const { return db != nullptr; }
  // False on failure, with LastError() saying why.
  bool Exec(std::string_view sql);
  SqliteStatement Prepare(std::string_view sql);

  // Of the last INSERT and the last INSERT, UPDATE or DELETE on this connection.
  int64_t LastInsertId() const;
  int64_t Changes() const;

  // Of the most recent call that failed on this connection (or of Open() when it is not open).
  std::string LastError() const;
  bool LastErrorMeansDamaged() const;

 private:
  struct Close {
    void operator()(sqlite3* db) const;
  };
  friend class SqliteTransaction;
  SqliteDatabase() = default;

  std::unique_ptr<sqlite3, Close> db;
  int openCode = 0;
  std::string openError;
};

// BEGIN IMMEDIATE on construction, so the write lock is taken before any statement of it runs;
// ROLLBACK on destruction unless Commit() succeeded.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDatabase& database);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  // False when it could not begin; the database's LastError() says why.
  explicit operator bool() const { return open; }
  bool Commit();

 private:
  SqliteDatabase& database;
  bool open = false;
};

}  // namespace jig
