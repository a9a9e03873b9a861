// The saves of jigsaw puzzles in progress: one SQLite file ("photo_puzzles.db" in the data folder).
// An own-photo puzzle's row holds the photo's path, the play copy as JPEG, a thumbnail, the cut (pieces,
// seed) and the table (positions, groups, placed pieces, elapsed time); a classic puzzle's row (one per
// picture of a picture list) its difficulty, table, time and helps used. Each row also keeps the
// table's undo history (column "history", NULL in rows saved before it). The store also remembers which
// puzzle was played last, in the same transaction as its save. Every write is one committed
// transaction (WAL), so a kill loses at most the write in flight, never a save.
//   auto store = PhotoSaveStore::Open(dir / "photo_puzzles.db");  store->Create(save); store->Update(...)
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/io/sqlite_database.h"
#include "jigsaw/photo/photo_puzzle.h"

namespace jig {

inline constexpr const char* kPhotoSaveFile = "photo_puzzles.db";

struct PhotoSave {
  int64_t id = 0;
  std::string photoPath;           // where the player's photo was; the game plays from `picture`
  std::vector<uint8_t> picture;    // the play copy, JPEG
  std::vector<uint8_t> thumbnail;  // a small JPEG for the "Your photos" list
  int pieces = 0;
  uint64_t seed = 0;
  PhotoTableState table;
  double elapsed = 0;  // seconds played
};

struct PhotoSaveSummary {
  int64_t id = 0;
  std::string photoPath;
  int pieces = 0;
  int placed = 0;
  int64_t updated = 0;  // seconds since the epoch
  std::vector<uint8_t> thumbnail;
  int Percent() const { return pieces > 0 ? placed * 100 / pieces : 0; }
};

// A classic puzzle in progress: picture `picture` of the picture list `source` ("" for the built-in
// pictures) at difficulty `difficulty`.
struct ClassicSave {
  std::string source;
  int picture = 0;
  int difficulty = 0;
  PhotoTableState table;
  double elapsed = 0;  // seconds played
  int helpsUsed = 0;   // ClassicHelp bits
  bool operator==(const ClassicSave&) const = default;
};

// The puzzle --resume continues: an own-photo save (photoId) or a classic one (source, picture).
struct LastPlayedPuzzle {
  bool classic = false;
  int64_t photoId = 0;
  std::string source;
  int picture = 0;
};

// Table bytes: a little header, then per piece x, y, z, group and placed; Decode refuses anything
// that is not exactly such a record.
std::vector<uint8_t> EncodePhotoTable(const PhotoTableState& table);
std::optional<PhotoTableState> DecodePhotoTable(std::span<const uint8_t> bytes);

// The store's LastPlayed() read without opening it for use: a missing, damaged or older file gives
// none and is left as it is (the own-photo resume then tells what is wrong with it).
std::optional<LastPlayedPuzzle> PeekLastPlayed(const std::filesystem::path& path);

class PhotoSaveStore {
 public:
  // A damaged file is moved aside (logged) and a new one made; other failures come back as errors.
  static Result<std::unique_ptr<PhotoSaveStore>> Open(const std::filesystem::path& path);
  ~PhotoSaveStore();
  PhotoSaveStore(const PhotoSaveStore&) = delete;
  PhotoSaveStore& operator=(const PhotoSaveStore&) = delete;

  // Safe from two threads at once (the autosave worker and the main thread).
  Result<int64_t> Create(const PhotoSave& save);
  Result<bool> Update(int64_t id, const PhotoTableState& table, double elapsed);
  Result<PhotoSave> Load(int64_t id);
  std::optional<int64_t> Latest();
  std::vector<PhotoSaveSummary> List();
  Result<bool> Remove(int64_t id);

  // Classic puzzles: one save per picture, replaced by each write.
  Result<bool> SaveClassic(const ClassicSave& save);
  Result<ClassicSave> LoadClassic(const std::string& source, int picture);
  // The pictures of `source` with a puzzle in progress, ascending.
  std::vector<int> ClassicInProgress(const std::string& source);
  Result<bool> RemoveClassic(const std::string& source, int picture);

  // The puzzle whose save was written last (a removed one gives way to the newest left); none when
  // no puzzle is in progress.
  std::optional<LastPlayedPuzzle> LastPlayed();

  // Where Open() moved a damaged file before making a new one; empty when it found none.
  std::string setAside;

 private:
  explicit PhotoSaveStore(SqliteDatabase db) : db(std::move(db)) {}
  // Within a write's transaction: this puzzle is the one played last.
  bool MarkLastPlayed(bool classic, int64_t id);
  SqliteDatabase db;
  std::mutex mutex;
};

}  // namespace jig
