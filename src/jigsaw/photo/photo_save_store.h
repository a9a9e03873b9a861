// The saves of own-photo puzzles in progress: one SQLite file ("photo_puzzles.db" in the data
// folder) with one row per puzzle holding the photo's path, the play copy as JPEG, a thumbnail, the
// cut (pieces, seed) and the table (positions, groups, placed pieces, elapsed time). Every write is
// one committed transaction (WAL), so a kill loses at most the write in flight, never a save.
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

// Table bytes: a little header, then per piece x, y, z, group and placed; Decode refuses anything
// that is not exactly such a record.
std::vector<uint8_t> EncodePhotoTable(const PhotoTableState& table);
std::optional<PhotoTableState> DecodePhotoTable(std::span<const uint8_t> bytes);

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

  // Where Open() moved a damaged file before making a new one; empty when it found none.
  std::string setAside;

 private:
  explicit PhotoSaveStore(SqliteDatabase db) : db(std::move(db)) {}
  SqliteDatabase db;
  std::mutex mutex;
};

}  // namespace jig
