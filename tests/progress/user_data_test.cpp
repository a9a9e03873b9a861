#include "progress/user_data.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/io/key_value_store.h"

namespace jig {
namespace {

class UserDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = std::make_unique<KeyValueStore>(KeyValueStore::Open(std::string(KeyValueStore::kInMemory)).Value());
    UserData::Bind(store.get());
    UserData::ResetRunValues();
  }
  void TearDown() override { UserData::Bind(nullptr); }
  std::unique_ptr<KeyValueStore> store;
};

TEST_F(UserDataTest, FreshInstallationReadsZeroEverywhere) {
  EXPECT_EQ(UserData::CurrentLevel(), 0);
  EXPECT_EQ(UserData::Money(), 0);
  EXPECT_EQ(UserData::Stars(), 0);
  EXPECT_EQ(UserData::GetFrameInfo(0), 0);
  EXPECT_EQ(UserData::GetImageCollectionInfo(0, 0), 0);
  EXPECT_EQ(UserData::CurrentLevelDifficulty, 0);
  EXPECT_EQ(UserData::FrameSelected, -1);
}

TEST_F(UserDataTest, KeysAreThePrefixPlusPlainDecimalIndexes) {
  struct Case {
    std::string key, expected;
  } cases[] = {
      {UserData::LevelInfoKey(0), "LevelInfo0"},       {UserData::LevelInfoKey(10), "LevelInfo10"},
      {UserData::LevelInfoKey(29), "LevelInfo29"},     {UserData::FrameInfoKey(12), "FrameInfo12"},
      {UserData::ImageInfoKey(2, 13), "ImageInfo213"}, {UserData::ImageInfoKey(6, 0), "ImageInfo60"},
      {UserData::ImageInfoKey(6, 10), "ImageInfo610"}, {UserData::CollectionCountInfoKey(3), "CollectionCountInfo3"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
}

TEST_F(UserDataTest, WritesGoToTheStoreUnderTheirKeys) {
  UserData::SetMoney(140);
  UserData::SetLastLevelPlayed(5);
  UserData::SetRestart(1);
  UserData::SetPreviousMask(2);
  UserData::SetPreviousImage(7);
  UserData::SetPreviousCollection(3);
  UserData::SetLevelInfo(4, 3);
  UserData::SetLevelInfo(4, 1);  // replaces, not a maximum
  UserData::SetFrameInfo(5, true);
  UserData::SetFrameInfo(5, false);  // stays owned, no longer chosen
  UserData::IncrementImageCollectionCount(2);
  EXPECT_EQ(store->GetInt("Money"), 140);
  EXPECT_EQ(store->GetInt("LastLevelPlayed"), 5);
  EXPECT_EQ(store->GetInt("Restart"), 1);
  EXPECT_EQ(store->GetInt("PreviousMask"), 2);
  EXPECT_EQ(store->GetInt("PreviousImage"), 7);
  EXPECT_EQ(store->GetInt("PreviousCollection"), 3);
  EXPECT_EQ(store->GetInt("LevelInfo4"), 1);
  EXPECT_EQ(store->GetInt("FrameInfo5"), 1);
  EXPECT_EQ(store->GetInt("CollectionCountInfo2"), 1);
}

TEST_F(UserDataTest, CurrentLevelIsTheFirstWithoutARecord) {
  UserData::SetLevelInfo(0, 1);
  UserData::SetLevelInfo(2, 1);
  EXPECT_EQ(UserData::CurrentLevel(), 1);
  for (int level = 0; level < UserData::kLevelCount; ++level) UserData::SetLevelInfo(level, 3);
  EXPECT_EQ(UserData::CurrentLevel(), 0);
  EXPECT_EQ(UserData::Stars(), 90);
}

TEST_F(UserDataTest, APictureIsCollectedOnce) {
  UserData::CollectPicture(4, 4);
  UserData::CollectPicture(4, 4);
  EXPECT_EQ(UserData::GetImageCollectionCount(4), 1);
  EXPECT_EQ(UserData::GetImageCollectionInfo(4, 4), 1);
  EXPECT_EQ(store->GetInt("ImageInfo44"), 1);
}

TEST_F(UserDataTest, TheChosenFrameIsRestoredFromTheStoreAtStartUp) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> stored;  // (frame, FrameInfo value)
    int expected;
  } cases[] = {
      {"fresh installation", {}, -1},
      {"frame 2 chosen", {{0, 1}, {2, 2}, {5, 1}}, 2},
      {"owned but none chosen", {{0, 1}, {3, 1}}, -1},
      {"a choice beyond the frames there are", {{0, 1}, {9, 2}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (const auto& [frame, value] : c.stored) store->SetInt(UserData::FrameInfoKey(frame), value);
    UserData::RestoreFrameSelected(8);
    EXPECT_EQ(UserData::FrameSelected, c.expected);
  }
}

}  // namespace
}  // namespace jig
