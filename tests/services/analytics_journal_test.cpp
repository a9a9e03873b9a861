// The analytics journal: rows survive in their file, the driver's reader starts with this run,
// outside text is stored as data, and a damaged file is moved aside rather than lost or reused.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "services/sdk/analytics_journal.h"
#include "services/sdk/analytics_sdks.h"
#include "services/services_driver.h"
#include "support/temp_dir.h"

namespace jig::test {
namespace {

JournalRow Row(std::string name, double time = 0) {
  JournalRow row;
  row.backend = "facebook";
  row.op = "logAppEvent";
  row.name = std::move(name);
  row.value = 1.5;
  row.params = {{"Add ID", "0123456789abcdef"}};
  row.time = time;
  return row;
}

TEST(AnalyticsJournal, RowsAreKeptInTheFileWithEveryField) {
  TempDir dir;
  // File() only joins names, so the data folder does not exist yet and Open has to create it.
  const std::string path = dir.File("data/analytics.db");
  {
    // The block ends the first journal's life before the file is opened again, so the rows checked
    // below come from disk.
    auto journal = AnalyticsJournal::Open(path);
    ASSERT_TRUE(journal) << journal.Error();
    ASSERT_TRUE(journal->Append(Row("Add Show", 2.5)));
    // Sets backend and op alone: a value that was never set must come back as absent, not as 0.
    JournalRow bare;
    bare.backend = "gameanalytics";
    bare.op = "initialize";
    ASSERT_TRUE(journal->Append(bare));
  }
  auto reopened = AnalyticsJournal::Open(path);
  ASSERT_TRUE(reopened) << reopened.Error();
  const auto rows = reopened->ReadSince(0);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].backend, "facebook");
  EXPECT_EQ(rows[0].op, "logAppEvent");
  EXPECT_EQ(rows[0].name, "Add Show");
  EXPECT_EQ(rows[0].value, 1.5);
  EXPECT_EQ(rows[0].params, (nlohmann::json{{"Add ID", "0123456789abcdef"}}));
  EXPECT_EQ(rows[0].time, 2.5);
  EXPECT_FALSE(rows[1].value.has_value());
  // ToJson leaves out id and time, writes an absent value as null and empty params as an object.
  EXPECT_EQ(ToJson(rows[1]), (nlohmann::json{{"backend", "gameanalytics"},
                                             {"op", "initialize"},
                                             {"name", ""},
                                             {"value", nullptr},
                                             {"params", nlohmann::json::object()}}));
  // ReadSince excludes the id it is given: of two rows, asking from the first leaves one.
  EXPECT_EQ(reopened->ReadSince(rows[0].id).size(), 1u);
  EXPECT_EQ(reopened->LastId(), rows[1].id);
}

TEST(AnalyticsJournal, TextFromOutsideIsStoredAsData) {
  auto journal = AnalyticsJournal::Open(AnalyticsJournal::kInMemory);
  ASSERT_TRUE(journal);
  // The quote and parenthesis would end an SQL literal if the text were pasted into a statement;
  // the double quote and backslash are characters JSON has to escape.
  const std::string hostile = "x'); DROP TABLE journal; --\"\\";
  JournalRow row = Row(hostile);
  row.params = {{hostile, hostile}};
  ASSERT_TRUE(journal->Append(row));
  // Fails if the first append harmed the table, so it proves the journal still works.
  ASSERT_TRUE(journal->Append(Row("after")));
  const auto rows = journal->ReadSince(0);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, hostile);
  EXPECT_EQ(rows[0].params[hostile], hostile);
}

TEST(AnalyticsJournal, ADamagedFileIsMovedAsideAndAFreshJournalStarts) {
  TempDir dir;
  const std::string path = dir.File("analytics.db");
  // Lacks the header every SQLite database begins with, so SQLite cannot take the file for one.
  const std::string garbage(8192, 'x');
  // The temporary stream is closed at the end of this statement, so all 8192 bytes are on disk
  // before Open looks.
  std::ofstream(path, std::ios::binary) << garbage;

  LogCapture log;
  auto journal = AnalyticsJournal::Open(path);
  ASSERT_TRUE(journal) << journal.Error();
  ASSERT_FALSE(journal->RecoveredFrom().empty());
  std::ifstream kept(journal->RecoveredFrom(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), garbage);
  EXPECT_TRUE(log.ContainsAny("moved aside"));
  EXPECT_TRUE(journal->Append(Row("fresh")));
  EXPECT_EQ(journal->ReadSince(0).size(), 1u);
}

TEST(AnalyticsJournal, AnotherProgramsDatabaseIsNotWrittenInto) {
  TempDir dir;
  const std::string path = dir.File("analytics.db");
  {
    // Creates a valid journal file first; the DROP TABLE below needs its table to exist.
    auto other = AnalyticsJournal::Open(path);
    ASSERT_TRUE(other);
  }
  // Same file name, someone else's table layout under the same table name.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE journal; CREATE TABLE journal (what TEXT);", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Released before the journal opens the path, so no other connection holds the file while it
    // is moved.
    sqlite3_close(db);
  }
  auto journal = AnalyticsJournal::Open(path);
  ASSERT_TRUE(journal) << journal.Error();
  EXPECT_FALSE(journal->RecoveredFrom().empty());
  EXPECT_TRUE(journal->Append(Row("fresh")));
}

TEST(AnalyticsJournal, TheDriverReadsThisRunsRowsOnceEach) {
  TempDir dir;
  const std::string path = dir.File("analytics.db");
  {
    auto earlier = AnalyticsJournal::Open(path);
    ASSERT_TRUE(earlier);
    earlier->Append(Row("from an earlier run"));
  }
  World world;
  AnalyticsSdks& sdks = AnalyticsSdks::Of(world);
  ASSERT_TRUE(sdks.OpenJournal(path));
  // The reader starts behind the rows already in the file when it is opened, so the earlier run's
  // row is not handed out.
  EXPECT_EQ(AnalyticsRowsSinceLastCall(world), nlohmann::json::array());
  sdks.Facebook().LogAppEvent("level Start", 4.0f, {});
  sdks.GameAnalytics().NewProgressionEvent(GAProgressionStatus::Start, "Level_4", "Start");
  const nlohmann::json first = AnalyticsRowsSinceLastCall(world);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]["name"], "level Start");
  EXPECT_EQ(first[0]["value"], 4.0);
  EXPECT_EQ(first[1]["params"]["status"], "Start");
  // Each call moves the reader past what it returned; with no new SDK call in between, the result
  // is an empty array.
  EXPECT_EQ(AnalyticsRowsSinceLastCall(world), nlohmann::json::array());
}

TEST(AnalyticsJournal, AJournalThatCannotBeOpenedLeavesTheCallsInMemory) {
  TempDir dir;
  // A plain file used as a folder makes the path below impossible to create.
  const std::string blocker = dir.File("file");
  std::ofstream(blocker) << "not a folder";
  World world;
  AnalyticsSdks& sdks = AnalyticsSdks::Of(world);
  LogCapture log;
  EXPECT_FALSE(sdks.OpenJournal(blocker + "/analytics.db"));
  EXPECT_TRUE(log.ContainsAny("kept in memory"));
  sdks.Firebase().SetAnalyticsCollectionEnabled(true);
  EXPECT_EQ(AnalyticsRowsSinceLastCall(world).size(), 1u);
}

}  // namespace
}  // namespace jig::test
