// Fuzz target: an analytics journal of any bytes, opened as the game opens analytics.db at start,
// then read back and appended to. A damaged journal must be set aside and replaced; whatever is in
// the file, opening, reading and recording give values or logged errors, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_scratch_dir.h"
#include "engine/core/log.h"
#include "services/sdk/analytics_journal.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path dir = [] {
    jig::Log::SetEcho(false);
    return FuzzScratchDir("journal");
  }();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
  const std::string path = (dir / "analytics.db").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  auto journal = jig::AnalyticsJournal::Open(path);
  if (!journal) {
    if (journal.Error().empty()) std::abort();
    return 0;
  }
  // As the driver answers them: text that is not UTF-8 is replaced, not thrown over.
  for (const jig::JournalRow& row : journal->ReadSince(0)) {
    (void)jig::ToJson(row).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  jig::JournalRow row;
  row.backend = "fuzz";
  row.op = "event";
  row.name = "OnLevelStart";
  row.value = 3;
  // A crafted file may carry triggers that swallow rows: recording must fail or succeed, not crash.
  (void)journal->Append(row);
  (void)journal->ReadSince(0);
  return 0;
}
