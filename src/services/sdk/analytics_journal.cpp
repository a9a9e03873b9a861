/*
 * Keeps analytics events as rows of a SQLite table and reads them back in id order. Open connects
 * and lets Configure prepare and check the file; a damaged file is renamed and a fresh one tried
 * once, while other failures leave the file where it is. Append, ReadSince and LastId share that
 * connection and cope with its absence by returning false, no rows or 0. A reader follows the
 * journal by passing the last id it has seen to ReadSince.
 */
#include "services/sdk/analytics_journal.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace jig {
namespace {

namespace fs = std::filesystem;

// AUTOINCREMENT never hands out an id twice, even after rows are deleted, so a remembered id stays
// a valid starting point for ReadSince. Append leaves out id and recorded_at, which SQLite fills
// in, the latter in UTC.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS journal ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  backend TEXT NOT NULL,"
    "  op TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  value REAL,"
    "  params TEXT NOT NULL,"
    "  time REAL NOT NULL,"
    "  recorded_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')))";

// Must list the columns of kCreateTable in the same order. If only one of the two changes, even a
// fresh journal fails the layout check and Open gives up.
const std::vector<std::string> kColumns = {"id", "backend", "op", "name", "value", "params", "time", "recorded_at"};

struct StatementFinalize {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalize>;

// The result is empty when compilation fails, with the reason in rc; finalizing a null statement
// is harmless. Only the first statement in the text is compiled.
Statement Prepare(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Statement(raw);
}

// The file is not a journal at all (garbage, a damaged page, somebody else's database), as
// opposed to a lock or a full disk, where moving it aside would only hide the real problem.
bool MeansDamaged(int code) {
  // Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
  // 0xFF gives 11, SQLITE_CORRUPT.
  const int primary = code & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Damaged lets Open move the file aside and retry; Failed makes it stop and leave the file alone.
enum class Outcome { Ready, Damaged, Failed };

struct Attempt {
  Outcome outcome = Outcome::Failed;
  std::string reason;
};

// Copies the message at once, as it belongs to the connection, which Open closes before using the
// reason. Without a handle the text comes from the code alone.
Attempt FromCode(sqlite3* db, int code, const char* doing) {
  return {MeansDamaged(code) ? Outcome::Damaged : Outcome::Failed,
          std::string(doing) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code))};
}

Attempt Exec(sqlite3* db, const char* sql, const char* doing) {
  int rc = SQLITE_OK;
  Statement s = Prepare(db, sql, rc);
  if (rc != SQLITE_OK) return FromCode(db, rc, doing);
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) return FromCode(db, rc, doing);
  return {Outcome::Ready, {}};
}

// SQLite does not examine a file's content on opening it, so garbage first shows up in the
// statements run here. Extended codes and the two-second wait for locks come first, so they apply
// to all of them.
Attempt Configure(sqlite3* db, bool inMemory) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);
  // An in-memory database cannot use WAL and has no file to sync.
  if (!inMemory) {
    if (Attempt a = Exec(db, "PRAGMA journal_mode = WAL", "switching to the WAL journal"); a.outcome != Outcome::Ready)
      return a;
    // A lost last row after a power cut is acceptable for a journal; a slow frame is not.
    if (Attempt a = Exec(db, "PRAGMA synchronous = NORMAL", "setting the sync mode"); a.outcome != Outcome::Ready)
      return a;
  }
  // An existing table named journal is left as it is, whatever its columns; hence the layout check
  // that follows.
  if (Attempt a = Exec(db, kCreateTable, "creating the journal table"); a.outcome != Outcome::Ready) return a;

  int rc = SQLITE_OK;
  Statement columns = Prepare(db, "SELECT name FROM pragma_table_info('journal') ORDER BY cid", rc);
  if (rc != SQLITE_OK) return FromCode(db, rc, "reading the table layout");
  std::vector<std::string> found;
  while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
    found.emplace_back(text ? text : "");
  }
  if (rc != SQLITE_DONE) return FromCode(db, rc, "reading the table layout");
  // Compares names and order, not types. SQLite reports no error here, yet the inserts rely on
  // these columns, so a mismatch is handled like damage.
  if (found != kColumns) return {Outcome::Damaged, "its journal table has an unexpected layout"};
  return {Outcome::Ready, {}};
}

// Renames journal.db to journal.db.corrupt- plus the clock's seconds, and returns the new path, or
// an empty string when the main file could not be renamed.
std::string MoveAside(const std::string& path) {
  const auto stamp =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string target = path + ".corrupt-" + std::to_string(stamp);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) return {};
  // The WAL and shared-memory files belong to the damaged file, not to the fresh one.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    // SQLite finds these files by name, so leftovers would be paired with the new database. Errors
    // are ignored because the main file has already moved.
    if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
  }
  return target;
}

}  // namespace

// The v2 close waits for any statement still open instead of refusing.
void AnalyticsJournal::DbClose::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

AnalyticsJournal::AnalyticsJournal(std::string path, std::unique_ptr<sqlite3, DbClose> db)
    : path(std::move(path)), db(std::move(db)) {}
AnalyticsJournal::AnalyticsJournal(AnalyticsJournal&&) noexcept = default;
AnalyticsJournal& AnalyticsJournal::operator=(AnalyticsJournal&&) noexcept = default;
AnalyticsJournal::~AnalyticsJournal() = default;

Result<AnalyticsJournal> AnalyticsJournal::Open(const std::string& path) {
  const bool inMemory = path == kInMemory;
  if (!inMemory) {
    const fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) return Failure{"Analytics journal: cannot create the folder " + parent.string() + ": " + ec.message()};
  }
  std::string movedAside;
  // The second round is only for the fresh file after a move; damage there as well ends in a
  // Failure instead of another rename.
  for (int round = 0; round < 2; ++round) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owned before rc is looked at, since SQLite usually supplies a handle even when opening
    // fails, and that handle must be closed too.
    std::unique_ptr<sqlite3, DbClose> db(raw);
    Attempt attempt = rc == SQLITE_OK ? Configure(raw, inMemory) : FromCode(raw, rc, "opening");
    if (attempt.outcome == Outcome::Ready) {
      AnalyticsJournal journal(path, std::move(db));
      journal.movedAside = movedAside;
      return journal;
    }
    // Closed before MoveAside, as some platforms refuse to rename an open file.
    db.reset();
    if (attempt.outcome == Outcome::Failed || inMemory || round == 1) {
      return Failure{"Analytics journal: cannot use " + path + " (" + attempt.reason + ")"};
    }
    movedAside = MoveAside(path);
    if (movedAside.empty()) {
      return Failure{"Analytics journal: " + path + " is damaged (" + attempt.reason + ") and cannot be moved aside"};
    }
    Log::Warning("Analytics journal: " + path + " was damaged (" + attempt.reason + "); moved aside to " + movedAside);
  }
  return Failure{"Analytics journal: cannot use " + path};
}

AnalyticsJournal AnalyticsJournal::InMemory() {
  Result<AnalyticsJournal> opened = Open(kInMemory);
  if (opened) return std::move(opened).Value();
  // SQLite without memory for an empty database: nothing will be recorded, and Append says so.
  Log::Error(opened.Error());
  return AnalyticsJournal(kInMemory, nullptr);
}

bool AnalyticsJournal::Append(const JournalRow& row) {
  if (!db) {
    Log::Error("Analytics journal: no database to record into");
    return false;
  }
  int rc = SQLITE_OK;
  Statement s = Prepare(
      db.get(), "INSERT INTO journal (backend, op, name, value, params, time) VALUES (?1, ?2, ?3, ?4, ?5, ?6)", rc);
  if (rc == SQLITE_OK) {
    // Invalid UTF-8 in a parameter is replaced; the default handler would throw and lose the row.
    const std::string params = row.params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Bind positions count from 1, while the column indexes in ReadSince count from 0.
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
    sqlite3_bind_text(s.get(), 1, row.backend.data(), static_cast<int>(row.backend.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s.get(), 2, row.op.data(), static_cast<int>(row.op.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s.get(), 3, row.name.data(), static_cast<int>(row.name.size()), SQLITE_TRANSIENT);
    if (row.value) {
      sqlite3_bind_double(s.get(), 4, *row.value);
    } else {
      // A missing value is stored as NULL, so ReadSince can tell it from a recorded 0.
      sqlite3_bind_null(s.get(), 4);
    }
    sqlite3_bind_text(s.get(), 5, params.data(), static_cast<int>(params.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(s.get(), 6, row.time);
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) return true;
  }
  // A journal that cannot be written refuses every row alike: say why once, not once per event.
  const std::string why = sqlite3_errmsg(db.get());
  // Only the latest reason is remembered: failures A, A, B, A are logged three times, with the
  // note about further rows on the first alone.
  if (why != lastFailure) {
    Log::Error("Analytics journal: a row could not be recorded: " + why +
               (lastFailure.empty() ? "; further rows refused for the same reason are not logged" : ""));
    lastFailure = why;
  }
  return false;
}

// The given id itself is excluded, so 0 returns the whole journal. If reading breaks off midway,
// the error is logged and the rows read so far are returned.
std::vector<JournalRow> AnalyticsJournal::ReadSince(int64_t afterId) const {
  std::vector<JournalRow> rows;
  if (!db) return rows;
  int rc = SQLITE_OK;
  Statement s =
      Prepare(db.get(), "SELECT id, backend, op, name, value, params, time FROM journal WHERE id > ?1 ORDER BY id", rc);
  if (rc != SQLITE_OK) {
    Log::Error(std::string("Analytics journal: cannot read: ") + sqlite3_errmsg(db.get()));
    return rows;
  }
  sqlite3_bind_int64(s.get(), 1, afterId);
  // Copies the text at once, because SQLite's pointer is good only until the next step; NULL
  // becomes an empty string.
  auto text = [&](int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), column));
    return std::string(t ? t : "");
  };
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    JournalRow row;
    row.id = sqlite3_column_int64(s.get(), 0);
    row.backend = text(1);
    row.op = text(2);
    row.name = text(3);
    if (sqlite3_column_type(s.get(), 4) != SQLITE_NULL) row.value = sqlite3_column_double(s.get(), 4);
    // With exceptions off, unreadable text gives a discarded value, which is not an object and so
    // ends up as an empty one below.
    row.params = nlohmann::json::parse(text(5), nullptr, false);
    // Someone edited the file by hand: keep the row, drop what cannot be read.
    if (!row.params.is_object()) row.params = nlohmann::json::object();
    row.time = sqlite3_column_double(s.get(), 6);
    rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) Log::Error(std::string("Analytics journal: cannot read: ") + sqlite3_errmsg(db.get()));
  return rows;
}

// Returns 0 for an empty table, a missing database or a failed query alike; handed to ReadSince,
// the result selects only rows added later.
int64_t AnalyticsJournal::LastId() const {
  if (!db) return 0;
  int rc = SQLITE_OK;
  Statement s = Prepare(db.get(), "SELECT COALESCE(MAX(id), 0) FROM journal", rc);
  if (rc != SQLITE_OK || sqlite3_step(s.get()) != SQLITE_ROW) return 0;
  return sqlite3_column_int64(s.get(), 0);
}

// Leaves out id and time. A missing value still gets its key, as an explicit null.
nlohmann::json ToJson(const JournalRow& row) {
  return {{"backend", row.backend},
          {"op", row.op},
          {"name", row.name},
          {"value", row.value ? nlohmann::json(*row.value) : nlohmann::json(nullptr)},
          {"params", row.params}};
}

}  // namespace jig
