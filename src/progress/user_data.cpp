#include "progress/user_data.h"

#include "engine/io/key_value_store.h"

namespace jig {
namespace {
KeyValueStore* boundStore = nullptr;
}  // namespace

int UserData::CurrentLevelDifficulty = 0;
int UserData::FrameSelected = -1;

void UserData::Bind(KeyValueStore* store) { boundStore = store; }
KeyValueStore* UserData::BoundStore() { return boundStore; }

void UserData::ResetRunValues() {
  CurrentLevelDifficulty = 0;
  FrameSelected = -1;
}

void UserData::RestoreFrameSelected(int frameCount) {
  for (int i = 0; i < frameCount; ++i) {
    if (GetFrameInfo(i) == 2) FrameSelected = i;
  }
}

int UserData::Read(const std::string& key) { return boundStore ? boundStore->GetInt(key, 0) : 0; }

void UserData::Write(const std::string& key, int value) {
  if (boundStore) boundStore->SetInt(key, value);
}

int UserData::LastLevelPlayed() { return Read("LastLevelPlayed"); }
void UserData::SetLastLevelPlayed(int v) { Write("LastLevelPlayed", v); }
int UserData::Money() { return Read("Money"); }
void UserData::SetMoney(int v) { Write("Money", v); }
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
std::string UserData::ImageInfoKey(int c, int i) { return ImageInfo + std::to_string(c) + std::to_string(i); }
std::string UserData::CollectionCountInfoKey(int c) { return CollectionCountInfo + std::to_string(c); }

int UserData::GetLevelInfo(int level) { return Read(LevelInfoKey(level)); }
void UserData::SetLevelInfo(int level, int difficulty) { Write(LevelInfoKey(level), difficulty); }
int UserData::GetFrameInfo(int index) { return Read(FrameInfoKey(index)); }
void UserData::SetFrameInfo(int index, bool chosen) { Write(FrameInfoKey(index), chosen ? 2 : 1); }
int UserData::GetImageCollectionInfo(int c, int i) { return Read(ImageInfoKey(c, i)); }
void UserData::SetImageCollectionInfo(int c, int i) { Write(ImageInfoKey(c, i), 1); }
int UserData::GetImageCollectionCount(int c) { return Read(CollectionCountInfoKey(c)); }
void UserData::IncrementImageCollectionCount(int c) {
  Write(CollectionCountInfoKey(c), GetImageCollectionCount(c) + 1);
}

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

void UserData::CollectPicture(int c, int i) {
  if (GetImageCollectionInfo(c, i) != 0) return;
  IncrementImageCollectionCount(c);
  SetImageCollectionInfo(c, i);
}

}  // namespace jig
