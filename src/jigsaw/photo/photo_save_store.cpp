/*
 * Keeps puzzles in progress in SQLite tables, with each table state packed into a compact byte
 * record that is checked in full when read back. Opening goes through TryOpen, which proves the
 * file and brings its schema up to date before a store exists. Saves run under one mutex and
 * inside a transaction that also moves the last-played mark, so a save and its mark are committed
 * together. The undo history travels beside the byte record in its own column, so loading fills it
 * in separately. The last-played query is shared by the open store and by a peek that makes no
 * store.
 */
#include "jigsaw/photo/photo_save_store.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/log.h"

namespace jig {
namespace fs = std::filesystem;
namespace {

// Put copies values in the machine's own byte order, so the four letters read in this order in the
// file on a little-endian machine, where the low byte 0x4A ("J") comes first.
constexpr uint32_t kTableMagic = 0x3157'534A;  // "JSW1"
constexpr size_t kHeaderBytes = 12;
// Three floats and a group at four bytes each, then one byte for placed: 17 in all, with no
// padding. A 2 × 2 table takes 12 + 4 × 17 = 80 bytes.
constexpr size_t kPieceBytes = 4 * 4 + 1;

template <typename T>
void Put(std::vector<uint8_t>& out, T v) {
  uint8_t b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  out.insert(out.end(), b, b + sizeof(T));
}
// Copies instead of casting the pointer because the fields are not aligned: the second piece
// starts at byte 12 + 17 = 29, where a direct float read would be undefined. The caller must have
// checked that sizeof(T) bytes are there.
template <typename T>
T Get(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

// No bytes are stored as NULL: a missing thumbnail reads as none, and a missing picture is refused by
// its NOT NULL column rather than saved as a puzzle that cannot be continued.
void BindBlobOrNull(SqliteStatement& s, int index, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) {
    s.BindNull(index);
  } else {
    s.BindBlob(index, bytes);
  }
}

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

const char* kSchema =
    "CREATE TABLE IF NOT EXISTS photo_puzzles ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, photo TEXT NOT NULL, picture BLOB NOT NULL, thumbnail BLOB,"
    " pieces INTEGER NOT NULL, seed INTEGER NOT NULL, state BLOB NOT NULL, elapsed REAL NOT NULL,"
    " placed INTEGER NOT NULL, updated INTEGER NOT NULL, history BLOB)";
const char* kClassicSchema =
    "CREATE TABLE IF NOT EXISTS classic_puzzles ("
    " source TEXT NOT NULL, picture INTEGER NOT NULL, difficulty INTEGER NOT NULL, state BLOB NOT NULL,"
    " elapsed REAL NOT NULL, helps INTEGER NOT NULL, placed INTEGER NOT NULL, updated INTEGER NOT NULL,"
    " history BLOB, PRIMARY KEY (source, picture))";
// One row: the kind (0 own photo, 1 classic) and row id of the puzzle saved last.
const char* kLastPlayedSchema =
    "CREATE TABLE IF NOT EXISTS last_played (slot INTEGER PRIMARY KEY CHECK (slot = 0),"
    " classic INTEGER NOT NULL, id INTEGER NOT NULL)";

// Opens and proves the file; a failure with `damaged` set when it is not a usable database.
Result<SqliteDatabase> TryOpen(const fs::path& path, bool& damaged) {
  SqliteDatabase db = SqliteDatabase::Open(path, {.create = true, .serialized = true, .busyTimeoutMs = 2000});
  // Reads the connection's current error, so it has to be called straight after the step that
  // failed, before another call on db replaces that error.
  auto fail = [&]() -> Result<SqliteDatabase> {
    damaged = db.LastErrorMeansDamaged();
    return Failure{db.LastError()};
  };
  if (!db.IsOpen()) return fail();
  {
    // quick_check answers with the single row "ok" or with a description of a problem; the
    // argument 1 stops it at the first. A bad answer is an ordinary result row and not an SQLite
    // error, which is why damaged is set by hand below. The braces end the statement before the
    // journal mode is changed.
    SqliteStatement check = db.Prepare("PRAGMA quick_check(1)");
    if (!check || check.Step() != SqliteStep::Row) return fail();
    if (check.ColumnText(0) != "ok") {
      damaged = true;
      return Failure{"integrity check failed"};
    }
  }
  // WAL with NORMAL sync: a killed process never loses a committed transaction, and a save costs
  // no fsync on the frame that made it.
  for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", kSchema, kClassicSchema, kLastPlayedSchema}) {
    if (!db.Exec(sql)) return fail();
  }
  // The undo history came later: files made before it get its column, their saves none.
  for (const char* table : {"photo_puzzles", "classic_puzzles"}) {
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so the new column has to be
    // added separately. Column 1 of table_info is the column's name; looking first matters because
    // adding a column that is already there is an error, which would make every later opening
    // fail.
    bool has = false;
    SqliteStatement columns = db.Prepare(std::string("PRAGMA table_info(") + table + ")");
    if (!columns) return fail();
    while (columns.Step() == SqliteStep::Row) has = has || columns.ColumnText(1) == "history";
    if (!has && !db.Exec(std::string("ALTER TABLE ") + table + " ADD COLUMN history BLOB")) return fail();
  }
  return db;
}

}  // namespace

// Writes the header and then the pieces in index order. The groups and placed lists must be as
// long as positions, since that one size drives the loop. The history is left out, so callers
// store t.history themselves.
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

// Refuses a bad record as a whole, never returning a partly filled table. The size is checked
// before each group of reads: first that the header is there, then that the length matches the
// grid exactly. The history of the result is empty.
std::optional<PhotoTableState> DecodePhotoTable(std::span<const uint8_t> b) {
  if (b.size() < kHeaderBytes || Get<uint32_t>(b.data()) != kTableMagic) return std::nullopt;
  PhotoTableState t;
  t.columns = Get<int32_t>(b.data() + 4);
  t.rows = Get<int32_t>(b.data() + 8);
  // Limiting both sides first keeps the product at 1,000,000 or below, so neither the size sum nor
  // the resizes can be driven out of bounds by a corrupt header.
  if (t.columns < 1 || t.rows < 1 || t.columns > 1000 || t.rows > 1000) return std::nullopt;
  const size_t n = static_cast<size_t>(t.columns) * static_cast<size_t>(t.rows);
  // A 4 × 3 grid has n = 12 and needs 12 + 12 × 17 = 216 bytes; 215 or 217 is refused. After this
  // the loop can read without checks of its own.
  if (b.size() != kHeaderBytes + n * kPieceBytes) return std::nullopt;
  t.positions.resize(n);
  t.groups.resize(n);
  t.placed.resize(n);
  const uint8_t* p = b.data() + kHeaderBytes;
  for (size_t i = 0; i < n; ++i, p += kPieceBytes) {
    t.positions[i] = {Get<float>(p), Get<float>(p + 4), Get<float>(p + 8)};
    t.groups[i] = Get<int32_t>(p + 12);
    t.placed[i] = p[16] ? 1 : 0;
    // Group numbers run from -1 (alone) to n - 1, so 12 pieces allow -1 to 11. NaN and infinite
    // coordinates are refused here, before they can reach the scene.
    if (t.groups[i] < -1 || t.groups[i] >= static_cast<int>(n) || !std::isfinite(t.positions[i].x) ||
        !std::isfinite(t.positions[i].y) || !std::isfinite(t.positions[i].z)) {
      return std::nullopt;
    }
  }
  return t;
}

// Tries once, and tries a second time only after a damaged file has been renamed. Errors of other
// kinds, such as a locked file, leave the file where it is. A second failure is returned and not
// repaired again.
Result<std::unique_ptr<PhotoSaveStore>> PhotoSaveStore::Open(const fs::path& path) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  bool damaged = false;
  std::string setAsidePath;
  Result<SqliteDatabase> db = TryOpen(path, damaged);
  if (!db && damaged) {
    // The time in seconds goes into the name so that a later damaged file gets a different one.
    // TryOpen's connection was local to it and is gone by now, so the rename does not pull the
    // file from under it.
    const fs::path aside = path.string() + ".damaged-" + std::to_string(Now());
    fs::rename(path, aside, ec);
    if (ec)
      return Failure{"Photo saves " + path.string() + " are damaged and could not be moved aside: " + ec.message()};
    // The side files belong to the database just moved and are found by name, so left behind they
    // would sit next to the new database as if they were its own. Errors are ignored because they
    // often do not exist.
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(path.string() + suffix, ec);
    Log::Error("Photo saves " + path.string() + " were damaged (" + db.Error() + "); moved to " + aside.string());
    setAsidePath = aside.string();
    db = TryOpen(path, damaged);
  }
  if (!db) return Failure{"Photo saves " + path.string() + " could not be opened (" + db.Error() + ")"};
  std::unique_ptr<PhotoSaveStore> store(new PhotoSaveStore(std::move(db).Value()));
  store->setAside = std::move(setAsidePath);
  return store;
}

PhotoSaveStore::~PhotoSaveStore() = default;

// Takes no lock and starts no transaction: the caller must hold the mutex, which is not recursive,
// and commit afterwards. The fixed slot 0 is the primary key, so each call replaces the one row.
bool PhotoSaveStore::MarkLastPlayed(bool classic, int64_t id) {
  SqliteStatement s = db.Prepare("INSERT OR REPLACE INTO last_played (slot, classic, id) VALUES (0, ?1, ?2)");
  if (!s) return false;
  s.BindInt64(1, classic ? 1 : 0);
  s.BindInt64(2, id);
  return s.Step() == SqliteStep::Done;
}

// Inserts the puzzle and marks it as last played in one transaction; a return before Commit keeps
// neither. The id in save is not used: the database assigns a new one, which is returned for later
// calls to Update.
Result<int64_t> PhotoSaveStore::Create(const PhotoSave& save) {
  std::lock_guard lock(mutex);
  SqliteTransaction transaction(db);
  if (!transaction) return Failure{"saving the photo puzzle: " + db.LastError()};
  SqliteStatement s = db.Prepare(
      "INSERT INTO photo_puzzles (photo, picture, thumbnail, pieces, seed, state, elapsed, placed, updated, history)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
  if (!s) return Failure{"saving the photo puzzle: " + db.LastError()};
  s.BindText(1, save.photoPath);
  BindBlobOrNull(s, 2, save.picture);
  BindBlobOrNull(s, 3, save.thumbnail);
  s.BindInt64(4, save.pieces);
  // SQLite integers are signed 64-bit, so a seed above the signed range is stored as a negative
  // number: 2^64 - 1 becomes -1. Load casts it back to the same seed, which the cut depends on.
  s.BindInt64(5, static_cast<int64_t>(save.seed));
  s.BindBlob(6, EncodePhotoTable(save.table));
  s.BindDouble(7, save.elapsed);
  s.BindInt64(8, save.table.PlacedCount());
  s.BindInt64(9, Now());
  BindBlobOrNull(s, 10, save.table.history);
  if (s.Step() != SqliteStep::Done) return Failure{"saving the photo puzzle: " + db.LastError()};
  // Read before MarkLastPlayed, whose own insert would replace the connection's last insert id.
  const int64_t id = db.LastInsertId();
  if (!MarkLastPlayed(false, id) || !transaction.Commit()) return Failure{"saving the photo puzzle: " + db.LastError()};
  return id;
}

// Rewrites only what changes during play. The picture, thumbnail, piece count and seed stay as
// Create wrote them, so an autosave does not write the photo again.
Result<bool> PhotoSaveStore::Update(int64_t id, const PhotoTableState& table, double elapsed) {
  std::lock_guard lock(mutex);
  SqliteTransaction transaction(db);
  if (!transaction) return Failure{"saving the table: " + db.LastError()};
  SqliteStatement s =
      db.Prepare("UPDATE photo_puzzles SET state = ?2, elapsed = ?3, placed = ?4, updated = ?5, history = ?6 WHERE id = ?1");
  if (!s) return Failure{"saving the table: " + db.LastError()};
  s.BindInt64(1, id);
  s.BindBlob(2, EncodePhotoTable(table));
  s.BindDouble(3, elapsed);
  s.BindInt64(4, table.PlacedCount());
  s.BindInt64(5, Now());
  BindBlobOrNull(s, 6, table.history);
  if (s.Step() != SqliteStep::Done) return Failure{"saving the table: " + db.LastError()};
  // An UPDATE that matches no row still ends in Done, so only the change count shows that the save
  // was removed meanwhile. It must be read before MarkLastPlayed, which changes a row itself.
  if (db.Changes() != 1) return Failure{"saving the table: the puzzle's save is gone"};
  if (!MarkLastPlayed(false, id) || !transaction.Commit()) return Failure{"saving the table: " + db.LastError()};
  return true;
}

Result<PhotoSave> PhotoSaveStore::Load(int64_t id) {
  std::lock_guard lock(mutex);
  SqliteStatement s =
      db.Prepare("SELECT photo, picture, thumbnail, pieces, seed, state, elapsed, history FROM photo_puzzles WHERE id = ?1");
  if (!s) return Failure{"reading the save: " + db.LastError()};
  s.BindInt64(1, id);
  if (s.Step() != SqliteStep::Row) return Failure{"there is no such puzzle in progress"};
  PhotoSave save;
  save.id = id;
  save.photoPath = s.ColumnText(0);
  save.picture = s.ColumnBlob(1);
  save.thumbnail = s.ColumnBlob(2);
  save.pieces = static_cast<int>(s.ColumnInt64(3));
  save.seed = static_cast<uint64_t>(s.ColumnInt64(4));
  auto table = DecodePhotoTable(s.ColumnBlob(5));
  if (!table) return Failure{"the saved table is unreadable"};
  save.table = std::move(*table);
  // Set after the move above, because that assignment replaces the whole table, history included.
  // A NULL column gives an empty history.
  save.table.history = s.ColumnBlob(7);
  save.elapsed = s.ColumnDouble(6);
  return save;
}

// Times are whole seconds, so two saves can tie; the higher id then wins. List uses the same
// order, so its first entry is this save.
std::optional<int64_t> PhotoSaveStore::Latest() {
  std::lock_guard lock(mutex);
  SqliteStatement s = db.Prepare("SELECT id FROM photo_puzzles ORDER BY updated DESC, id DESC LIMIT 1");
  if (s.Step() != SqliteStep::Row) return std::nullopt;
  return s.ColumnInt64(0);
}

// Selects neither the picture nor the table state, so listing many saves does not read their large
// blobs; Load fetches those for one save.
std::vector<PhotoSaveSummary> PhotoSaveStore::List() {
  std::lock_guard lock(mutex);
  std::vector<PhotoSaveSummary> out;
  SqliteStatement s = db.Prepare(
      "SELECT id, photo, pieces, placed, updated, thumbnail FROM photo_puzzles ORDER BY updated DESC, id DESC");
  while (s.Step() == SqliteStep::Row) {
    out.push_back({s.ColumnInt64(0), s.ColumnText(1), static_cast<int>(s.ColumnInt64(2)),
                   static_cast<int>(s.ColumnInt64(3)), s.ColumnInt64(4), s.ColumnBlob(5)});
  }
  return out;
}

// Removing an id that has no row also succeeds, as the DELETE still ends in Done. The last-played
// mark is left alone: QueryLastPlayed passes over a mark whose row is gone, and AUTOINCREMENT
// never hands a used id to a later photo puzzle.
Result<bool> PhotoSaveStore::Remove(int64_t id) {
  std::lock_guard lock(mutex);
  SqliteStatement s = db.Prepare("DELETE FROM photo_puzzles WHERE id = ?1");
  if (!s) return Failure{"removing the save: " + db.LastError()};
  s.BindInt64(1, id);
  if (s.Step() != SqliteStep::Done) return Failure{"removing the save: " + db.LastError()};
  return true;
}

// Inserts the picture's first save or overwrites the existing one in place, keeping its rowid. The
// rowid comes from RETURNING because the last insert id is not set when the conflict turns the
// insert into an update.
Result<bool> PhotoSaveStore::SaveClassic(const ClassicSave& save) {
  std::lock_guard lock(mutex);
  SqliteTransaction transaction(db);
  if (!transaction) return Failure{"saving the puzzle: " + db.LastError()};
  SqliteStatement s = db.Prepare(
      "INSERT INTO classic_puzzles (source, picture, difficulty, state, elapsed, helps, placed, updated, history)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) ON CONFLICT (source, picture) DO UPDATE SET"
      " difficulty = excluded.difficulty, state = excluded.state, elapsed = excluded.elapsed,"
      " helps = excluded.helps, placed = excluded.placed, updated = excluded.updated, history = excluded.history"
      " RETURNING rowid");
  if (!s) return Failure{"saving the puzzle: " + db.LastError()};
  s.BindText(1, save.source);
  s.BindInt64(2, save.picture);
  s.BindInt64(3, save.difficulty);
  s.BindBlob(4, EncodePhotoTable(save.table));
  s.BindDouble(5, save.elapsed);
  s.BindInt64(6, save.helpsUsed);
  s.BindInt64(7, save.table.PlacedCount());
  s.BindInt64(8, Now());
  BindBlobOrNull(s, 9, save.table.history);
  if (s.Step() != SqliteStep::Row) return Failure{"saving the puzzle: " + db.LastError()};
  const int64_t id = s.ColumnInt64(0);
  // The first step delivered the RETURNING row; this one runs the statement to its end before the
  // transaction commits.
  if (s.Step() != SqliteStep::Done) return Failure{"saving the puzzle: " + db.LastError()};
  if (!MarkLastPlayed(true, id) || !transaction.Commit()) return Failure{"saving the puzzle: " + db.LastError()};
  return true;
}

Result<ClassicSave> PhotoSaveStore::LoadClassic(const std::string& source, int picture) {
  std::lock_guard lock(mutex);
  SqliteStatement s = db.Prepare(
      "SELECT difficulty, state, elapsed, helps, history FROM classic_puzzles WHERE source = ?1 AND picture = ?2");
  if (!s) return Failure{"reading the save: " + db.LastError()};
  s.BindText(1, source);
  s.BindInt64(2, picture);
  if (s.Step() != SqliteStep::Row) return Failure{"there is no such puzzle in progress"};
  ClassicSave save;
  save.source = source;
  save.picture = picture;
  save.difficulty = static_cast<int>(s.ColumnInt64(0));
  auto table = DecodePhotoTable(s.ColumnBlob(1));
  if (!table) return Failure{"the saved table is unreadable"};
  save.table = std::move(*table);
  save.elapsed = s.ColumnDouble(2);
  save.helpsUsed = static_cast<int>(s.ColumnInt64(3));
  save.table.history = s.ColumnBlob(4);
  return save;
}

// An empty list can also mean that the query could not be prepared; the cause is not reported.
std::vector<int> PhotoSaveStore::ClassicInProgress(const std::string& source) {
  std::lock_guard lock(mutex);
  std::vector<int> out;
  SqliteStatement s = db.Prepare("SELECT picture FROM classic_puzzles WHERE source = ?1 ORDER BY picture");
  if (!s) return out;
  s.BindText(1, source);
  while (s.Step() == SqliteStep::Row) out.push_back(static_cast<int>(s.ColumnInt64(0)));
  return out;
}

Result<bool> PhotoSaveStore::RemoveClassic(const std::string& source, int picture) {
  std::lock_guard lock(mutex);
  SqliteStatement s = db.Prepare("DELETE FROM classic_puzzles WHERE source = ?1 AND picture = ?2");
  if (!s) return Failure{"removing the save: " + db.LastError()};
  s.BindText(1, source);
  s.BindInt64(2, picture);
  if (s.Step() != SqliteStep::Done) return Failure{"removing the save: " + db.LastError()};
  return true;
}

namespace {

// Takes the database and not the store, so the caller does any locking. Rank 0 rows exist only if
// the mark joins to a living save, and they sort ahead of all rank 1 rows whatever their time. If
// the mark names photo 7 and that row is gone, only rank 1 is left: a photo saved at 500 and a
// classic at 600 then give the classic.
std::optional<LastPlayedPuzzle> QueryLastPlayed(SqliteDatabase& db) {
  // The marked puzzle while its save is there; otherwise the newest save of either kind.
  SqliteStatement s = db.Prepare(
      "SELECT classic, id, source, picture FROM ("
      " SELECT 0 AS rank, 0 AS classic, p.id AS id, '' AS source, 0 AS picture, 0 AS updated FROM last_played m"
      "  JOIN photo_puzzles p ON m.classic = 0 AND p.id = m.id"
      " UNION ALL SELECT 0, 1, c.rowid, c.source, c.picture, 0 FROM last_played m"
      "  JOIN classic_puzzles c ON m.classic = 1 AND c.rowid = m.id"
      " UNION ALL SELECT 1, 0, id, '', 0, updated FROM photo_puzzles"
      " UNION ALL SELECT 1, 1, rowid, source, picture, updated FROM classic_puzzles)"
      " ORDER BY rank, updated DESC, id DESC LIMIT 1");
  // Preparing fails when a table is not there, as PeekLastPlayed can meet in an older file, and
  // that counts as no puzzle.
  if (!s || s.Step() != SqliteStep::Row) return std::nullopt;
  LastPlayedPuzzle last;
  // Only the fields of the puzzle's own kind are filled; the others keep their defaults, so
  // callers must look at classic first.
  last.classic = s.ColumnInt64(0) != 0;
  if (last.classic) {
    last.source = s.ColumnText(2);
    last.picture = static_cast<int>(s.ColumnInt64(3));
  } else {
    last.photoId = s.ColumnInt64(1);
  }
  return last;
}

}  // namespace

std::optional<LastPlayedPuzzle> PhotoSaveStore::LastPlayed() {
  std::lock_guard lock(mutex);
  return QueryLastPlayed(db);
}

// Runs none of TryOpen's checks, schema changes or renaming, and does not create a file. It uses a
// connection of its own, so the store's mutex plays no part; a writer elsewhere is waited for up
// to two seconds.
std::optional<LastPlayedPuzzle> PeekLastPlayed(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  SqliteDatabase db = SqliteDatabase::Open(path, {.create = false, .busyTimeoutMs = 2000});
  if (!db.IsOpen()) return std::nullopt;
  return QueryLastPlayed(db);
}

}  // namespace jig
