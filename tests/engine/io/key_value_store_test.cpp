/*
 * Exercises the key-value store through its public calls, against real SQLite files in temporary
 * folders and, for the basic behaviour, in memory as well. Many tests put a file into a given
 * state, open the store on it, then open it again to learn what truly reached the disk. The states
 * include a writer killed mid-run, damaged or foreign files, a file locked by another connection,
 * missing permissions and a full disk. One distinction runs through them: a damaged file is
 * renamed with a .corrupt- suffix and replaced by a fresh store, while a locked or forbidden file
 * stays where it is. The helpers at the top handle raw bytes, so files can be compared exactly.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/key_value_store.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace jig {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact. A file that cannot be opened gives an empty string, not an
// error, so callers that care must check for existence first.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file if it exists. The parent folder must already be there, and a failed
// write is not reported.
void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Looks only at the folder itself, not below it, and matches the marker anywhere in the name, so a
// renamed journal companion is found along with its database.
std::vector<fs::path> CorruptCopies(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry.path());
  }
  return found;
}

// The assertion returns from this helper only: after a failed statement the caller carries on,
// with the test already marked as failed.
void Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
}

// The parameter picks the kind of store: true for a file, false for memory. Both must give the
// same answers.
class IoKeyValueStoreModes : public ::testing::TestWithParam<bool> {
 protected:
  KeyValueStore OpenStore() {
    auto opened = KeyValueStore::Open(GetParam() ? dir.File("store.db") : std::string(KeyValueStore::kInMemory));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so works only in void
    // functions.
    EXPECT_TRUE(opened.Ok()) << opened.Error();
    return std::move(opened).Value();
  }
  // As a fixture member the folder outlives the store, which is a local of the test body.
  test::TempDir dir;
};

TEST_P(IoKeyValueStoreModes, ValuesRoundTripWithDefaultsAndKinds) {
  KeyValueStore store = OpenStore();
  EXPECT_EQ(store.GetInt("Money"), 0);
  EXPECT_EQ(store.GetInt("Money", 42), 42);
  EXPECT_EQ(store.GetString("PreviousImage"), "");
  EXPECT_EQ(store.GetString("PreviousImage", "none"), "none");
  EXPECT_FALSE(store.HasKey("Money"));

  // The default of 7 is none of the values written, so a lost write cannot pass for a stored one.
  // Zero and both ends of the int range are included.
  for (int value : {1, -1, 0, INT_MAX, INT_MIN}) {
    ASSERT_TRUE(store.SetInt("Money", value));
    EXPECT_EQ(store.GetInt("Money", 7), value);
  }
  ASSERT_TRUE(store.SetString("Text", ""));
  EXPECT_TRUE(store.HasKey("Text"));  // an empty string is still a value
  EXPECT_EQ(store.GetString("Text", "x"), "");
  const std::string unicode = "Ñandú — 拼图 \t \"quoted\" '\\'";
  ASSERT_TRUE(store.SetString("Text", unicode));
  EXPECT_EQ(store.GetString("Text"), unicode);
  // The explicit length of 3 matters: built from the literal alone, the string would stop at the
  // NUL and hold just "a".
  const std::string withNul("a\0b", 3);
  ASSERT_TRUE(store.SetString("Nul", withNul));
  EXPECT_EQ(store.GetString("Nul"), withNul);

  // A key holds one value; reading it as the other kind gives the default.
  ASSERT_TRUE(store.SetString("Money", "lots"));
  EXPECT_EQ(store.GetInt("Money", -5), -5);
  EXPECT_EQ(store.GetString("Money"), "lots");
  ASSERT_TRUE(store.SetInt("Text", 3));
  EXPECT_EQ(store.GetString("Text", "gone"), "gone");
  EXPECT_EQ(store.GetInt("Text"), 3);

  // Each key appears only under the kind written last: "Text" went from string to int and "Money"
  // from int to string, so they have swapped maps.
  EXPECT_EQ(store.AllInts(), (std::map<std::string, int>{{"Text", 3}}));
  EXPECT_EQ(store.AllStrings(), (std::map<std::string, std::string>{{"Money", "lots"}, {"Nul", withNul}}));

  ASSERT_TRUE(store.DeleteKey("Money"));
  EXPECT_FALSE(store.HasKey("Money"));
  // Deleting a key that does not exist counts as success.
  EXPECT_TRUE(store.DeleteKey("never-there"));
  EXPECT_TRUE(store.HasKey("Text"));
  ASSERT_TRUE(store.DeleteAll());
  EXPECT_FALSE(store.HasKey("Text"));
  EXPECT_TRUE(store.AllInts().empty());
  EXPECT_TRUE(store.AllStrings().empty());
  EXPECT_TRUE(store.Save());
}

TEST_P(IoKeyValueStoreModes, KeysWithSqlMetacharactersAreJustKeys) {
  KeyValueStore store = OpenStore();
  const std::vector<std::string> keys = {"'; DROP TABLE kv; --",
                                         "\"",
                                         "'",
                                         "a' OR '1'='1",
                                         "%",
                                         "_",
                                         "*",
                                         "key with spaces",
                                         "",
                                         "ключ",
                                         "kv",
                                         "Robert'); DELETE FROM kv WHERE ('1'='1"};
  // Each key gets its own number, so two keys taken for one another would show: keys[3] holds 103
  // and keys[4] holds 104. The empty string is among them and must work like any other key.
  for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(store.SetInt(keys[i], static_cast<int>(i) + 100));
  ASSERT_TRUE(store.SetInt("bystander", 1));
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.GetInt(keys[i]), static_cast<int>(i) + 100) << keys[i];
  // Twelve keys and the bystander make 13 rows. A key run as SQL, or two keys merged into one,
  // would change the count.
  EXPECT_EQ(store.AllInts().size(), keys.size() + 1);
  ASSERT_TRUE(store.DeleteKey("%"));
  EXPECT_EQ(store.AllInts().size(), keys.size());  // no pattern matching: only "%" went
  EXPECT_EQ(store.GetInt("bystander"), 1);
}

INSTANTIATE_TEST_SUITE_P(FileAndMemory, IoKeyValueStoreModes, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST(IoKeyValueStore, FileStoreKeepsValuesAcrossReopeningAndCreatesItsFolder) {
  test::TempDir dir;
  // Neither "deep" nor "er" exists yet, so opening the store has to create both levels.
  const std::string path = dir.File("deep/er/store.db");
  {
    auto store = KeyValueStore::Open(path);
    ASSERT_TRUE(store.Ok()) << store.Error();
    ASSERT_TRUE(store->SetInt("LastLevelPlayed", 12));
    ASSERT_TRUE(store->SetString("puzzleGuardado3", "abc="));
  }
  auto store = KeyValueStore::Open(path);
  ASSERT_TRUE(store.Ok()) << store.Error();
  EXPECT_EQ(store->RecoveredFrom(), "");
  EXPECT_EQ(store->GetInt("LastLevelPlayed"), 12);
  EXPECT_EQ(store->GetString("puzzleGuardado3"), "abc=");
}

TEST(IoKeyValueStore, ReadsSeeWritesOfAnotherConnection) {
  test::TempDir dir;
  const std::string path = dir.File("store.db");
  auto reader = KeyValueStore::Open(path);
  auto writer = KeyValueStore::Open(path);
  ASSERT_TRUE(reader.Ok() && writer.Ok());
  // Reading before the write matters: a reader that remembered this miss would still answer -1
  // after the other connection has stored 300.
  EXPECT_EQ(reader->GetInt("Money", -1), -1);
  ASSERT_TRUE(writer->SetInt("Money", 300));
  EXPECT_EQ(reader->GetInt("Money", -1), 300);
}

TEST(IoKeyValueStore, AConnectionOpenedForAWorkerCommitsWhatTheStoreThenReads) {
  test::TempDir dir;
  const std::string path = dir.File("store.db");
  auto store = KeyValueStore::Open(path);
  ASSERT_TRUE(store.Ok());
  auto connection = store->OpenConnection();
  ASSERT_TRUE(connection.Ok()) << connection.Error();
  bool written = false;
  // The flag is captured by reference without a lock; joining the thread before reading it is what
  // makes that sound.
  std::thread worker([&] { written = connection->SetString("puzzleGuardado2", "abc="); });
  worker.join();
  EXPECT_TRUE(written);
  EXPECT_EQ(store->GetString("puzzleGuardado2"), "abc=");
  // Durable: a fresh open of the file sees it too.
  EXPECT_EQ(KeyValueStore::Open(path)->GetString("puzzleGuardado2"), "abc=");

  // A store in memory has no file that a second connection could share, so asking for one must
  // fail.
  auto memory = KeyValueStore::Open(std::string(KeyValueStore::kInMemory));
  ASSERT_TRUE(memory.Ok());
  EXPECT_FALSE(memory->OpenConnection().Ok());
}

TEST(IoKeyValueStore, KeepsEveryReportedWriteAfterSigkill) {
  test::TempDir dir;
  const std::string path = dir.File("store.db");
  // Creates the file before the fork. The temporary store is closed by the end of this statement,
  // so no open SQLite connection is carried into the child, which SQLite does not allow.
  ASSERT_TRUE(KeyValueStore::Open(path).Ok());
  int reports[2];
  ASSERT_EQ(pipe(reports), 0);
  // Depends on the number alone, so the parent can rebuild what the child wrote. For i = 30 it
  // gives 80 times 'e': 50 + 30 characters, and 30 % 26 = 4 steps after 'a'.
  const auto stringFor = [](int i) {
    return std::string(static_cast<size_t>(50 + i % 200), static_cast<char>('a' + i % 26));
  };

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child must leave through _exit: returning would run the rest of the test, and the
  // destructors of the parent's objects, a second time.
  if (child == 0) {
    // The writer: reports each number only after both of its writes have returned.
    close(reports[0]);
    auto store = KeyValueStore::Open(path);
    if (!store) _exit(2);
    for (int i = 0;; ++i) {
      if (!store->SetInt("n" + std::to_string(i), i * 7)) _exit(3);
      if (!store->SetString("s" + std::to_string(i), stringFor(i))) _exit(3);
      if (write(reports[1], &i, sizeof i) != sizeof i) _exit(4);
    }
  }
  // The parent has to give up its own copy of the write end. Otherwise the pipe would never report
  // its end once the child is dead, and the second read loop would hang.
  close(reports[1]);
  int last = -1, value = 0;
  while (last < 150 && read(reports[0], &value, sizeof value) == sizeof value) last = value;
  // The signal lands while the child is still writing. Reports already in the pipe are promises
  // too, so the loop below drains them and raises the last number to be checked.
  ASSERT_EQ(kill(child, SIGKILL), 0);
  while (read(reports[0], &value, sizeof value) == sizeof value) last = value;
  close(reports[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Killing a child that has already exited but not been waited for still succeeds, so only the
  // wait status tells a killed writer from one that left with code 2, 3 or 4.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended early, status " << status;
  ASSERT_GE(last, 150);

  LogCapture log;
  auto store = KeyValueStore::Open(path);
  ASSERT_TRUE(store.Ok()) << store.Error();
  EXPECT_EQ(store->RecoveredFrom(), "");  // the file passed its integrity check
  EXPECT_TRUE(CorruptCopies(dir.Path()).empty());
  for (int i = 0; i <= last; ++i) {
    ASSERT_EQ(store->GetInt("n" + std::to_string(i), -1), i * 7) << i;
    ASSERT_EQ(store->GetString("s" + std::to_string(i)), stringFor(i)) << i;
  }
  // At least, not exactly: the child may have stored the next number and died before reporting it.
  EXPECT_GE(store->AllInts().size(), static_cast<size_t>(last + 1));
  EXPECT_TRUE(store->SetInt("after", 1));
}

struct DamagedFile {
  const char* name;
  // Builds the damaged file at the given path. It may also leave a journal beside it, as the
  // garbage case does.
  void (*make)(const std::string& path);
};

void MakeGarbage(const std::string& path) {
  // The fixed seed makes the same garbage on every run, so a failure can be repeated.
  std::mt19937 random(3);
  std::string bytes(8192, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  WriteAll(path, bytes);
  WriteAll(path + "-wal", "not a journal either");
}

// A perfectly readable SQLite database, but without the store's kv table. It shows that a file
// must hold the right contents, not merely open, to be accepted.
void MakeForeignDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  Exec(db, "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
  sqlite3_close(db);
}

// 400 values of 300 bytes are 120,000 bytes, enough to spread over many pages. The store closes on
// return, so callers damage a file that nobody holds open.
void MakeStoreWithPages(const std::string& path) {
  auto store = KeyValueStore::Open(path);
  ASSERT_TRUE(store.Ok());
  for (int i = 0; i < 400; ++i) ASSERT_TRUE(store->SetString("k" + std::to_string(i), std::string(300, 'v')));
}

void MakeTruncatedStore(const std::string& path) {
  MakeStoreWithPages(path);
  fs::resize_file(path, fs::file_size(path) / 2);
}

void MakeOverwrittenStore(const std::string& path) {
  MakeStoreWithPages(path);
  std::string bytes = ReadAll(path);
  // Overwrites bytes 4096 up to 24575 at most. The first 4096 stay as they were, including
  // SQLite's 100-byte header, so the file still looks like a database and the damage lies deeper
  // inside.
  for (size_t i = 4096; i < bytes.size() && i < 4096 * 6; ++i) bytes[i] = static_cast<char>(i * 31);
  WriteAll(path, bytes);
}

class IoKeyValueStoreDamaged : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(IoKeyValueStoreDamaged, IsMovedAsideLoggedAndReplacedByAFreshStore) {
  test::TempDir dir;
  const std::string path = dir.File("store.db");
  GetParam().make(path);
  // A fatal assertion inside the maker only ends the maker, so it has to be checked here before
  // going on with a half-built file.
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  const bool wasFile = fs::is_regular_file(path);
  // The bytes must be taken now, because opening the store moves the file away.
  const std::string original = wasFile ? ReadAll(path) : "";
  const bool hadWal = fs::exists(path + "-wal");
  const std::string originalWal = hadWal ? ReadAll(path + "-wal") : "";

  LogCapture log;
  auto store = KeyValueStore::Open(path);
  ASSERT_TRUE(store.Ok()) << store.Error();
  const std::string moved = store->RecoveredFrom();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: the
  // new name keeps the full old path.
  ASSERT_EQ(moved.rfind(path + ".corrupt-", 0), 0u) << moved;
  ASSERT_TRUE(fs::exists(moved));
  if (wasFile) {
    EXPECT_EQ(ReadAll(moved), original);  // moved exactly as found
  }
  if (hadWal) {
    EXPECT_EQ(ReadAll(moved + "-wal"), originalWal);
  }
  // The fresh store may have a journal of its own at this path, but the old one must not stay, as
  // it would then lie beside a database it does not belong to.
  EXPECT_FALSE(fs::exists(path + "-wal") && ReadAll(path + "-wal") == originalWal);

  bool logged = false;
  // A single error line has to name both the old path and the new one; two lines with one each do
  // not count.
  for (const LogLine& line : log.Lines()) {
    logged |= line.level == LogLevel::Error && line.text.find(path) != std::string::npos &&
              line.text.find(moved) != std::string::npos;
  }
  EXPECT_TRUE(logged) << "no error line names the file and where it went";

  EXPECT_FALSE(store->HasKey("k1"));
  EXPECT_TRUE(store->AllStrings().empty());
  ASSERT_TRUE(store->SetInt("Money", 5));
  // Assigning a failure replaces the store held here and so closes it. The reopening below then
  // reads what was really saved.
  store = Failure{"closed"};
  auto again = KeyValueStore::Open(path);
  ASSERT_TRUE(again.Ok()) << again.Error();
  EXPECT_EQ(again->RecoveredFrom(), "");
  EXPECT_EQ(again->GetInt("Money"), 5);
  // Only the one damaged file (and its journal companions, under the same new name) was set aside.
  for (const fs::path& copy : CorruptCopies(dir.Path())) {
    const std::string name = copy.string();
    EXPECT_TRUE(name == moved || name == moved + "-wal" || name == moved + "-shm") << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, IoKeyValueStoreDamaged,
                         ::testing::Values(DamagedFile{"Garbage", MakeGarbage},
                                           DamagedFile{"ForeignDatabase", MakeForeignDatabase},
                                           DamagedFile{"Truncated", MakeTruncatedStore},
                                           DamagedFile{"OverwrittenPages", MakeOverwrittenStore}),
                         [](const auto& info) { return info.param.name; });

TEST(IoKeyValueStore, ALockedStoreIsReportedButNeverMovedAside) {
  test::TempDir dir;
  const std::string path = dir.File("store.db");
  {
    auto store = KeyValueStore::Open(path);
    ASSERT_TRUE(store.Ok());
    ASSERT_TRUE(store->SetInt("Money", 77));
  }
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
  // In exclusive locking mode SQLite keeps its lock after COMMIT, so the holder blocks others for
  // as long as it stays open, even with no transaction running.
  Exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE kv SET int_value = 78; COMMIT;");

  const auto blocked = KeyValueStore::Open(path, 50);
  EXPECT_FALSE(blocked.Ok());
  EXPECT_NE(blocked.Error().find(path), std::string::npos) << blocked.Error();
  // A lock says nothing about damage. Moving the file aside here would take the progress away from
  // the connection that is using it.
  EXPECT_TRUE(CorruptCopies(dir.Path()).empty());
  sqlite3_close(holder);

  auto store = KeyValueStore::Open(path);
  ASSERT_TRUE(store.Ok()) << store.Error();
  // 78 is the holder's value, not the 77 stored first, so its commit survived the refused attempt.
  EXPECT_EQ(store->GetInt("Money"), 78);
}

TEST(IoKeyValueStore, FailsCleanlyWhereNoFolderCanBeMade) {
  test::TempDir dir;
  // A plain file stands where a folder would be needed, so no folder can be created under that
  // name.
  WriteAll(dir.Path() / "plain-file", "x");
  const auto store = KeyValueStore::Open(dir.File("plain-file/store.db"));
  EXPECT_FALSE(store.Ok());
  EXPECT_NE(store.Error().find("plain-file"), std::string::npos) << store.Error();
  EXPECT_EQ(ReadAll(dir.Path() / "plain-file"), "x");
}

// A listing of a folder: every name with a digest of its bytes and its mode, to show that nothing
// in it changed (and to name what did, without printing whole files).
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  // Not recursive: a folder is listed by name and mode with a fixed text for its contents, so
  // changes inside it have to be checked separately.
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string bytes = entry.is_regular_file() ? ReadAll(entry.path()) : "<folder>";
    files[entry.path().filename().string()] = std::to_string(bytes.size()) + " bytes, digest " +
                                              std::to_string(std::hash<std::string>{}(bytes)) + ", mode " +
                                              std::to_string(static_cast<int>(entry.status().permissions()));
  }
  return files;
}

TEST(IoKeyValueStore, AFolderOfThatNameIsNotAStoreAndIsLeftAlone) {
  test::TempDir dir;
  const std::string path = dir.File("store.db");
  // The inner folder makes the path a folder with contents; the last check looks for it by itself,
  // since the snapshot does not descend.
  fs::create_directories(fs::path(path) / "inside");
  const auto before = Snapshot(dir.Path());
  const auto store = KeyValueStore::Open(path);
  EXPECT_FALSE(store.Ok());
  EXPECT_NE(store.Error().find("not a file"), std::string::npos) << store.Error();
  EXPECT_EQ(Snapshot(dir.Path()), before);
  EXPECT_TRUE(fs::exists(fs::path(path) / "inside"));
}

// A store the player may not write (or not even read): never moved aside or changed. What can be
// read is copied into memory, so this run shows the progress and keeps its own changes.
struct UnwritableCase {
  const char* name;
  fs::perms fileMode, folderMode;
  // Selects the expected outcome: true means the store opens with its values in memory, false
  // means opening fails.
  bool readable;
};

class IoKeyValueStoreUnwritable : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(IoKeyValueStoreUnwritable, IsReadIntoMemoryOrLeftAloneButNeverTouched) {
  const UnwritableCase& c = GetParam();
  test::TempDir dir;
  const std::string path = dir.File("progress.db");
  {
    auto store = KeyValueStore::Open(path);
    ASSERT_TRUE(store.Ok());
    ASSERT_TRUE(store->SetInt("Money", 77));
    ASSERT_TRUE(store->SetString("note", "kept"));
  }
  fs::permissions(path, c.fileMode);
  fs::permissions(dir.Path(), c.folderMode);
  // Taken after the modes are set, since each entry's mode is part of the snapshot and would
  // otherwise differ at the end.
  const auto before = Snapshot(dir.Path());

  // Codes: 0 as expected; 1 opened when it should not; 2 failed when it should open; 3 the values
  // are not there; 4 a change was not kept in memory; 5 it claims to be persistent.
  const int code = test::RunWherePermissionsBind([&] {
    auto store = KeyValueStore::Open(path, 50);
    if (!c.readable) return store.Ok() ? 1 : 0;
    if (!store.Ok()) return 2;
    if (store->GetInt("Money") != 77 || store->GetString("note") != "kept") return 3;
    // The change must be accepted and readable in this run, although it can never reach the file.
    if (!store->SetInt("Money", 107) || store->GetInt("Money") != 107) return 4;
    return store->Persistent() || store->ReadOnlyReason().empty() ? 5 : 0;
  });
  // Restores the folder for the checks below. The snapshot records the entries but not the
  // folder's own mode, so this does not upset the comparison.
  fs::permissions(dir.Path(), fs::perms::owner_all);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Snapshot(dir.Path()), before) << "the folder changed";
  EXPECT_TRUE(CorruptCopies(dir.Path()).empty());

  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  auto again = KeyValueStore::Open(path);
  ASSERT_TRUE(again.Ok()) << again.Error();
  // Still 77: the 107 set above lived in memory only.
  EXPECT_EQ(again->GetInt("Money"), 77);
}

constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kOpenFolder = fs::perms::all;
// 0777 without 0022 leaves 0755: the owner may still write, but the group and others may not. The
// file mode kReadOnly above is 0444.
constexpr fs::perms kClosedFolder = fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write);

INSTANTIATE_TEST_SUITE_P(
    Modes, IoKeyValueStoreUnwritable,
    ::testing::Values(UnwritableCase{"ReadOnlyFile", kReadOnly, kOpenFolder, true},
                      UnwritableCase{"ReadOnlyFileInAReadOnlyFolder", kReadOnly, kClosedFolder, true},
                      UnwritableCase{"UnreadableFile", fs::perms::none, kOpenFolder, false},
                      UnwritableCase{"UnreadableFileInAReadOnlyFolder", fs::perms::none, kClosedFolder, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace jig

namespace jig {
namespace {

TEST(KeyValueStoreFullDisk, AFailedWriteIsHandedOverOnceAndWritingResumesWithSpace) {
  test::TempDir dir;
  // A disk of 1 << 20 = 1,048,576 bytes, small enough to fill quickly. It is declared before the
  // store, so the store is closed first when the test ends.
  test::SmallDisk disk(dir.Path(), 1 << 20);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  auto store = KeyValueStore::Open(dir.File("progress.db"));
  ASSERT_TRUE(store.Ok()) << store.Error();
  ASSERT_TRUE(store->SetInt("Money", 1));
  EXPECT_FALSE(store->TakeWriteFailure());
  disk.Fill();
  bool refused = false;
  std::string refusedKey;
  // Each write may first fill the journal's spare room; within a few the disk refuses one.
  for (int i = 0; i < 200 && !refused; ++i) {
    refusedKey = "note" + std::to_string(i);
    // The loop ends on the first refusal, so refusedKey still names the refused write afterwards.
    // The limit of 200 rounds keeps a disk that never refuses from looping forever.
    refused = !store->SetString(refusedKey, std::string(4000, 'n'));
  }
  ASSERT_TRUE(refused);
  EXPECT_FALSE(store->SetInt("Money", 5));  // still full: refused, and kept with the first
  // Until written, the refused values read as written.
  EXPECT_EQ(store->GetString(refusedKey), std::string(4000, 'n'));
  EXPECT_EQ(store->GetInt("Money"), 5);
  // Two writes were refused, the note and Money, yet one failure is handed over. Taking it clears
  // it, so the second call finds nothing.
  const auto failure = store->TakeWriteFailure();
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("disk is full"), std::string::npos) << *failure;
  EXPECT_FALSE(store->TakeWriteFailure());
  disk.Free();
  // Writing an unrelated key is enough to bring the kept writes along; the caller does not repeat
  // them.
  EXPECT_TRUE(store->SetInt("Stars", 2));
  EXPECT_FALSE(store->TakeWriteFailure());
  // The refused writes were made with the next one: a fresh connection reads them from the file.
  auto again = KeyValueStore::Open(dir.File("progress.db"));
  ASSERT_TRUE(again.Ok()) << again.Error();
  EXPECT_EQ(again->GetInt("Stars"), 2);
  EXPECT_EQ(again->GetInt("Money"), 5);
  EXPECT_EQ(again->GetString(refusedKey), std::string(4000, 'n'));
}

}  // namespace
}  // namespace jig
