// KeyValueStore: the game's persistent integer and string values per key, in one SQLite file.
// Every write is its own committed transaction (WAL journal, synchronous=FULL), so a crash or a
// kill never loses a write that returned, and reads go to the file (a refused write, kept for the
// next one, reads as written). Open() never silently
// discards data: a file SQLite calls corrupt or not a database is moved aside as
// "<name>.corrupt-<time>", logged, and a fresh store takes its place; a file that may be read but
// not written is copied into memory (Persistent() is false) and never touched. ":memory:" gives a
// store that lives only as long as the object.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace jig {

class KeyValueStore {
 public:
  static constexpr std::string_view kInMemory = ":memory:";

  // Creates the parent directory when missing. Fails only when no usable store can be had at the
  // path at all (the folder cannot be written, the file may not be read, a folder has its name,
  // the file is locked by another process, ...); the file is then left as it was.
  static Result<KeyValueStore> Open(const std::string& path, int busyTimeoutMs = 2000);

  // The file's values copied into memory; the file is never written (another game holds its folder).
  // `why` is what ReadOnlyReason() then says. Fails when the file cannot be read.
  static Result<KeyValueStore> OpenReadOnly(const std::string& path, const std::string& why, int busyTimeoutMs = 2000);

  // Another connection to this store's file, for writes made on a worker thread (one thread per
  // connection at a time). Its writes are committed and durable as this one's, and this one reads
  // them once they return. The file was proven when this store opened it, so nothing is checked or
  // moved aside. Fails for a store that is not Persistent().
  Result<KeyValueStore> OpenConnection(int busyTimeoutMs = 2000) const;

  KeyValueStore(KeyValueStore&&) noexcept;
  KeyValueStore& operator=(KeyValueStore&&) noexcept;
  ~KeyValueStore();

  // A key holds one value: an int or a string. Reading it as the other kind (or a row a hand edit
  // left without a proper value) gives the default, with one warning per key.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  bool HasKey(std::string_view key) const;

  // Writes return false (and log an error) when the file refused them. A refused write is kept and
  // made again, in the same transaction, by the next write (space freed: nothing is lost); until then
  // reads see it as written.
  bool SetInt(std::string_view key, int value);
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();
  // The newest write that failed since the last call (what, and SQLite's reason), so the game can
  // tell the player; nothing when every write went through.
  std::optional<std::string> TakeWriteFailure();
  // Kept for the game's "save now" points; every write above is already durable when it returns.
  bool Save();

  std::map<std::string, int> AllInts() const;
  std::map<std::string, std::string> AllStrings() const;

  const std::string& Path() const { return path; }
  // False when writes only live as long as this object: ":memory:" or a file that cannot be written.
  bool Persistent() const { return path != kInMemory && readOnlyReason.empty(); }
  // Why the file at Path() could not be opened for writing; empty when it could.
  const std::string& ReadOnlyReason() const { return readOnlyReason; }
  // Where a damaged file found at Open() was moved to; empty when none was.
  const std::string& RecoveredFrom() const { return movedAside; }

 private:
  struct Statements;
  struct DbClose {
    void operator()(sqlite3* db) const;
  };

  KeyValueStore(std::string path, std::unique_ptr<sqlite3, DbClose> db);
  bool Prepare();
  bool Run(sqlite3_stmt* statement, std::string_view what) const;
  // One write: on its own, or after the refused ones in one transaction; refused again, it joins them.
  struct Unwritten {
    enum class Kind { Int, String, Deleted } kind;
    int number = 0;
    std::string text;
  };
  bool Write(std::string_view key, Unwritten value);
  bool Step(std::string_view key, const Unwritten& value);
  const Unwritten* FindUnwritten(std::string_view key) const;
  void LogFailure(std::string_view what) const;
  void WarnWrongKind(std::string_view key, std::string_view wanted) const;

  std::string path;
  std::string movedAside;
  std::string readOnlyReason;
  std::unique_ptr<sqlite3, DbClose> db;
  std::unique_ptr<Statements> statements;
  mutable std::set<std::string, std::less<>> wrongKindKeys;
  mutable std::optional<std::string> writeFailure;
  std::map<std::string, Unwritten, std::less<>> unwritten;
};

}  // namespace jig
