/*
 * Keeps own-photo puzzles in progress in one SQLite table, one row per puzzle. Open proves the
 * database, or moves a damaged one aside and starts afresh, and the store it returns owns the
 * connection. Create writes a full row, after which Update rewrites only the table state, the time
 * and the counters, leaving the picture alone. The piece layout travels as a packed blob through
 * EncodePhotoTable and DecodePhotoTable, which must agree byte for byte. Every operation on an
 * open store holds the same mutex from preparing its statement to reading its result.
 */
#include "jigsaw/photo_save_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace jig {
namespace fs = std::filesystem;
namespace {

// The digits read backwards because the low byte comes first in memory on a little-endian machine.
constexpr uint32_t kTableMagic = 0x3157'534A;  // "JSW1"
// Magic, columns and rows, 4 bytes each.
constexpr size_t kHeaderBytes = 12;
// Three floats and the group number, then one byte for placed: 17 bytes. A 2 x 3 table therefore
// takes 12 + 6 * 17 = 114 bytes.
constexpr size_t kPieceBytes = 4 * 4 + 1;

// Owns one prepared statement for a scope. A failed prepare leaves `s` null, which callers test
// before binding, and finalizing null does nothing. Copying is off because two owners would
// finalize the same statement twice.
struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Statement() { sqlite3_finalize(s); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return s != nullptr; }
};

// Appends the value's bytes in the machine's own order. Get reads them back through memcpy as
// well, because 17-byte records leave most numbers unaligned and a pointer cast would not be valid
// there.
template <typename T>
void Put(std::vector<uint8_t>& out, T v) {
  uint8_t b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  out.insert(out.end(), b, b + sizeof(T));
}
template <typename T>
T Get(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

// The bytes are copied out because SQLite's pointer lasts only until the next step or finalize.
// NULL and zero-length columns both come back as an empty vector.
std::vector<uint8_t> Blob(sqlite3_stmt* s, int column) {
  const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(s, column));
  const int n = sqlite3_column_bytes(s, column);
  return p && n > 0 ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>{};
}

std::string Text(sqlite3_stmt* s, int column) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return p ? p : "";
}

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

const char* kSchema =
    "CREATE TABLE IF NOT EXISTS photo_puzzles ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, photo TEXT NOT NULL, picture BLOB NOT NULL, thumbnail BLOB,"
    " pieces INTEGER NOT NULL, seed INTEGER NOT NULL, state BLOB NOT NULL, elapsed REAL NOT NULL,"
    " placed INTEGER NOT NULL, updated INTEGER NOT NULL)";

// Opens and proves the file; null with `damaged` set when it is not a usable database.
sqlite3* TryOpen(const fs::path& path, bool& damaged, std::string& error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.string().c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  auto fail = [&](int code) {
    // Extended codes carry the primary one in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xFF is
    // 11, SQLITE_CORRUPT. Other failures, such as a locked file or missing rights, leave `damaged`
    // false, so Open does not move a sound file away.
    const int primary = code & 0xFF;
    damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    sqlite3_close(db);
    return nullptr;
  };
  if (rc != SQLITE_OK) return fail(rc);
  // Another connection's lock is waited out for up to two seconds before a call reports busy.
  sqlite3_busy_timeout(db, 2000);
  {
    // Opening alone does not read the content, so this is where a file that is no database shows
    // up. A sound one answers with the single row "ok"; the argument 1 stops the check at the
    // first problem.
    Statement check(db, "PRAGMA quick_check(1)");
    if (!check) return fail(sqlite3_errcode(db));
    rc = sqlite3_step(check.s);
    if (rc != SQLITE_ROW) return fail(rc);
    if (Text(check.s, 0) != "ok") {
      damaged = true;
      error = "integrity check failed";
      sqlite3_close(db);
      return nullptr;
    }
  }
  // WAL with NORMAL sync: a killed process never loses a committed transaction, and a save costs
  // no fsync on the frame that made it.
  for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", kSchema}) {
    rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  return db;
}

}  // namespace

// `groups` and `placed` are indexed by position, so they need at least as many entries as
// `positions`, and that count must be columns * rows or DecodePhotoTable will refuse the blob.
std::vector<uint8_t> EncodePhotoTable(const PhotoTableState& t) {
  std::vector<uint8_t> out;
  out.reserve(kHeaderBytes + t.positions.size() * kPieceBytes);
  Put<uint32_t>(out, kTableMagic);
  Put<int32_t>(out, t.columns);
  Put<int32_t>(out, t.rows);
  for (size_t i = 0; i < t.positions.size(); ++i) {
    Put<float>(out, t.positions[i].x);
    Put<float>(out, t.positions[i].y);
    Put<float>(out, t.positions[i].z);
    Put<int32_t>(out, t.groups[i]);
    Put<uint8_t>(out, t.placed[i]);
  }
  return out;
}

std::optional<PhotoTableState> DecodePhotoTable(std::span<const uint8_t> b) {
  if (b.size() < kHeaderBytes || Get<uint32_t>(b.data()) != kTableMagic) return std::nullopt;
  PhotoTableState t;
  t.columns = Get<int32_t>(b.data() + 4);
  t.rows = Get<int32_t>(b.data() + 8);
  // The bounds come before the multiplication: with at most 1000 a side, `n` stays within a
  // million and the size sum below cannot overflow.
  if (t.columns < 1 || t.rows < 1 || t.columns > 1000 || t.rows > 1000) return std::nullopt;
  const size_t n = static_cast<size_t>(t.columns) * static_cast<size_t>(t.rows);
  // An exact match is required before anything is resized, so neither a cut-off blob nor one with
  // extra bytes gets as far as the loop.
  if (b.size() != kHeaderBytes + n * kPieceBytes) return std::nullopt;
  t.positions.resize(n);
  t.groups.resize(n);
  t.placed.resize(n);
  const uint8_t* p = b.data() + kHeaderBytes;
  for (size_t i = 0; i < n; ++i, p += kPieceBytes) {
    t.positions[i] = {Get<float>(p), Get<float>(p + 4), Get<float>(p + 8)};
    t.groups[i] = Get<int32_t>(p + 12);
    t.placed[i] = p[16] ? 1 : 0;
    // One bad piece rejects the whole table. A group number may be -1 or a value below the piece
    // count, so 6 pieces allow -1 to 5.
    if (t.groups[i] < -1 || t.groups[i] >= static_cast<int>(n) || !std::isfinite(t.positions[i].x) ||
        !std::isfinite(t.positions[i].y) || !std::isfinite(t.positions[i].z)) {
      return std::nullopt;
    }
  }
  return t;
}

Result<std::unique_ptr<PhotoSaveStore>> PhotoSaveStore::Open(const fs::path& path) {
  std::error_code ec;
  // An error here is not reported on its own; if the folder is still missing, opening the database
  // fails and gives the message.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  bool damaged = false;
  std::string error;
  sqlite3* db = TryOpen(path, damaged, error);
  if (!db && damaged) {
    // The seconds in the name keep the damaged files of different days apart. If the rename fails,
    // Open gives up rather than write over the old saves.
    const fs::path aside = path.string() + ".damaged-" + std::to_string(Now());
    fs::rename(path, aside, ec);
    if (ec)
      return Failure{"Photo saves " + path.string() + " are damaged and could not be moved aside: " + ec.message()};
    // These side files belong to the database just moved; a new one under the same name must not
    // start with them.
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(path.string() + suffix, ec);
    Log::Error("Photo saves " + path.string() + " were damaged (" + error + "); moved to " + aside.string());
    db = TryOpen(path, damaged, error);
  }
  if (!db) return Failure{"Photo saves " + path.string() + " could not be opened (" + error + ")"};
  return std::unique_ptr<PhotoSaveStore>(new PhotoSaveStore(db));
}

PhotoSaveStore::~PhotoSaveStore() { sqlite3_close(db); }

Result<int64_t> PhotoSaveStore::Create(const PhotoSave& save) {
  std::lock_guard lock(mutex);
  Statement s(db,
              "INSERT INTO photo_puzzles (photo, picture, thumbnail, pieces, seed, state, elapsed, placed, updated)"
              " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  if (!s) return Failure{std::string("saving the photo puzzle: ") + sqlite3_errmsg(db)};
  const std::vector<uint8_t> state = EncodePhotoTable(save.table);
  // The text is copied by SQLite, while the blobs are bound as SQLITE_STATIC, so `save` and
  // `state` must stay unchanged until the step has run.
  sqlite3_bind_text(s.s, 1, save.photoPath.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_blob(s.s, 2, save.picture.data(), static_cast<int>(save.picture.size()), SQLITE_STATIC);
  sqlite3_bind_blob(s.s, 3, save.thumbnail.data(), static_cast<int>(save.thumbnail.size()), SQLITE_STATIC);
  sqlite3_bind_int(s.s, 4, save.pieces);
  // SQLite integers are signed. The cast keeps all 64 bits, and Load casts back to the same seed.
  sqlite3_bind_int64(s.s, 5, static_cast<int64_t>(save.seed));
  sqlite3_bind_blob(s.s, 6, state.data(), static_cast<int>(state.size()), SQLITE_STATIC);
  sqlite3_bind_double(s.s, 7, save.elapsed);
  // Stored beside the blob so that List can show progress without decoding any table.
  sqlite3_bind_int(s.s, 8, save.table.PlacedCount());
  sqlite3_bind_int64(s.s, 9, Now());
  if (sqlite3_step(s.s) != SQLITE_DONE) return Failure{std::string("saving the photo puzzle: ") + sqlite3_errmsg(db)};
  // The row id belongs to the connection's latest insert, so it has to be read while the lock is
  // still held.
  return static_cast<int64_t>(sqlite3_last_insert_rowid(db));
}

Result<bool> PhotoSaveStore::Update(int64_t id, const PhotoTableState& table, double elapsed) {
  std::lock_guard lock(mutex);
  Statement s(db, "UPDATE photo_puzzles SET state = ?2, elapsed = ?3, placed = ?4, updated = ?5 WHERE id = ?1");
  if (!s) return Failure{std::string("saving the table: ") + sqlite3_errmsg(db)};
  const std::vector<uint8_t> state = EncodePhotoTable(table);
  sqlite3_bind_int64(s.s, 1, id);
  sqlite3_bind_blob(s.s, 2, state.data(), static_cast<int>(state.size()), SQLITE_STATIC);
  sqlite3_bind_double(s.s, 3, elapsed);
  sqlite3_bind_int(s.s, 4, table.PlacedCount());
  sqlite3_bind_int64(s.s, 5, Now());
  if (sqlite3_step(s.s) != SQLITE_DONE) return Failure{std::string("saving the table: ") + sqlite3_errmsg(db)};
  // An UPDATE that matches no row still ends with SQLITE_DONE; only the change count shows that
  // the id is gone.
  if (sqlite3_changes(db) != 1) return Failure{"saving the table: the puzzle's save is gone"};
  return true;
}

Result<PhotoSave> PhotoSaveStore::Load(int64_t id) {
  std::lock_guard lock(mutex);
  Statement s(db, "SELECT photo, picture, thumbnail, pieces, seed, state, elapsed FROM photo_puzzles WHERE id = ?1");
  if (!s) return Failure{std::string("reading the save: ") + sqlite3_errmsg(db)};
  sqlite3_bind_int64(s.s, 1, id);
  if (sqlite3_step(s.s) != SQLITE_ROW) return Failure{"there is no such puzzle in progress"};
  PhotoSave save;
  save.id = id;
  save.photoPath = Text(s.s, 0);
  save.picture = Blob(s.s, 1);
  save.thumbnail = Blob(s.s, 2);
  save.pieces = sqlite3_column_int(s.s, 3);
  save.seed = static_cast<uint64_t>(sqlite3_column_int64(s.s, 4));
  // Held in a named vector because DecodePhotoTable reads through a span that does not own its
  // bytes.
  const std::vector<uint8_t> state = Blob(s.s, 5);
  auto table = DecodePhotoTable(state);
  if (!table) return Failure{"the saved table is unreadable"};
  save.table = std::move(*table);
  save.elapsed = sqlite3_column_double(s.s, 6);
  return save;
}

std::optional<int64_t> PhotoSaveStore::Latest() {
  std::lock_guard lock(mutex);
  // `updated` counts whole seconds, so ties happen: of ids 4 and 7 saved in the same second, 7
  // wins. List sorts the same way, which puts this puzzle first there.
  Statement s(db, "SELECT id FROM photo_puzzles ORDER BY updated DESC, id DESC LIMIT 1");
  if (!s || sqlite3_step(s.s) != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int64(s.s, 0);
}

std::vector<PhotoSaveSummary> PhotoSaveStore::List() {
  std::lock_guard lock(mutex);
  std::vector<PhotoSaveSummary> out;
  Statement s(db,
              "SELECT id, photo, pieces, placed, updated, thumbnail FROM photo_puzzles ORDER BY updated DESC, id DESC");
  if (!s) return out;
  while (sqlite3_step(s.s) == SQLITE_ROW) {
    // The values fill the summary's fields in order, so the SELECT's columns and the struct have
    // to change together.
    out.push_back({sqlite3_column_int64(s.s, 0), Text(s.s, 1), sqlite3_column_int(s.s, 2), sqlite3_column_int(s.s, 3),
                   sqlite3_column_int64(s.s, 4), Blob(s.s, 5)});
  }
  return out;
}

Result<bool> PhotoSaveStore::Remove(int64_t id) {
  std::lock_guard lock(mutex);
  // Removing an id that does not exist also succeeds, unlike Update, which reports it.
  Statement s(db, "DELETE FROM photo_puzzles WHERE id = ?1");
  if (!s) return Failure{std::string("removing the save: ") + sqlite3_errmsg(db)};
  sqlite3_bind_int64(s.s, 1, id);
  if (sqlite3_step(s.s) != SQLITE_DONE) return Failure{std::string("removing the save: ") + sqlite3_errmsg(db)};
  return true;
}

}  // namespace jig
