// AnalyticsJournal: the desktop record of every call the game makes to its analytics back-ends:
// back-end, operation, event name, value, parameters and game time, one row each, in the table
// "journal" of its own SQLite file (analytics.db beside the store; WAL). A developer reads it with
// any SQLite tool; the driver and the tests read it with ReadSince. A damaged file is moved aside
// as "<name>.corrupt-<time>" and a fresh journal takes its place.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/result.h"

struct sqlite3;

namespace jig {

struct JournalRow {
  int64_t id = 0;  // assigned by the journal, rising
  std::string backend;
  std::string op;
  std::string name;
  std::optional<double> value;
  nlohmann::json params = nlohmann::json::object();
  double time = 0;  // game seconds since the start of the run
};

// The driver's form: {"backend","op","name","value","params"}; value is null when absent.
nlohmann::json ToJson(const JournalRow& row);

class AnalyticsJournal {
 public:
  static constexpr const char* kInMemory = ":memory:";

  // Creates the parent folder when missing. Fails only when no usable journal can be had there.
  static Result<AnalyticsJournal> Open(const std::string& path);
  // A journal that lives as long as the object; cannot fail.
  static AnalyticsJournal InMemory();

  AnalyticsJournal(AnalyticsJournal&&) noexcept;
  AnalyticsJournal& operator=(AnalyticsJournal&&) noexcept;
  ~AnalyticsJournal();

  // False (and an error line) when the file refused the row.
  bool Append(const JournalRow& row);
  // Rows with an id above `afterId`, oldest first.
  std::vector<JournalRow> ReadSince(int64_t afterId) const;
  // The id of the newest row; 0 for an empty journal.
  int64_t LastId() const;

  const std::string& Path() const { return path; }
  // Where a damaged file found at Open() was moved to; empty when none was.
  const std::string& RecoveredFrom() const { return movedAside; }

 private:
  struct DbClose {
    void operator()(sqlite3* db) const;
  };
  AnalyticsJournal(std::string path, std::unique_ptr<sqlite3, DbClose> db);

  std::string path;
  std::string movedAside;
  std::string lastFailure;  // the latest reason a row was refused, logged once
  std::unique_ptr<sqlite3, DbClose> db;
};

}  // namespace jig
