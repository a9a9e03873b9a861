/*
 * Keeps whole numbers and texts by key in one SQLite table, and keeps serving values when the file
 * is damaged, not writable or refusing writes. Open has Configure and CheckContents judge the
 * file; it then uses it, moves a damaged one aside and starts an empty one, or turns to
 * OpenReadOnly, which works on a copy in memory. Each way of opening runs Prepare before it hands
 * out a store. Sets and single deletes go through Write. A change SQLite refuses stays in the
 * unwritten map, which readers consult ahead of the table and the next Write tries again.
 */
#include "engine/io/key_value_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace jig {
namespace {

namespace fs = std::filesystem;

// Bumped when the table layout changes; a file with another version is not ours to guess at.
constexpr int kSchemaVersion = 1;
// These numbers are stored in the kind column and are also spelled out as 0 and 1 in the SQL of
// Prepare, so both places must change together.
constexpr int kKindInt = 0;
constexpr int kKindString = 1;

// Table and schema version are committed together, so a stop halfway leaves the file empty rather
// than with a table at version 0, which CheckContents would report as damaged. The version written
// here must equal kSchemaVersion. IF NOT EXISTS lets two processes that both found the file empty
// run this one after the other.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS kv ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL,"
    "  int_value INTEGER,"
    "  text_value TEXT);"
    "PRAGMA user_version = 1;"
    "COMMIT;";

// How an opening went, which decides what Open does next: use the store, move the file aside and
// try once more, read it into memory, or give up and leave the file alone.
enum class Outcome { Ready, Damaged, ReadOnly, Failed };

struct Attempt {
  Outcome outcome = Outcome::Failed;
  std::string reason;
};

struct StatementFinalize {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalize>;

// Resets a prepared statement when a call is over so it can be bound again next time.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* s) : statement(s) {}
  // A read that stopped at its first row would otherwise stay active and keep its read transaction
  // open. Reset alone keeps the bindings, which for SQLITE_STATIC values point at the caller's
  // memory, so they are cleared as well.
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement;
};

// Codes that say the file itself is not a usable store, as opposed to a busy lock, a full disk,
// a failing device or a file we may not open, where moving it aside would only hide the real
// problem (and lose the progress of a player who merely lacks the rights this run).
bool MeansDamaged(int code) {
  // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
  // 0xFF gives 11, which is SQLITE_CORRUPT.
  const int primary = code & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Codes that say the file may be read but not written: the store is then read into memory.
bool MeansNoWriting(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_AUTH;
}

// The connection's message describes its most recent call, so it has to be read before anything
// else runs on the handle. Without a handle, the general text for the code is used.
std::string ErrorText(sqlite3* db, int code) { return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code); }

Attempt FromCode(sqlite3* db, int code, std::string_view doing) {
  const Outcome outcome = MeansDamaged(code)     ? Outcome::Damaged
                          : MeansNoWriting(code) ? Outcome::ReadOnly
                                                 : Outcome::Failed;
  return {outcome, std::string(doing) + ": " + ErrorText(db, code)};
}

// Runs a statement that yields rows of one text column; collects them.
int QueryTexts(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  // Owned before the check, so each return below finalizes it; after a failed prepare raw is null
  // and there is nothing to free.
  Statement statement(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    rows.emplace_back(text != nullptr ? text : "");
  }
  // SQLITE_DONE is how a complete read ends, so it becomes SQLITE_OK. After an error, the rows
  // gathered so far stay in the vector.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Judges the database by reading alone: integrity first, then schema version and table names, then
// the columns. With Ready, fresh tells whether the database is still empty and needs its table;
// with other outcomes fresh is left as the caller set it.
Attempt CheckContents(sqlite3* db, bool& fresh) {
  std::vector<std::string> integrity;
  int rc = QueryTexts(db, "PRAGMA integrity_check(1)", integrity);
  if (rc != SQLITE_OK) return FromCode(db, rc, "reading the file");
  if (integrity.empty() || integrity.front() != "ok") {
    return {Outcome::Damaged, "integrity check failed: " + (integrity.empty() ? "no answer" : integrity.front())};
  }

  std::vector<std::string> version;
  rc = QueryTexts(db, "PRAGMA user_version", version);
  if (rc != SQLITE_OK) return FromCode(db, rc, "reading the schema version");
  std::vector<std::string> tables;
  // The TEXT primary key brings an automatic index along, which the type filter keeps out of the
  // list.
  rc = QueryTexts(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", tables);
  if (rc != SQLITE_OK) return FromCode(db, rc, "reading the schema");

  const std::string versionText = version.empty() ? "0" : version.front();
  // A file of zero bytes and one SQLite has just created both end up here: no tables, and the
  // default version 0.
  if (tables.empty() && versionText == "0") {
    fresh = true;
    return {Outcome::Ready, {}};
  }
  // Version 1 with kv as its single table goes on to the column check. Version 2, or version 1
  // with a second table, counts as damaged, and Open then moves the file aside.
  if (versionText != std::to_string(kSchemaVersion) || tables != std::vector<std::string>{"kv"}) {
    return {Outcome::Damaged, "it is not a key-value store of this game (schema version " + versionText + ", " +
                                  std::to_string(tables.size()) + " tables)"};
  }
  std::vector<std::string> columns;
  rc = QueryTexts(db, "SELECT name FROM pragma_table_info('kv') ORDER BY cid", columns);
  if (rc != SQLITE_OK) return FromCode(db, rc, "reading the table layout");
  if (columns != std::vector<std::string>{"key", "kind", "int_value", "text_value"}) {
    return {Outcome::Damaged, "its table has an unexpected layout"};
  }
  fresh = false;
  return {Outcome::Ready, {}};
}

// Sets up an open connection and creates the table in an empty database. The steps that can change
// the file, the journal mode and the schema, come after CheckContents on purpose. Each early
// return leaves checkpointing on close switched off, so the caller can close the handle without
// altering the file.
Attempt Configure(sqlite3* db, const std::string& path, int busyTimeoutMs) {
  sqlite3_extended_result_codes(db, 1);
  // Set before the first read, so that a lock held by another connection is waited for up to this
  // long instead of failing the check at once.
  sqlite3_busy_timeout(db, busyTimeoutMs);
  // While the file is unproven, closing must not checkpoint a WAL into it: a damaged file is
  // moved aside exactly as it was found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // SQLite falls back to a read-only connection when it may not write the file, even if read and
  // write were asked for. The open then succeeds, so the state has to be queried here.
  if (sqlite3_db_readonly(db, "main") == 1) return {Outcome::ReadOnly, "the file is read-only"};

  bool fresh = false;
  Attempt checked = CheckContents(db, fresh);
  if (checked.outcome != Outcome::Ready) return checked;

  std::vector<std::string> mode;
  int rc = QueryTexts(db, "PRAGMA journal_mode = WAL", mode);
  if (rc != SQLITE_OK) return FromCode(db, rc, "switching to the WAL journal");
  if (path != KeyValueStore::kInMemory && (mode.empty() || mode.front() != "wal")) {
    Log::Warning("Key-value store " + path + " could not use a WAL journal; it keeps the " +
                 (mode.empty() ? std::string("default") : mode.front()) + " journal");
  }
  // In WAL mode, FULL syncs the journal at each commit, so a write that was reported as done is
  // meant to outlast a power cut.
  rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return FromCode(db, rc, "setting synchronous writes");
  if (fresh) {
    rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      // The error text is taken before ROLLBACK, which would replace it. sqlite3_exec stops at the
      // first statement that fails, so the transaction begun by the script may still be open.
      const Attempt failed = FromCode(db, rc, "creating the table");
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return failed;
    }
  }
  // The file has now proved to be a store, so closing may fold the WAL back into it again.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {Outcome::Ready, {}};
}

// Local time down to the second, as eight digits, a hyphen and six digits. Two calls within one
// second give the same text, which is why MoveAside also numbers its names.
std::string Timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Moves the file and its journal companions aside; returns the new name of the main file.
Result<std::string> MoveAside(const std::string& path) {
  const std::string base = path + ".corrupt-" + Timestamp();
  std::string target = base;
  std::error_code ec;
  // A rename replaces an existing target without asking, so a free name is searched for: first the
  // plain base, then base-2, base-3 and so on. A leftover "-wal" also makes a name taken, or it
  // could be paired with the wrong main file.
  for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
    target = base + "-" + std::to_string(n);
  }
  fs::rename(path, target, ec);
  if (ec) return Failure{"could not move " + path + " to " + target + ": " + ec.message()};
  // The companions keep their suffix on the new name, so the moved file still opens with them.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const std::string companion = path + suffix;
    if (!fs::exists(companion, ec)) continue;
    fs::rename(companion, target + suffix, ec);
    if (ec) return Failure{"could not move " + companion + " to " + target + suffix + ": " + ec.message()};
  }
  return target;
}

// "file:" URI of a path, so that query parameters can be added without a name being read as one.
std::string FileUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  // Unsigned, so that bytes above 127 are valid input for isalnum and give an index from 0 to 15
  // below. A question mark, 0x3F, becomes "%3F": 0x3F >> 4 is 3 and 0x3F & 15 is 15, the letter F.
  for (const unsigned char c : fs::absolute(path).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

// Reads a store that may not be written into a new in-memory database, leaving the file exactly as
// it is. Without a journal beside it the file is opened as immutable: read without locks, so no
// companion files are created next to it. With one, the journal holds committed writes that only a
// normal read-only connection sees; immutable is the fall-back when that cannot open.
Result<std::unique_ptr<sqlite3, void (*)(sqlite3*)>> CopyIntoMemory(const std::string& path, int busyTimeoutMs) {
  using Db = std::unique_ptr<sqlite3, void (*)(sqlite3*)>;
  const auto close = [](sqlite3* db) { sqlite3_close_v2(db); };
  std::error_code ec;
  // On failure file_size returns the largest value of its type, which would pass as more than 0,
  // so ec decides whether a journal is there.
  const bool journal = fs::file_size(path + "-wal", ec) > 0 && !ec;
  std::vector<const char*> queries;
  if (journal) queries.push_back("?mode=ro");
  queries.push_back("?mode=ro&immutable=1");
  std::string reason;
  for (const char* query : queries) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2((FileUri(path) + query).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // A failed open usually still yields a handle, which must be closed and also holds the error
    // text.
    Db source(raw, close);
    if (rc != SQLITE_OK) {
      reason = "opening it to read: " + ErrorText(raw, rc);
      continue;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    bool fresh = false;
    // An empty database is Ready as well. It is copied like the others, and the Configure call in
    // OpenReadOnly then creates the table in the copy.
    const Attempt checked = CheckContents(raw, fresh);
    if (checked.outcome != Outcome::Ready) {
      reason = checked.reason;
      // Damage ends the search, while a failure to open or read moves on to the immutable query if
      // that is still to come.
      if (checked.outcome == Outcome::Damaged) break;
      continue;
    }
    sqlite3* memRaw = nullptr;
    if (sqlite3_open_v2(":memory:", &memRaw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      close(memRaw);
      return Failure{"no memory for a copy"};
    }
    Db memory(memRaw, close);
    sqlite3_backup* backup = sqlite3_backup_init(memRaw, "main", raw, "main");
    // A step of -1 copies all pages in one call, so SQLITE_DONE is the one result that means a
    // full copy. Finish has to follow whatever step returned, because it releases the backup.
    const int stepped = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
    const int finished = backup ? sqlite3_backup_finish(backup) : SQLITE_ERROR;
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
      reason = "copying it: " + ErrorText(memRaw, finished);
      continue;
    }
    return memory;
  }
  return Failure{reason};
}

}  // namespace

// One prepared statement per operation, compiled by Prepare and reused for the life of the store.
// Each use must end with a reset before the next one binds to it.
struct KeyValueStore::Statements {
  Statement get, has, setInt, setString, remove, removeAll, all;
};

void KeyValueStore::DbClose::operator()(sqlite3* db) const {
  // close_v2 waits for any statement still alive instead of failing and leaking the handle.
  sqlite3_close_v2(db);
}

// Takes over the handle but leaves the statements empty; a store is not usable until Prepare has
// returned true.
KeyValueStore::KeyValueStore(std::string p, std::unique_ptr<sqlite3, DbClose> d)
    : path(std::move(p)), db(std::move(d)), statements(std::make_unique<Statements>()) {}

// Defaulted here because moving may have to destroy a Statements, which is an incomplete type
// before its definition above. The statements stay valid in the new owner, since the SQLite handle
// itself keeps its address.
KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;
KeyValueStore& KeyValueStore::operator=(KeyValueStore&&) noexcept = default;

KeyValueStore::~KeyValueStore() {
  // Statements are finalized first, so that the handle has none left and closes at once.
  statements.reset();
  db.reset();
}

Result<KeyValueStore> KeyValueStore::Open(const std::string& path, int busyTimeoutMs) {
  const bool inMemory = path == kInMemory;
  std::error_code ec;
  if (!inMemory) {
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) return Failure{"Key-value store " + path + ": could not create its folder: " + ec.message()};
    // A folder (or a device) of that name is someone's, not a damaged store: leave it be.
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) {
      return Failure{"Key-value store " + path + " could not be opened (it is not a file)"};
    }
    // Opening a file we may not write for writing would still leave journal files beside it.
    if (fs::exists(path, ec) && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
      return OpenReadOnly(path, "the file may not be written", busyTimeoutMs);
    }
  }

  std::string movedAside;
  // The second round exists for one case: the first found a damaged file and moved it aside, so
  // this one creates a new store. Damage in the second round is returned as a failure, which keeps
  // the loop from moving files again and again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    std::unique_ptr<sqlite3, DbClose> db(raw);
    Attempt result = rc == SQLITE_OK ? Configure(raw, path, busyTimeoutMs) : FromCode(raw, rc, "opening");
    // SQLITE_CANTOPEN counts as ReadOnly, but with no file there is nothing to read into memory,
    // so the opening fails instead.
    if (rc != SQLITE_OK && !fs::exists(path, ec)) result.outcome = Outcome::Failed;

    if (result.outcome == Outcome::Ready) {
      KeyValueStore store(path, std::move(db));
      if (!store.Prepare()) return Failure{"Key-value store " + path + ": could not prepare its statements"};
      store.movedAside = movedAside;
      return store;
    }
    if (result.outcome == Outcome::ReadOnly && !inMemory) {
      // Closed before the file is opened again for copying, so this connection holds no lock on
      // it.
      db.reset();
      return OpenReadOnly(path, result.reason, busyTimeoutMs);
    }
    if (result.outcome == Outcome::Failed || attempt > 0 || inMemory) {
      return Failure{"Key-value store " + path + " could not be opened (" + result.reason + ")"};
    }
    // The connection must be closed before the rename; otherwise SQLite would still have the moved
    // files open and could work on them.
    db.reset();
    auto moved = MoveAside(path);
    if (!moved) {
      const std::string text = "Key-value store " + path + " is damaged (" + result.reason +
                               ") and could not be moved aside: " + moved.Error();
      Log::Error(text);
      return Failure{text};
    }
    // Kept for the store that the second round creates, so its user can learn where the old file
    // went.
    movedAside = *moved;
    Log::Error("Key-value store " + path + " is damaged (" + result.reason + "); it was moved to " + movedAside +
               " and a new empty store was created in its place");
  }
  return Failure{"Key-value store " + path + " could not be opened"};
}

// Opens a second connection to the same file, with its own statements and its own unwritten map. A
// store in memory has no file for this and fails.
Result<KeyValueStore> KeyValueStore::OpenConnection(int busyTimeoutMs) const {
  if (!Persistent() || !db) return Failure{"Key-value store " + path + " has no file to share"};
  sqlite3* raw = nullptr;
  // Without SQLITE_OPEN_CREATE a file that has vanished gives an error instead of a new, empty
  // database without the table.
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  std::unique_ptr<sqlite3, DbClose> other(raw);
  if (rc != SQLITE_OK) return Failure{"Key-value store " + path + ": " + FromCode(raw, rc, "opening").reason};
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, busyTimeoutMs);
  // The WAL journal belongs to the file; the sync level is each connection's own.
  const int sync = sqlite3_exec(raw, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (sync != SQLITE_OK) {
    return Failure{"Key-value store " + path + ": " + FromCode(raw, sync, "setting synchronous writes").reason};
  }
  KeyValueStore store(path, std::move(other));
  if (!store.Prepare()) return Failure{"Key-value store " + path + ": could not prepare its statements"};
  return store;
}

// Builds a store whose reads and writes go to a copy in memory. It keeps the real path for
// messages, and readOnlyReason records why nothing reaches the file.
Result<KeyValueStore> KeyValueStore::OpenReadOnly(const std::string& path, const std::string& why, int busyTimeoutMs) {
  auto copy = CopyIntoMemory(path, busyTimeoutMs);
  if (!copy) {
    return Failure{"Key-value store " + path + " could not be opened for writing (" + why + ") nor read (" +
                   copy.Error() + ")"};
  }
  // The copy comes with another deleter type, so its handle is released and given at once to a new
  // owner.
  sqlite3* memory = copy->release();
  std::unique_ptr<sqlite3, DbClose> db(memory);
  // Passing kInMemory as the path skips the WAL warning. The contents are checked again here, this
  // time in the copy.
  if (const Attempt ready = Configure(memory, std::string(kInMemory), busyTimeoutMs); ready.outcome != Outcome::Ready) {
    return Failure{"Key-value store " + path + ": its copy in memory could not be set up (" + ready.reason + ")"};
  }
  KeyValueStore store(path, std::move(db));
  if (!store.Prepare()) return Failure{"Key-value store " + path + ": could not prepare its statements"};
  store.readOnlyReason = why;
  Log::Warning("Key-value store " + path + " cannot be written (" + why +
               "); its values were read and changes this run are kept in memory only");
  return store;
}

// Compiles the seven statements and stops at the first that fails. Both inserts replace the whole
// row and set the unused value column to NULL, so a key can change from number to text without
// keeping its old value.
bool KeyValueStore::Prepare() {
  const auto prepare = [this](Statement& slot, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    slot.reset(raw);
    if (rc != SQLITE_OK) LogFailure("preparing a statement");
    return rc == SQLITE_OK;
  };
  Statements& s = *statements;
  return prepare(s.get, "SELECT kind, int_value, text_value FROM kv WHERE key = ?1") &&
         prepare(s.has, "SELECT 1 FROM kv WHERE key = ?1") &&
         prepare(s.setInt, "INSERT OR REPLACE INTO kv (key, kind, int_value, text_value) VALUES (?1, 0, ?2, NULL)") &&
         prepare(s.setString,
                 "INSERT OR REPLACE INTO kv (key, kind, int_value, text_value) VALUES (?1, 1, NULL, ?2)") &&
         prepare(s.remove, "DELETE FROM kv WHERE key = ?1") && prepare(s.removeAll, "DELETE FROM kv") &&
         prepare(s.all, "SELECT key, kind, int_value, text_value FROM kv ORDER BY key");
}

void KeyValueStore::LogFailure(std::string_view what) const {
  Log::Error("Key-value store " + path + ": " + std::string(what) +
             " failed: " + (db ? sqlite3_errmsg(db.get()) : "the store is closed"));
}

// Steps a bound statement that returns no rows, so anything but SQLITE_DONE is a failure, a lock
// that outlasted the busy timeout included. The error text is read before the guard resets the
// statement on return.
bool KeyValueStore::Run(sqlite3_stmt* statement, std::string_view what) const {
  ResetOnExit reset(statement);
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) return true;
  LogFailure(what);
  writeFailure = std::string(what) + ": " + (db ? sqlite3_errmsg(db.get()) : "the store is closed");
  return false;
}

// Hands out the latest failure and clears it by swapping in an empty optional, so each one is
// reported once. A newer failure overwrites one that was not yet taken.
std::optional<std::string> KeyValueStore::TakeWriteFailure() {
  std::optional<std::string> out;
  out.swap(writeFailure);
  return out;
}

namespace {

void BindKey(sqlite3_stmt* statement, std::string_view key) {
  // Keys are only ever bound, never spliced into SQL. STATIC is safe: every call steps and
  // resets the statement before the key's storage can go away.
  sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  // The length comes from SQLite rather than from a terminator, so a text with a zero byte inside
  // is returned whole.
  return text != nullptr ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                         : std::string();
}

// SQLite integers have 64 bits, so values outside the range of int are clamped instead of wrapped:
// 3000000000 is returned as 2147483647.
int ColumnInt(sqlite3_stmt* statement, int column) {
  const sqlite3_int64 v = sqlite3_column_int64(statement, column);
  constexpr sqlite3_int64 lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
}

}  // namespace

void KeyValueStore::WarnWrongKind(std::string_view key, std::string_view wanted) const {
  // emplace reports false for a key already in the set, so a value read every frame is warned
  // about once.
  if (!wrongKindKeys.emplace(key).second) return;
  Log::Warning("Key-value store " + path + ": \"" + std::string(key) + "\" does not hold " + std::string(wanted) +
               "; its default is used");
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  if (!db) return defaultValue;
  // A waiting change is newer than the table's row and hides it. A waiting delete therefore gives
  // the default without a warning, even though the row is still stored.
  if (const Unwritten* u = FindUnwritten(key)) {
    if (u->kind == Unwritten::Kind::Int) return u->number;
    if (u->kind == Unwritten::Kind::String) WarnWrongKind(key, "a whole number");
    return defaultValue;
  }
  sqlite3_stmt* s = statements->get.get();
  ResetOnExit reset(s);
  BindKey(s, key);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    // The kind and the column's actual type must both match, so a row marked as a number but
    // holding NULL or text yields the default.
    if (sqlite3_column_int(s, 0) == kKindInt && sqlite3_column_type(s, 1) == SQLITE_INTEGER) return ColumnInt(s, 1);
    WarnWrongKind(key, "a whole number");
    return defaultValue;
  }
  if (rc != SQLITE_DONE) LogFailure("reading \"" + std::string(key) + "\"");
  return defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (!db) return std::string(defaultValue);
  if (const Unwritten* u = FindUnwritten(key)) {
    if (u->kind == Unwritten::Kind::String) return u->text;
    if (u->kind == Unwritten::Kind::Int) WarnWrongKind(key, "a text");
    return std::string(defaultValue);
  }
  sqlite3_stmt* s = statements->get.get();
  ResetOnExit reset(s);
  BindKey(s, key);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_int(s, 0) == kKindString && sqlite3_column_type(s, 2) == SQLITE_TEXT) return ColumnText(s, 2);
    WarnWrongKind(key, "a text");
    return std::string(defaultValue);
  }
  if (rc != SQLITE_DONE) LogFailure("reading \"" + std::string(key) + "\"");
  return std::string(defaultValue);
}

bool KeyValueStore::HasKey(std::string_view key) const {
  if (!db) return false;
  // A waiting set makes the key exist and a waiting delete makes it absent, whatever the table
  // says.
  if (const Unwritten* u = FindUnwritten(key)) return u->kind != Unwritten::Kind::Deleted;
  sqlite3_stmt* s = statements->has.get();
  ResetOnExit reset(s);
  BindKey(s, key);
  const int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("reading \"" + std::string(key) + "\"");
  return rc == SQLITE_ROW;
}

// Carries out one change with the statement for its kind. It opens no transaction: called alone it
// commits by itself, and inside the one begun by Write it waits for that COMMIT.
bool KeyValueStore::Step(std::string_view key, const Unwritten& value) {
  sqlite3_stmt* s = nullptr;
  switch (value.kind) {
    case Unwritten::Kind::Int:
      s = statements->setInt.get();
      BindKey(s, key);
      sqlite3_bind_int64(s, 2, value.number);
      return Run(s, "writing \"" + std::string(key) + "\"");
    case Unwritten::Kind::String:
      s = statements->setString.get();
      BindKey(s, key);
      sqlite3_bind_text64(s, 2, value.text.data(), value.text.size(), SQLITE_STATIC, SQLITE_UTF8);
      return Run(s, "writing \"" + std::string(key) + "\"");
    case Unwritten::Kind::Deleted:
      s = statements->remove.get();
      BindKey(s, key);
      return Run(s, "deleting \"" + std::string(key) + "\"");
  }
  return false;
}

// Returns true once the change is committed. On false with an open store the value is kept in
// unwritten. Example: "a" = 1 is refused and waits; setting "b" = 2 then sends both in one
// transaction, and if either fails both go on waiting.
bool KeyValueStore::Write(std::string_view key, Unwritten value) {
  if (!db) return false;
  if (unwritten.empty()) {
    if (Step(key, value)) return true;
    // Moving the value is possible because Step has already reset the statement and dropped its
    // pointer into the text.
    unwritten.insert_or_assign(std::string(key), std::move(value));
    return false;
  }
  // The writes refused before go first, then this one, committed together or not at all.
  unwritten.insert_or_assign(std::string(key), std::move(value));
  bool ok = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    LogFailure("starting a write");
    writeFailure = "starting a write: " + std::string(sqlite3_errmsg(db.get()));
  }
  // The map holds one entry per key, the latest, so the order in which different keys are written
  // does not matter.
  for (auto entry = unwritten.begin(); ok && entry != unwritten.end(); ++entry) ok = Step(entry->first, entry->second);
  if (ok && sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    ok = false;
    LogFailure("committing a write");
    writeFailure = "committing a write: " + std::string(sqlite3_errmsg(db.get()));
  }
  if (!ok) {
    // SQLite may have ended the transaction itself (a full disk); ROLLBACK only when it is open.
    if (sqlite3_get_autocommit(db.get()) == 0) sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  // Cleared only after COMMIT has succeeded; until then these entries are the sole record of the
  // refused changes.
  unwritten.clear();
  return true;
}

// The pointer leads into the map, so it must not be used after the next Write or DeleteAll.
const KeyValueStore::Unwritten* KeyValueStore::FindUnwritten(std::string_view key) const {
  const auto found = unwritten.find(key);
  return found == unwritten.end() ? nullptr : &found->second;
}

bool KeyValueStore::SetInt(std::string_view key, int value) { return Write(key, {Unwritten::Kind::Int, value, {}}); }

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  return Write(key, {Unwritten::Kind::String, 0, std::string(value)});
}

bool KeyValueStore::DeleteKey(std::string_view key) { return Write(key, {Unwritten::Kind::Deleted, 0, {}}); }

// Works outside Write. Waiting changes are older than this delete, so they are dropped once it
// succeeds; if it fails they stay, and readers still see them.
bool KeyValueStore::DeleteAll() {
  if (!db) return false;
  if (!Run(statements->removeAll.get(), "deleting every key")) return false;
  unwritten.clear();
  return true;
}

// Nothing is flushed here, since Write commits at the time of each call. The result says whether
// the store is open, not whether refused changes are still waiting.
bool KeyValueStore::Save() { return db != nullptr; }

std::map<std::string, int> KeyValueStore::AllInts() const {
  std::map<std::string, int> out;
  if (!db) return out;
  sqlite3_stmt* s = statements->all.get();
  ResetOnExit reset(s);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    // This query has the key in column 0, so kind and values sit one column further right than in
    // the query behind GetInt.
    if (sqlite3_column_int(s, 1) == kKindInt) out.emplace(ColumnText(s, 0), ColumnInt(s, 2));
  }
  if (rc != SQLITE_DONE) LogFailure("listing the keys");
  // Waiting changes are laid over the rows. If the table has "a" = 1 and a text for "a" is
  // waiting, "a" is erased here and appears in AllStrings instead.
  for (const auto& [key, u] : unwritten) {
    if (u.kind == Unwritten::Kind::Int) {
      out.insert_or_assign(key, u.number);
    } else {
      out.erase(key);
    }
  }
  return out;
}

std::map<std::string, std::string> KeyValueStore::AllStrings() const {
  std::map<std::string, std::string> out;
  if (!db) return out;
  sqlite3_stmt* s = statements->all.get();
  ResetOnExit reset(s);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    if (sqlite3_column_int(s, 1) == kKindString) out.emplace(ColumnText(s, 0), ColumnText(s, 3));
  }
  // A failed read is logged, and the rows read up to then are still returned.
  if (rc != SQLITE_DONE) LogFailure("listing the keys");
  for (const auto& [key, u] : unwritten) {
    if (u.kind == Unwritten::Kind::String) {
      out.insert_or_assign(key, u.text);
    } else {
      // Covers a waiting delete as well as a waiting number, since in both cases the stored text
      // no longer counts.
      out.erase(key);
    }
  }
  return out;
}

}  // namespace jig
