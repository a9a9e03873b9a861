/*
 * Checks how UserData keeps player progress as integers in a key-value store and how it reads them
 * back. UserData works through static state, a bound store and a few run values, so the fixture
 * binds a new in-memory store before each test and unbinds it afterwards. Most tests look at one
 * side through the other: they write with a setter and read the raw key, or plant a raw value and
 * read it with a getter. This covers the key names, the valid range of each value, additions that
 * stop at a limit, and warnings that come once per key.
 */
#include "progress/user_data.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/key_value_store.h"

namespace jig {
namespace {

class UserDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The assignment destroys any earlier store while UserData may still point to it, so Bind has
    // to follow before anything is read. This matters where a test calls SetUp again.
    store = std::make_unique<KeyValueStore>(KeyValueStore::Open(std::string(KeyValueStore::kInMemory)).Value());
    UserData::Bind(store.get());
    UserData::ResetRunValues();
  }
  // Runs before the fixture's members are destroyed, so UserData never holds a pointer to a store
  // that is gone.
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
  // No frame chosen is -1, because 0 is the index of a real frame.
  EXPECT_EQ(UserData::FrameSelected, -1);
}

// Indexes are joined without padding or separator: collection 2 and picture 13 give
// "ImageInfo213". The expected names are written out because a changed format would leave the
// progress of existing players unread.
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
  // Reads the store by literal key instead of through the getters, so a wrong key used alike for
  // writing and reading cannot go unnoticed.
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

// The record of level 2 does not move the current level past the gap at level 1. Once no level is
// without a record the search wraps to 0, and 30 levels at 3 stars give 90.
TEST_F(UserDataTest, CurrentLevelIsTheFirstWithoutARecord) {
  UserData::SetLevelInfo(0, 1);
  UserData::SetLevelInfo(2, 1);
  EXPECT_EQ(UserData::CurrentLevel(), 1);
  for (int level = 0; level < UserData::kLevelCount; ++level) UserData::SetLevelInfo(level, 3);
  EXPECT_EQ(UserData::CurrentLevel(), 0);
  EXPECT_EQ(UserData::Stars(), 90);
}

// The stored mark of the picture guards the counter: the second call finds it set and leaves the
// count at 1.
TEST_F(UserDataTest, APictureIsCollectedOnce) {
  UserData::CollectPicture(4, 4);
  UserData::CollectPicture(4, 4);
  EXPECT_EQ(UserData::GetImageCollectionCount(4), 1);
  EXPECT_EQ(UserData::GetImageCollectionInfo(4, 4), 1);
  EXPECT_EQ(store->GetInt("ImageInfo44"), 1);
}

// A stored 2 means owned and chosen, 1 just owned. With 8 frames the valid indexes are 0 to 7, so
// a choice stored for frame 9 is ignored and the result stays -1.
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
    // Gives each case an empty store and sets FrameSelected back to -1; otherwise the choice of
    // frame 2 would carry over into the next case.
    SetUp();
    for (const auto& [frame, value] : c.stored) store->SetInt(UserData::FrameInfoKey(frame), value);
    UserData::RestoreFrameSelected(8);
    EXPECT_EQ(UserData::FrameSelected, c.expected);
  }
}

TEST_F(UserDataTest, StoredValuesAreReadIntoTheirValidRangeWithOneWarningPerKey) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    const char* key;
    int stored, read;
  } cases[] = {
      {"Money", -5, 0},
      {"Money", kMax, kMax},
      {"LevelInfo3", 7, 3},
      {"LevelInfo3", -1, 0},
      {"FrameInfo2", 9, 2},
      {"FrameInfo2", -3, 0},
      {"CollectionCountInfo1", -40, 0},
      {"LastLevelPlayed", 31, 29},
  };
  // Leads each key to the getter that reads it. A key not named here falls through to
  // LastLevelPlayed, so a case with a new key needs its own line.
  const auto read = [](const std::string& key) {
    if (key == "Money") return UserData::Money();
    if (key == "LevelInfo3") return UserData::GetLevelInfo(3);
    if (key == "FrameInfo2") return UserData::GetFrameInfo(2);
    if (key == "CollectionCountInfo1") return UserData::GetImageCollectionCount(1);
    return UserData::LastLevelPlayed();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    // Binding forgets which keys were already reported. Without it the second case of "LevelInfo3"
    // would log nothing and fail.
    UserData::Bind(store.get());  // a new run: warnings again
    store->SetInt(c.key, c.stored);
    LogCapture log;
    EXPECT_EQ(read(c.key), c.read);
    // The second read must give the same corrected value without another warning, which the count
    // of lines below confirms.
    EXPECT_EQ(read(c.key), c.read);
    const bool outside = c.stored != c.read;
    EXPECT_EQ(log.Lines().size(), outside ? 1u : 0u);
    if (outside) {
      EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    }
  }
  store->SetInt("LevelInfo0", 9);
  EXPECT_EQ(UserData::Stars(), 3);  // LevelInfo0 = 9 counts as 3, LevelInfo3 = -1 as none
}

// A plain sum of kMax - 10 and 300 would overflow an int, so the balance stops at kMax. The limit
// is not sticky, as taking 100 away then works normally, and 20 - 100 stops at 0 instead of going
// negative.
TEST_F(UserDataTest, AddingToStoredCountersStopsAtTheLimit) {
  constexpr int kMax = std::numeric_limits<int>::max();
  UserData::SetMoney(kMax - 10);
  UserData::AddMoney(300);
  EXPECT_EQ(store->GetInt("Money"), kMax);
  UserData::AddMoney(-100);
  EXPECT_EQ(store->GetInt("Money"), kMax - 100);
  UserData::SetMoney(20);
  UserData::AddMoney(-100);
  EXPECT_EQ(store->GetInt("Money"), 0);

  store->SetInt("CollectionCountInfo5", kMax);
  UserData::IncrementImageCollectionCount(5);
  EXPECT_EQ(store->GetInt("CollectionCountInfo5"), kMax);
}

// A string under an integer key counts as 0 and is reported once by name. Adding 30 therefore
// starts from 0 and replaces the string with 30.
TEST_F(UserDataTest, AValueOfTheWrongKindReadsAsTheDefaultWithAWarning) {
  store->SetString("Money", "lots");
  LogCapture log;
  EXPECT_EQ(UserData::Money(), 0);
  EXPECT_EQ(UserData::Money(), 0);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
  EXPECT_NE(log.Lines()[0].text.find("\"Money\""), std::string::npos);
  UserData::AddMoney(30);  // a win still pays, over the unreadable value
  EXPECT_EQ(UserData::Money(), 30);
}

}  // namespace
}  // namespace jig
