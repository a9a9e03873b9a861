/*
 * Builds the four back-ends on one shared journal, which starts in memory and can later switch to
 * a file, and hands out new rows through a cursor.
 */
#include "services/sdk/analytics_sdks.h"

#include "engine/core/log.h"
#include "services/sdk/journal_backends.h"

namespace jig {

AnalyticsSdks::AnalyticsSdks(World& world) : WorldService(world), journal(AnalyticsJournal::InMemory()) {
  // Reads the time at each call; the captured world must outlive the back-ends.
  JournalWriter::Clock clock = [&world] { return static_cast<double>(world.GetTime().time); };
  facebook = std::make_unique<JournalFacebook>(journal, clock);
  firebase = std::make_unique<JournalFirebase>(journal, clock);
  gameAnalytics = std::make_unique<JournalGameAnalytics>(journal, clock);
  amplitude = std::make_unique<JournalAmplitude>(journal, clock);
}

AnalyticsSdks::~AnalyticsSdks() = default;

bool AnalyticsSdks::OpenJournal(const std::string& path) {
  Result<AnalyticsJournal> opened = AnalyticsJournal::Open(path);
  if (!opened) {
    Log::Error(opened.Error() + "; analytics calls are kept in memory for this run");
    return false;
  }
  // The back-ends keep a reference to `journal`: the object stays, its file changes.
  journal = std::move(opened).Value();
  // Skips rows from earlier runs: if the file ends at id 40, reading starts at 41.
  readCursor = journal.LastId();
  return true;
}

nlohmann::json AnalyticsSdks::RowsSinceLastCall() {
  nlohmann::json rows = nlohmann::json::array();
  for (const JournalRow& row : journal.ReadSince(readCursor)) {
    rows.push_back(ToJson(row));
    // Moves with each row, so an empty read leaves it unchanged.
    readCursor = row.id;
  }
  return rows;
}

void AnalyticsSdks::LateUpdate() { facebook->Update(); }

}  // namespace jig
