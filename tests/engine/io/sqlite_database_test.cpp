/*
 * Checks the SQLite wrapper against real database files in temporary folders: value round trips,
 * errors, transactions and telling damage from other failures. Data goes through one path, Open,
 * then Prepare, Bind and Step, with Exec for SQL that needs no values. Errors are read from the
 * database object through LastError after the failing call. OpenWithTable gives the tests the same
 * table t, and CountRows looks at its size.
 */
#include "engine/io/sqlite_database.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace jig {
namespace {

namespace fs = std::filesystem;

// IF NOT EXISTS lets the same helper reopen a file that already has the table, without touching
// its rows. Failures are EXPECTs because an ASSERT cannot be used in a function that returns a
// value.
SqliteDatabase OpenWithTable(const fs::path& path) {
  SqliteDatabase db = SqliteDatabase::Open(path);
  EXPECT_TRUE(db.IsOpen()) << db.LastError();
  EXPECT_TRUE(db.Exec("CREATE TABLE IF NOT EXISTS t (i INTEGER, d REAL, s TEXT, b BLOB)")) << db.LastError();
  return db;
}

// An aggregate without GROUP BY yields one row even for an empty table, so Step must report Row
// and an empty table reads as 0.
int64_t CountRows(SqliteDatabase& db) {
  SqliteStatement s = db.Prepare("SELECT count(*) FROM t");
  EXPECT_EQ(s.Step(), SqliteStep::Row) << db.LastError();
  return s.ColumnInt64(0);
}

TEST(IoSqliteDatabase, EveryKindOfValueRoundTrips) {
  test::TempDir dir;
  SqliteDatabase db = OpenWithTable(dir.Path() / "values.db");
  struct Row {
    int64_t i;
    double d;
    std::string s;
    std::vector<uint8_t> b;
  };
  // Empty text and an empty blob must stay values, not turn into NULLs; bytes after a zero must stay.
  const std::vector<Row> rows = {
      {std::numeric_limits<int64_t>::min(), -0.5, "", {}},
      {std::numeric_limits<int64_t>::max(), 1e300, std::string("a\0b", 3), {0, 255, 0, 7}},
      {0, 3.25, "Ünïcödé 写真", std::vector<uint8_t>(100000, 0xAB)},
  };
  for (const Row& r : rows) {
    // Parameters are numbered from 1, while the columns read back further down are numbered from
    // 0.
    SqliteStatement insert = db.Prepare("INSERT INTO t (i, d, s, b) VALUES (?1, ?2, ?3, ?4)");
    ASSERT_TRUE(insert) << db.LastError();
    insert.BindInt64(1, r.i);
    insert.BindDouble(2, r.d);
    insert.BindText(3, r.s);
    insert.BindBlob(4, r.b);
    ASSERT_EQ(insert.Step(), SqliteStep::Done) << db.LastError();
    // Counts the rows of the latest insert only, so it stays 1 on each pass and does not add up to
    // 3.
    EXPECT_EQ(db.Changes(), 1);
  }
  // Column i is not the primary key, so its extreme values do not affect the row id. SQLite gives
  // a new row the largest id plus one: after three rows this is 3, and the row of NULLs gets 4.
  const int64_t lastId = db.LastInsertId();
  SqliteStatement nulls = db.Prepare("INSERT INTO t (i, d, s, b) VALUES (?1, ?2, ?3, ?4)");
  for (int index = 1; index <= 4; ++index) nulls.BindNull(index);
  ASSERT_EQ(nulls.Step(), SqliteStep::Done) << db.LastError();
  EXPECT_EQ(db.LastInsertId(), lastId + 1);

  // Without ORDER BY the order of rows is not promised, and the loop below compares them with the
  // vector by position.
  SqliteStatement select = db.Prepare("SELECT i, d, s, b FROM t ORDER BY rowid");
  ASSERT_TRUE(select) << db.LastError();
  for (const Row& r : rows) {
    ASSERT_EQ(select.Step(), SqliteStep::Row) << db.LastError();
    EXPECT_EQ(select.ColumnInt64(0), r.i);
    EXPECT_EQ(select.ColumnDouble(1), r.d);
    EXPECT_EQ(select.ColumnText(2), r.s);
    EXPECT_EQ(select.ColumnBlob(3), r.b);
    for (int column = 0; column < 4; ++column) EXPECT_FALSE(select.ColumnIsNull(column)) << column;
  }
  ASSERT_EQ(select.Step(), SqliteStep::Row);
  for (int column = 0; column < 4; ++column) EXPECT_TRUE(select.ColumnIsNull(column)) << column;
  // A NULL reads as zero or empty through the typed getters, so only ColumnIsNull tells it from a
  // stored 0 or "".
  EXPECT_EQ(select.ColumnInt64(0), 0);
  EXPECT_EQ(select.ColumnText(2), "");
  EXPECT_TRUE(select.ColumnBlob(3).empty());
  EXPECT_EQ(select.Step(), SqliteStep::Done);
}

TEST(IoSqliteDatabase, AFailedBindOrBadSqlIsAnErrorAndWritesNothing) {
  test::TempDir dir;
  SqliteDatabase db = OpenWithTable(dir.Path() / "errors.db");
  // The statement has one parameter. The bad bind to index 2 is not checked where it happens; the
  // failure has to be remembered and reported by Step, and the valid bind before it must not lead
  // to a row with i = 5.
  SqliteStatement insert = db.Prepare("INSERT INTO t (i) VALUES (?1)");
  insert.BindInt64(1, 5);
  insert.BindInt64(2, 6);  // no such parameter
  EXPECT_EQ(insert.Step(), SqliteStep::Error);
  EXPECT_FALSE(db.LastError().empty());
  EXPECT_FALSE(db.LastErrorMeansDamaged());
  EXPECT_EQ(CountRows(db), 0);

  SqliteStatement bad = db.Prepare("SELEKT nothing");
  // A statement that failed to prepare tests as false, yet stepping it must still be possible and
  // give Error.
  EXPECT_FALSE(bad);
  EXPECT_NE(db.LastError().find("syntax error"), std::string::npos) << db.LastError();
  EXPECT_EQ(bad.Step(), SqliteStep::Error);
  EXPECT_FALSE(db.Exec("INSERT INTO missing VALUES (1)"));
  EXPECT_NE(db.LastError().find("no such table"), std::string::npos) << db.LastError();
  EXPECT_FALSE(db.LastErrorMeansDamaged());
}

TEST(IoSqliteDatabase, ATransactionKeepsItsRowsOnlyWhenCommitted) {
  test::TempDir dir;
  const fs::path path = dir.Path() / "transactions.db";
  {
    SqliteDatabase db = OpenWithTable(path);
    ASSERT_TRUE(db.Exec("PRAGMA journal_mode = WAL"));
    {
      // The block ends without Commit, so the destructor has to roll back. The count of 3 is read
      // on the same connection, which sees its own uncommitted rows.
      SqliteTransaction transaction(db);
      ASSERT_TRUE(transaction) << db.LastError();
      for (int i = 0; i < 3; ++i) ASSERT_TRUE(db.Exec("INSERT INTO t (i) VALUES (1)")) << db.LastError();
      EXPECT_EQ(CountRows(db), 3);  // seen inside, gone when it ends without a commit
    }
    EXPECT_EQ(CountRows(db), 0);
    {
      SqliteTransaction transaction(db);
      ASSERT_TRUE(db.Exec("INSERT INTO t (i) VALUES (2)"));
      EXPECT_TRUE(transaction.Commit()) << db.LastError();
      EXPECT_FALSE(transaction.Commit());  // already over
    }
    // A second BEGIN inside an open transaction is refused, and the outer one still rolls back.
    SqliteTransaction outer(db);
    // At the end of the scope the objects go in reverse order: inner, outer, then db. The rollback
    // of the outer transaction therefore runs while the connection is still open.
    ASSERT_TRUE(db.Exec("INSERT INTO t (i) VALUES (3)"));
    SqliteTransaction inner(db);
    EXPECT_FALSE(inner);
    EXPECT_FALSE(inner.Commit());
  }
  // Reading through a new connection shows what reached the file: only the 2 was committed, while
  // the three rows of 1 and the row of 3 were rolled back.
  SqliteDatabase reopened = OpenWithTable(path);
  SqliteStatement s = reopened.Prepare("SELECT i FROM t");
  ASSERT_EQ(s.Step(), SqliteStep::Row);
  EXPECT_EQ(s.ColumnInt64(0), 2);
  EXPECT_EQ(s.Step(), SqliteStep::Done);
}

// Opening for both reading and writing keeps the rest of the file; opening for writing alone would
// truncate it to nothing. The file must already exist.
void Overwrite(const fs::path& path, std::streamoff at, const std::string& bytes) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(at);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(IoSqliteDatabase, OnlyAnUnusableFileCountsAsDamaged) {
  test::TempDir dir;
  const fs::path garbage = dir.Path() / "garbage.db";
  // Filled with one letter, the file lacks the header that SQLite expects at the start of a
  // database.
  std::ofstream(garbage, std::ios::binary) << std::string(8192, 'x');
  // A real database whose first table page has lost its header.
  const fs::path broken = dir.Path() / "broken.db";
  int64_t pageSize = 0, tablePage = 0;
  {
    // The scope closes the database before its bytes are changed, so the row has been written out
    // and no open connection holds the old page.
    SqliteDatabase db = OpenWithTable(broken);
    ASSERT_TRUE(db.Exec("INSERT INTO t (s) VALUES ('kept')"));
    SqliteStatement size = db.Prepare("PRAGMA page_size");
    ASSERT_EQ(size.Step(), SqliteStep::Row);
    pageSize = size.ColumnInt64(0);
    SqliteStatement root = db.Prepare("SELECT rootpage FROM sqlite_schema WHERE name = 't'");
    ASSERT_EQ(root.Step(), SqliteStep::Row);
    tablePage = root.ColumnInt64(0);
  }
  // SQLite numbers pages from 1, so page n starts at (n - 1) * pageSize: page 2 with 4096-byte
  // pages starts at offset 4096. The 16 bytes cover the page's header, and 0xEE is not a valid
  // page type.
  Overwrite(broken, static_cast<std::streamoff>((tablePage - 1) * pageSize), std::string(16, '\xEE'));

  for (const fs::path& path : {garbage, broken}) {
    SqliteDatabase db = SqliteDatabase::Open(path);
    ASSERT_TRUE(db.IsOpen()) << path;  // SQLite reads the file only at the first statement
    SqliteStatement s = db.Prepare("SELECT * FROM t");
    // The garbage file fails at Prepare, which needs the schema. In the broken file the schema
    // page is intact, so the statement can be prepared and the damage appears when the table is
    // read. Both ways are accepted.
    if (s) {
      EXPECT_EQ(s.Step(), SqliteStep::Error) << path;
    }
    EXPECT_TRUE(db.LastErrorMeansDamaged()) << path << ": " << db.LastError();
  }

  // Failing to open at all is not damage: the file is missing (and may not be made) or a folder.
  SqliteDatabase missing = SqliteDatabase::Open(dir.Path() / "missing.db", {.create = false});
  // With create off, a missing file must stay missing, which the exists check below confirms. The
  // failed object still carries an error text.
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_FALSE(missing.LastError().empty());
  EXPECT_FALSE(missing.LastErrorMeansDamaged());
  EXPECT_FALSE(fs::exists(dir.Path() / "missing.db"));
  SqliteDatabase folder = SqliteDatabase::Open(dir.Path());
  EXPECT_FALSE(folder.IsOpen());
  EXPECT_FALSE(folder.LastErrorMeansDamaged()) << folder.LastError();
  // An object that failed to open can still be called; its operations report failure instead of
  // needing an IsOpen check first.
  EXPECT_FALSE(folder.Exec("SELECT 1"));
  EXPECT_FALSE(folder.Prepare("SELECT 1"));
}

}  // namespace
}  // namespace jig
