// Fuzz target: a progress file of any bytes, opened the way the game opens progress.db at start,
// then read as the menu, the level and the shop read it. Whatever the bytes, Open must give a store
// (the file moved aside when damaged) or a clear failure, and every read must stay in its range.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_scratch_dir.h"
#include "engine/core/log.h"
#include "engine/io/key_value_store.h"
#include "progress/user_data.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path dir = [] {
    jig::Log::SetEcho(false);
    return FuzzScratchDir("store");
  }();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
  const std::string path = (dir / "progress.db").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  auto store = jig::KeyValueStore::Open(path, 10);
  if (!store) {
    if (store.Error().empty()) std::abort();
    return 0;
  }
  jig::UserData::Bind(&*store);
  if (jig::UserData::Money() < 0) std::abort();
  const int level = jig::UserData::CurrentLevel();
  if (level < 0 || level >= jig::UserData::kLevelCount) std::abort();
  const int stars = jig::UserData::Stars();
  if (stars < 0 || stars > 3 * jig::UserData::kLevelCount) std::abort();
  for (int i = 0; i < 12; ++i) {
    const int frame = jig::UserData::GetFrameInfo(i);
    if (frame < 0 || frame > 2) std::abort();
  }
  for (int c = 0; c < 7; ++c) {
    if (jig::UserData::GetImageCollectionCount(c) < 0) std::abort();
  }
  (void)store->AllInts();
  (void)store->AllStrings();
  jig::UserData::AddMoney(50);
  if (jig::UserData::Money() < 0) std::abort();
  jig::UserData::IncrementImageCollectionCount(3);
  jig::UserData::Bind(nullptr);
  return 0;
}
