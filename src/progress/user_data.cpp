/*
 * Reads and writes the player's progress as integers in the bound key-value store. Bind has to
 * come first: without a store, reads give 0 and writes are dropped. Bounded values pass through
 * ReadInRange, so callers get a usable number even from a bad record. CurrentLevel and Stars are
 * worked out from the level records on each call, while the two static run values live only in
 * memory.
 */
#include "progress/user_data.h"

#include <algorithm>
#include <limits>
#include <set>

#include "engine/core/log.h"
#include "engine/core/saturating.h"
#include "engine/io/key_value_store.h"

namespace jig {
namespace {
KeyValueStore* boundStore = nullptr;
// Keys already reported out of range: a menu reads every record each time it opens.
std::set<std::string, std::less<>> warnedKeys;
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kMaxDifficulty = 3;
constexpr int kMaxFrameState = 2;
}  // namespace

int UserData::CurrentLevelDifficulty = 0;
int UserData::FrameSelected = -1;

// Only the pointer is kept, so the store must stay alive until another one, or null, is bound.
// Clearing the warned keys lets the new store report its own bad values.
void UserData::Bind(KeyValueStore* store) {
  boundStore = store;
  warnedKeys.clear();
}
KeyValueStore* UserData::BoundStore() { return boundStore; }

void UserData::ResetRunValues() {
  CurrentLevelDifficulty = 0;
  FrameSelected = -1;
}

// If several frames hold state 2, the highest index wins; if none does, FrameSelected keeps its
// present value.
void UserData::RestoreFrameSelected(int frameCount) {
  for (int i = 0; i < frameCount; ++i) {
    if (GetFrameInfo(i) == 2) FrameSelected = i;
  }
}

int UserData::Read(const std::string& key) { return boundStore ? boundStore->GetInt(key, 0) : 0; }

// A level record of 7 reads as 3 and one of -1 as 0. The stored value itself is left unchanged.
int UserData::ReadInRange(const std::string& key, int lo, int hi) {
  const int value = Read(key);
  if (value >= lo && value <= hi) return value;
  const int clamped = std::clamp(value, lo, hi);
  // The insertion succeeds only the first time, which limits the warning to one per key for each
  // binding.
  if (warnedKeys.insert(key).second) {
    Log::Warning("UserData: \"" + key + "\" holds " + std::to_string(value) + ", outside " + std::to_string(lo) + ".." +
                 (hi == kIntMax ? std::string("") : std::to_string(hi)) + "; it is read as " + std::to_string(clamped));
  }
  return clamped;
}

void UserData::Write(const std::string& key, int value) {
  if (boundStore) boundStore->SetInt(key, value);
}

int UserData::LastLevelPlayed() { return ReadInRange("LastLevelPlayed", 0, kLevelCount - 1); }
void UserData::SetLastLevelPlayed(int v) { Write("LastLevelPlayed", v); }
int UserData::Money() { return ReadInRange("Money", 0, kIntMax); }
void UserData::SetMoney(int v) { Write("Money", v); }
// A deduction larger than the balance ends at zero: 50 with an amount of -80 stores 0.
void UserData::AddMoney(int amount) { SetMoney(std::max(0, SaturatingAdd(Money(), amount))); }
int UserData::Restart() { return Read("Restart"); }
void UserData::SetRestart(int v) { Write("Restart", v); }
int UserData::PreviousMask() { return Read("PreviousMask"); }
void UserData::SetPreviousMask(int v) { Write("PreviousMask", v); }
int UserData::PreviousImage() { return Read("PreviousImage"); }
void UserData::SetPreviousImage(int v) { Write("PreviousImage", v); }
int UserData::PreviousCollection() { return Read("PreviousCollection"); }
void UserData::SetPreviousCollection(int v) { Write("PreviousCollection", v); }

std::string UserData::LevelInfoKey(int level) { return LevelInfo + std::to_string(level); }
std::string UserData::FrameInfoKey(int index) { return FrameInfo + std::to_string(index); }
// The numbers are joined without a separator, so collection 2 and picture 13 end in 213. Keys stay
// distinct as long as the collection number has one digit.
std::string UserData::ImageInfoKey(int c, int i) { return ImageInfo + std::to_string(c) + std::to_string(i); }
std::string UserData::CollectionCountInfoKey(int c) { return CollectionCountInfo + std::to_string(c); }

int UserData::GetLevelInfo(int level) { return ReadInRange(LevelInfoKey(level), 0, kMaxDifficulty); }
void UserData::SetLevelInfo(int level, int difficulty) { Write(LevelInfoKey(level), difficulty); }
int UserData::GetFrameInfo(int index) { return ReadInRange(FrameInfoKey(index), 0, kMaxFrameState); }
// Choosing a frame does not lower the one chosen before; the caller must write that one back to 1.
void UserData::SetFrameInfo(int index, bool chosen) { Write(FrameInfoKey(index), chosen ? 2 : 1); }
int UserData::GetImageCollectionInfo(int c, int i) { return Read(ImageInfoKey(c, i)); }
void UserData::SetImageCollectionInfo(int c, int i) { Write(ImageInfoKey(c, i), 1); }
int UserData::GetImageCollectionCount(int c) { return ReadInRange(CollectionCountInfoKey(c), 0, kIntMax); }
// Adds to the clamped count, so a negative stored value becomes 1.
void UserData::IncrementImageCollectionCount(int c) {
  Write(CollectionCountInfoKey(c), SaturatingAdd(GetImageCollectionCount(c), 1));
}

// Records 3, 1, 0, 2 give level 2, the first zero. When no record is zero the result is 0.
int UserData::CurrentLevel() {
  int current = -1;
  for (int level = 0; level < kLevelCount; ++level) {
    if (GetLevelInfo(level) == 0 && current < 0) current = level;
  }
  return current < 0 ? 0 : current;
}

int UserData::Stars() {
  int stars = 0;
  for (int level = 0; level < kLevelCount; ++level) stars += GetLevelInfo(level);
  return stars;
}

// The picture's mark makes this safe to repeat: a second call for the same picture returns before
// the count is raised.
void UserData::CollectPicture(int c, int i) {
  if (GetImageCollectionInfo(c, i) != 0) return;
  IncrementImageCollectionCount(c);
  SetImageCollectionInfo(c, i);
}

}  // namespace jig
