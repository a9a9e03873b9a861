// UserData: the swap puzzle's player data, every value a 32-bit integer in the key-value store
// under a fixed key or a prefix plus indexes ("LevelInfo" + level, "ImageInfo" + collection + picture).
// These keys and defaults are the save format. Nothing is cached: every read and write goes to the
// store at once. The app binds the store at start; two run-time values live only in memory.
// Reads keep values in their valid range (a hand-edited or damaged store must not give negative
// coins or a level record of 7): out-of-range values are clamped, with one warning per key.
#pragma once
#include <string>

namespace jig {

class KeyValueStore;

class UserData {
 public:
  UserData() = delete;

  // The store every read and write goes to; unbound, reads give 0 and writes are dropped.
  static void Bind(KeyValueStore* store);
  static KeyValueStore* BoundStore();

  static constexpr int kLevelCount = 30;

  // Run-time values, not persisted; reset to their defaults when the app starts.
  static int CurrentLevelDifficulty;  // 0 until the menu sets it
  static int FrameSelected;           // -1 until the frames shop has chosen one

  static int LastLevelPlayed();
  static void SetLastLevelPlayed(int value);
  static int Money();
  static void SetMoney(int value);
  // Adds (or with a negative amount takes) coins, stopping at 0 and at the int limit.
  static void AddMoney(int amount);
  static int Restart();
  static void SetRestart(int value);
  static int PreviousMask();
  static void SetPreviousMask(int value);
  static int PreviousImage();
  static void SetPreviousImage(int value);
  static int PreviousCollection();
  static void SetPreviousCollection(int value);

  static int GetLevelInfo(int level);
  static void SetLevelInfo(int level, int difficulty);
  static int GetFrameInfo(int index);
  static void SetFrameInfo(int index, bool chosen);
  static int GetImageCollectionInfo(int collectionIndex, int index);
  static void SetImageCollectionInfo(int collectionIndex, int index);
  static int GetImageCollectionCount(int collectionIndex);
  static void IncrementImageCollectionCount(int collectionIndex);

  // The first level without a completion record, or 0 when every level has one (reads all 30).
  static int CurrentLevel();
  // The sum of the 30 completion records.
  static int Stars();
  // Records a solved picture once: the count of its collection rises only the first time.
  static void CollectPicture(int collectionIndex, int index);

  // Run-time values back to their start-up defaults (a new run; tests).
  static void ResetRunValues();
  // At start-up: FrameSelected from the stored choice (the frame of 0..frameCount-1 stored as 2,
  // the last one as the shop would), so the level shows the chosen frame before the shop is opened.
  static void RestoreFrameSelected(int frameCount);

  // The composed keys, exposed for tests and tools.
  static std::string LevelInfoKey(int level);
  static std::string FrameInfoKey(int index);
  static std::string ImageInfoKey(int collectionIndex, int index);
  static std::string CollectionCountInfoKey(int collectionIndex);

 private:
  static inline const std::string LevelInfo = "LevelInfo";
  static inline const std::string FrameInfo = "FrameInfo";
  static inline const std::string ImageInfo = "ImageInfo";
  static inline const std::string CollectionCountInfo = "CollectionCountInfo";
  static int Read(const std::string& key);
  // Read, clamped to lo..hi; a value outside is logged once per key and run.
  static int ReadInRange(const std::string& key, int lo, int hi);
  static void Write(const std::string& key, int value);
};

}  // namespace jig
